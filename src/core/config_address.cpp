// Login-server and service addresses: "a.b.c.d,port" or "host[,port]".
#include "core/config_file.h"

#include "core/config_text.h"
#include "core/report_log.h"
#include "platform/net.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxHostLength = 1023;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of min to max digits at pos whose value is at most limit; pos moves past it.
bool digitGroup(std::string_view text, size_t* pos, size_t min, size_t max, uint32_t limit) {
    size_t i = *pos;
    uint32_t value = 0;
    while (i < text.size() && isDigit(text[i]) && i - *pos < max) value = value * 10 + (text[i++] - '0');
    if (i - *pos < min || value > limit) return false;
    *pos = i;
    return true;
}

// Each lookup brings the socket layer up and down around itself, as it may run before the
// program's own start of it.
std::vector<uint32_t> resolveIPv4(const std::string& host) {
    if (plat::wsaStartup() != 0) return {};
    std::vector<uint32_t> addresses = plat::resolveIPv4(host);
    plat::wsaCleanup();
    return addresses;
}

} // namespace

bool IsNumericAddress(const char* text) {
    if (text == nullptr) VHReport::fatal("FILE:%s, Function: IsNumericAddress: val == 0.\n", __FILE_NAME__);
    const std::string_view v = text;
    size_t pos = 0;
    for (int group = 0; group < 4; ++group) {
        if (group > 0 && (pos >= v.size() || v[pos++] != '.')) return false;
        if (!digitGroup(v, &pos, 1, 3, 255)) return false;
    }
    if (pos >= v.size() || v[pos++] != ',') return false;
    if (!digitGroup(v, &pos, 4, 5, 65535)) return false;
    return pos >= v.size() || !isDigit(v[pos]);
}

void ResolveHostPort(const char* text, int* a, int* b, int* c, int* d, int* port) {
    static size_t rotation = 0;
    if (text == nullptr) return;
    const std::string_view v = text;
    const size_t comma = v.find(',');
    const std::string host(v.substr(0, std::min(comma, kMaxHostLength)));
    *port = comma == std::string_view::npos ? 0 : config_text::leadingNumber(v.substr(comma + 1));

    const std::vector<uint32_t> addresses = resolveIPv4(host);
    if (addresses.empty()) return;
    if (rotation >= addresses.size()) rotation = 0;
    const uint32_t address = addresses[rotation++];
    *a = static_cast<int>(address >> 24);
    *b = static_cast<int>((address >> 16) & 0xFF);
    *c = static_cast<int>((address >> 8) & 0xFF);
    *d = static_cast<int>(address & 0xFF);
}
