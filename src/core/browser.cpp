/*
 * Looks up the command registered for .html, puts a checked URL where its document argument stood,
 * and starts it. LaunchBrowser passes the URL through IsWebUrl and the finished line to
 * LaunchProcess, which also takes other command lines directly. The reason for a failed start
 * stays in one flag shared by both.
 */
#include "core/browser.h"

#include "core/report_log.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/registry.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Written only when a start fails or a URL is refused; a successful start leaves the old value, so
// it has meaning only after a -1.
bool g_invalidFolder = false;

// The characters a URL may hold unencoded. None of them is a quote, a backslash, a blank or a
// control character, so the URL stays one argument inside the quotes we put around it.
bool isUrlCharacter(char c) {
    // strchr also finds the terminator, so a NUL has to be ruled out first.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr);
}

} // namespace

bool IsWebUrl(std::string_view url) {
    size_t start = 0;
    if (plat::startsWithIgnoringCase(url, "http://"))
        start = 7;
    else if (plat::startsWithIgnoringCase(url, "https://"))
        start = 8;
    else
        return false;
    const size_t authorityEnd = std::min(url.find_first_of("/?#", start), url.size());
    const std::string_view authority = url.substr(start, authorityEnd - start);
    const size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            // Both digits must lie inside the text, so a URL ending in "%4" is refused.
            if (i + 2 >= url.size() || plat::hexDigit(url[i + 1]) < 0 || plat::hexDigit(url[i + 2]) < 0)
                return false;
            i += 2;
        } else if (!isUrlCharacter(url[i])) {
            return false;
        }
    }
    return true;
}

namespace {

bool readDefaultValue(const std::string& path, std::string* out) {
    plat::RegKey key;
    return plat::RegKey::open(plat::RegRoot::ClassesRoot, path, false, &key) == plat::ERROR_SUCCESS &&
           key.queryString("", out) == plat::ERROR_SUCCESS;
}

} // namespace

int LaunchBrowser(const char* url, const char* folder) {
    std::string type;
    std::string command;
    if (!readDefaultValue(".html", &type) || !readDefaultValue(type + "\\shell\\open\\command", &command))
        return 0;
    if (url == nullptr || !IsWebUrl(url)) {
        VHReport::warning("LaunchBrowser: not an http or https URL; no browser started.");
        // Otherwise an earlier folder failure would be reported for this refusal.
        g_invalidFolder = false;
        return -1;
    }
    // The registered command names where the document goes; the URL takes that place.
    const size_t placeholder = command.find(" \"%1\"");
    if (placeholder != std::string::npos) command.resize(placeholder);
    command += " \"";
    command += url;
    command += '"';
    return LaunchProcess(command.c_str(), folder);
}

int LaunchProcess(const char* commandLine, const char* folder) {
    const plat::LaunchResult result = plat::launch(commandLine ? commandLine : "", folder ? folder : "");
    if (result.pid < 0) {
        g_invalidFolder = result.win32Error == plat::ERROR_DIRECTORY;
        return -1;
    }
    return result.pid;
}

bool LaunchFailedForInvalidFolder() {
    return g_invalidFolder;
}
