#include "core/config_file.h"

#include "platform/fs.h"

#include <iterator>

ConfigOptions g_ConfigOptions;
LoginServerLists g_LoginServers;

namespace {

struct DirectiveRow {
    const char* key;
    Directive directive;
};

constexpr DirectiveRow kDirectives[] = {
#define VH_DIRECTIVE_ROW(name) {#name, Directive::name},
    VH_CONFIG_DIRECTIVES(VH_DIRECTIVE_ROW)
#undef VH_DIRECTIVE_ROW
};
// Every key the client reads; the web pages of the log-in screens, the global queue's list and the
// translation server's program are the last.
static_assert(std::size(kDirectives) == 150);

constexpr std::string_view kKeyDelimiters = " \t\n\r\f=";
constexpr std::string_view kValueDelimiters = "\t\n\r\f";

} // namespace

Directive findDirective(std::string_view key) {
    for (const DirectiveRow& row : kDirectives) {
        if (plat::equalsIgnoringCase(row.key, key)) return row.directive;
    }
    return Directive::None;
}

const char* directiveName(Directive directive) {
    for (const DirectiveRow& row : kDirectives) {
        if (row.directive == directive) return row.key;
    }
    return "";
}

bool isPasswordDirective(Directive directive) {
    return directive == Directive::AcctPassword || directive == Directive::Password ||
           directive == Directive::FilterPassword;
}

bool splitConfigLine(std::string_view line, std::string_view* key, std::string_view* value) {
    const size_t keyStart = line.find_first_not_of(kKeyDelimiters);
    if (keyStart == std::string_view::npos) return false;
    size_t keyEnd = line.find_first_of(kKeyDelimiters, keyStart);
    if (keyEnd == std::string_view::npos) keyEnd = line.size();
    *key = line.substr(keyStart, keyEnd - keyStart);
    *value = {};
    if (keyEnd + 1 >= line.size()) return true;
    // The character that ended the key is consumed with it, so "key = v" has the value "= v".
    const size_t valueStart = line.find_first_not_of(kValueDelimiters, keyEnd + 1);
    if (valueStart == std::string_view::npos) return true;
    size_t valueEnd = line.find_first_of(kValueDelimiters, valueStart);
    if (valueEnd == std::string_view::npos) valueEnd = line.size();
    *value = line.substr(valueStart, valueEnd - valueStart);
    return true;
}
