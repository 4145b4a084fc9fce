// Machine facts for the hardware profile and the user's language.
#include "platform/app.h"
#include "platform/ascii.h"
#include "platform/fs.h"
#include "platform/process.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace plat {
namespace {

// One row of the language table. Rows are compared with a lower-case language and an upper-case
// territory, so they must be written that way.
struct LanguageName {
    const char* language;
    const char* territory; // "" matches any territory not listed before it
    const char* abbreviation;
};

// Locale language and territory to the three-letter names Win32 reports.
constexpr LanguageName kLanguages[] = {
    {"en", "US", "enu"}, {"en", "GB", "eng"}, {"en", "AU", "ena"}, {"en", "CA", "enc"}, {"en", "NZ", "enz"},
    {"en", "IE", "eni"}, {"en", "ZA", "ens"}, {"en", "", "enu"},   {"de", "CH", "des"}, {"de", "AT", "dea"},
    {"de", "LU", "del"}, {"de", "LI", "dec"}, {"de", "", "deu"},   {"fr", "BE", "frb"}, {"fr", "CA", "frc"},
    {"fr", "CH", "frs"}, {"fr", "LU", "frl"}, {"fr", "", "fra"},   {"es", "MX", "esm"}, {"es", "", "esp"},
    {"it", "CH", "its"}, {"it", "", "ita"},   {"pt", "PT", "ptg"}, {"pt", "", "ptb"},   {"nl", "BE", "nlb"},
    {"nl", "", "nld"},   {"zh", "TW", "cht"}, {"zh", "HK", "zhh"}, {"zh", "MO", "zhm"}, {"zh", "SG", "zhi"},
    {"zh", "", "chs"},   {"sv", "FI", "svf"}, {"sv", "", "sve"},   {"ja", "", "jpn"},   {"ko", "", "kor"},
    {"da", "", "dan"},   {"nb", "", "nor"},   {"no", "", "nor"},   {"nn", "", "non"},   {"fi", "", "fin"},
    {"is", "", "isl"},   {"pl", "", "plk"},   {"cs", "", "csy"},   {"sk", "", "sky"},   {"hu", "", "hun"},
    {"ru", "", "rus"},   {"uk", "", "ukr"},   {"el", "", "ell"},   {"tr", "", "trk"},   {"he", "", "heb"},
    {"ar", "", "ara"},   {"th", "", "tha"},   {"sl", "", "slv"},   {"hr", "", "hrv"},   {"ro", "", "rom"},
    {"bg", "", "bgr"},   {"et", "", "eti"},   {"lv", "", "lvi"},   {"lt", "", "lth"},   {"ca", "", "cat"},
    {"eu", "", "euq"},   {"id", "", "ind"},   {"vi", "", "vit"},
};

// The locale that names the user's language: LC_ALL, then LC_MESSAGES, then LANG.
std::string localeName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty string counts as unset, and the next one is tried.
        if (std::string value = envOr(name, ""); !value.empty()) return value;
    }
    return "";
}

std::string languageAbbreviation() {
    std::string locale = localeName();
    // Drops the encoding and modifier: "de_AT.UTF-8" becomes "de_AT", then "de" and "AT", and ends
    // as "dea". "C.UTF-8" is likewise cut to "C" and gives "def".
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "def";
    const size_t sep = locale.find_first_of("_-");
    std::string language = locale.substr(0, sep);
    std::string territory = sep == std::string::npos ? "" : locale.substr(sep + 1);
    for (char& c : language) c = lowerAscii(c);
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The first match wins, so a language's row with an empty territory must come after its
    // specific ones. "de_DE" passes the CH, AT, LU and LI rows and ends at "deu"; a language with
    // no row falls through to "def".
    for (const LanguageName& row : kLanguages) {
        if (language == row.language && (*row.territory == '\0' || territory == row.territory)) {
            return row.abbreviation;
        }
    }
    return "def";
}

bool readNumberFile(const char* path, double* out) {
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr) return false;
    // out is written only when a number was read, so callers set it beforehand and test the
    // result.
    const bool found = std::fscanf(file, "%lf", out) == 1;
    std::fclose(file);
    return found;
}

// The number after the colon of the first line that starts with label ("cpu MHz\t\t: 2400.000").
bool readNumberAfter(const char* path, const char* label, double* out) {
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr) return false;
    char line[512];
    bool found = false;
    const std::string_view prefix = label;
    while (!found && std::fgets(line, sizeof line, file) != nullptr) {
        const std::string_view text = line;
        if (!text.starts_with(prefix)) continue;
        const size_t colon = text.find(':');
        // text views the same buffer, so colon is also an index into line. A labelled line without
        // a number does not end the search.
        if (colon != std::string_view::npos) found = std::sscanf(line + colon + 1, "%lf", out) == 1;
    }
    std::fclose(file);
    return found;
}

} // namespace

uint32_t cpuMhz() {
    double khz = 0;
    // The kernel gives this value in kHz: 3600000 becomes 3600 MHz. A missing file or a value of 0
    // leads on to /proc/cpuinfo.
    if (readNumberFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", &khz) && khz > 0) {
        return static_cast<uint32_t>(std::lround(khz / 1000.0));
    }
    double mhz = 0;
    // The upper bound keeps an absurd reading out and the rounded value well within uint32_t. With
    // several processors the first one listed decides.
    if (readNumberAfter("/proc/cpuinfo", "cpu MHz", &mhz) && mhz > 0 && mhz < 1e7) {
        return static_cast<uint32_t>(std::lround(mhz));
    }
    return 0;
}

SystemInfo systemInfo() {
    SystemInfo info;
#if defined(__i386__) || defined(__x86_64__)
    // Win32 reports every x86 since then as the 586 family.
    info.processorClass = 3;
#else
    info.processorClass = 4;
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 1. The clamp has to come before the cast, since
    // 256 processors would otherwise wrap to 0.
    info.processorCount = static_cast<uint8_t>(std::clamp<long>(online, 1, 255));
    info.cpuMhz = cpuMhz();
    // Loads the time zone setting into timezone, so it must run before the value is read below.
    // Five hours west of UTC is 18000 seconds and gives 300; one hour east is -3600 and gives -60.
    tzset();
    // timezone is seconds west of UTC without daylight saving, the sign and meaning of the bias.
    info.timeZoneBias = static_cast<int32_t>(timezone / 60);
    info.totalRamMB = totalRamMB();
    info.largestFixedDiskMB = largestFixedDiskMB();
    info.language = languageAbbreviation();
    return info;
}

} // namespace plat
