// The global queue: the account logs in to every shard its server list names at once, each on a shard
// connection of its own.
#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/packet_send.h"
#include "net/shard_record.h"
#include "platform/fs.h"
#include "platform/net.h"
#include "session/login_flow.h"
#include "windows/windows_journal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr uint16_t kQueuePort = 80;
constexpr size_t kPieceBytes = 256;
constexpr size_t kLineChars = 255;
constexpr uint16_t kQueueTextHue = 33;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void say(const std::string& text) {
    ShowSystemText(kQueueTextHue, 3, text.c_str());
}

// The account name goes into the request's query: anything but letters and digits is escaped, so
// that no name can end the request line or add to it.
std::string queryEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        }
    }
    return out;
}

// Fetches the list into servers.tmp; false after saying why.
bool fetchServerList() {
    File tmp(FileManager::open("servers.tmp", "wb"));
    if (!tmp) {
        say("Unable to create servers.tmp!");
        return false;
    }
    const std::vector<uint32_t> addresses = plat::resolveIPv4(g_ConfigOptions.globalQueueHost);
    if (addresses.empty()) {
        say("Unable to resolve " + g_ConfigOptions.globalQueueHost + "!");
        return false;
    }
    const plat::SOCKET s = plat::socket(plat::SocketType::Stream);
    if (s == plat::INVALID_SOCKET) return false;
    if (plat::connect(s, addresses.front(), kQueuePort)) {
        const std::string request = "GET " + g_ConfigOptions.globalQueuePath +
                                    "acctname=" + queryEscaped(g_Login.account) + "\r\n\r\n";
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(request.data()),
                                             request.size());
        plat::send(s, bytes);
        std::array<uint8_t, kPieceBytes> piece{};
        for (int n; (n = plat::recv(s, piece)) > 0;)
            std::fwrite(piece.data(), 1, static_cast<size_t>(n), tmp.get());
    }
    plat::close(s);
    return true;
}

} // namespace

int Login::LoadServerList() {
    File list(FileManager::open("servers.txt", "r"));
    if (!list) {
        if (!fetchServerList()) return 0;
        list.reset(FileManager::open("servers.tmp", "r"));
        if (!list) {
            say("Unable to open servers.tmp!");
            return 0;
        }
    }
    ChooseServer(false);
    int added = 0;
    std::array<char, kLineChars + 1> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), list.get()) != nullptr) {
        std::string name(line.data());
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
        if (name.empty() || name[0] == '#') continue;
        AddShardConnection(name, -1);
        ++added;
    }
    LoginScreens::DeleteBox();
    return added;
}
