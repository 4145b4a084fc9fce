// Writes the demo world.
//   mkworld --out DIR --login HOST,PORT [--seed N] [--login-only] [--first-launch]
// DIR receives the install; the settings file that names it, "registry.cfg", goes beside DIR, so
// VH_REGISTRY=<parent of DIR>/registry.cfg starts the client on it. --login-only rewrites just the
// shard's address in a world written before; --first-launch marks the install's first launch, which
// plays the intro once.
#include "mkworld.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

template <typename Number> bool parseNumber(std::string_view text, Number& number) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size();
}

// "HOST,PORT": a host without commas and a port the configuration reader takes (1000 and up).
bool parseLogin(std::string_view text, mkworld::WorldOptions& options) {
    const size_t comma = text.rfind(',');
    if (comma == std::string_view::npos || comma == 0) return false;
    options.loginHost = std::string(text.substr(0, comma));
    return options.loginHost.find(',') == std::string::npos &&
           parseNumber(text.substr(comma + 1), options.loginPort) && options.loginPort >= 1000;
}

int usage() {
    std::fprintf(stderr,
                 "usage: mkworld --out DIR --login HOST,PORT [--seed N] [--login-only] [--first-launch]\n"
                 "  PORT is 1000 to 65535; the settings file registry.cfg is written beside DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    mkworld::WorldOptions options;
    bool haveLogin = false;
    bool loginOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--login" && hasValue) {
            if (!parseLogin(argv[++i], options)) return usage();
            haveLogin = true;
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), options.seed)) return usage();
        } else if (arg == "--login-only") {
            loginOnly = true;
        } else if (arg == "--first-launch") {
            options.firstLaunch = true;
        } else {
            return usage();
        }
    }
    if (options.out.empty() || !haveLogin) return usage();

    std::string error;
    const bool written =
        loginOnly ? mkworld::writeLoginFile(options, &error) : mkworld::writeWorld(options, &error);
    if (!written) {
        std::fprintf(stderr, "mkworld: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
