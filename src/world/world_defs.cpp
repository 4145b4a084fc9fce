#include "world/world_defs.h"

#include "core/file_manager.h"
#include "core/report_log.h"
#include "platform/app.h"
#include "platform/fs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace {

// A line is read into a buffer of 255 characters, so a longer one goes on as the next line.
constexpr size_t kMaxLineChars = 254;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Decimal digits at *pos, at least one, with an optional minus sign when signed; the value wraps as
// the field it is stored in. False when no digit follows.
bool readNumber(std::string_view line, size_t* pos, bool allowSign, int64_t* value) {
    size_t i = *pos;
    bool negative = false;
    if (allowSign && i < line.size() && (line[i] == '-' || line[i] == '+')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i >= line.size() || !isDigit(line[i])) return false;
    uint32_t magnitude = 0;
    for (; i < line.size() && isDigit(line[i]); ++i) {
        magnitude = magnitude * 10u + static_cast<uint32_t>(line[i] - '0');
    }
    *value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    *pos = i;
    return true;
}

struct Tables {
    std::array<std::unique_ptr<DefTable>, kDefTableCount> tables;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
Tables g_Tables;

Tables& tables() {
    return g_Tables;
}

} // namespace

DefTable::DefTable(const std::string& path) : fileName_(path) {
    std::FILE* f = plat::openFile(path, "r");
    // Without its remap tables the data cannot be drawn as intended: say which file is missing.
    if (f == nullptr) VHReport::fatal("DefTable::DefTable: cannot open '%s'.\n", path.c_str());
    const std::string text = plat::readAll(f);
    std::fclose(f);

    std::string_view rest = text;
    while (!rest.empty()) {
        size_t length = std::min(rest.find('\n'), rest.size());
        length = length < rest.size() ? length + 1 : length;
        length = std::min(length, kMaxLineChars);
        const std::string_view line = rest.substr(0, length);
        rest.remove_prefix(length);

        uint16_t id = 0;
        DefRecord record;
        if (!ParseLine(line, &id, &record)) continue;
        ++acceptedLines_;
        records_.try_emplace(id, std::move(record));
    }
}

bool DefTable::ParseLine(std::string_view line, uint16_t* id, DefRecord* record) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') return false;

    int64_t number = 0;
    if (!readNumber(line, &i, true, &number)) return false;
    const auto parsedId = static_cast<uint16_t>(number);

    const size_t open = line.find('{', i);
    if (open == std::string_view::npos) return false;
    DefRecord parsed;
    i = open + 1;
    for (;;) {
        // Anything but a digit is a separator here, a minus sign too.
        while (i < line.size() && !isDigit(line[i]) && line[i] != '}') ++i;
        if (i >= line.size()) return false;
        if (line[i] == '}') break;
        readNumber(line, &i, false, &number);
        parsed.candidates.push_back(static_cast<uint16_t>(number));
    }
    ++i;

    while (i < line.size() && !isDigit(line[i]) && line[i] != '-') ++i;
    if (!readNumber(line, &i, true, &number)) return false;
    parsed.value = static_cast<int32_t>(static_cast<uint32_t>(number));

    while (i < line.size() && isBlank(line[i])) ++i;
    if (i < line.size() && line[i] != '#') return false;
    *id = parsedId;
    *record = std::move(parsed);
    return true;
}

uint16_t DefTable::Lookup(uint16_t id, uint32_t seed) const {
    const auto found = records_.find(id);
    if (found == records_.end() || found->second.candidates.empty()) return id;
    const std::vector<uint16_t>& candidates = found->second.candidates;
    plat::crtSrand(seed);
    return candidates[static_cast<size_t>(plat::crtRand()) % candidates.size()];
}

int32_t DefTable::GetValue(uint16_t id) const {
    const auto found = records_.find(id);
    return found == records_.end() ? 0 : found->second.value;
}

namespace DefManager {

const char* const kFileNames[kDefTableCount] = {"sound.def", "music.def", "anim1.def",
                                                "anim2.def", "anim3.def", "anim4.def",
                                                "art.def",   "body.def",  "corpse.def"};

bool Load() {
    Tables& t = tables();
    for (int i = 0; i < kDefTableCount; ++i) {
        t.tables[static_cast<size_t>(i)] = std::make_unique<DefTable>(CApp::get_HDpath(kFileNames[i]));
    }
    return true;
}

void Free() {
    for (std::unique_ptr<DefTable>& table : tables().tables) table.reset();
}

const DefTable* Table(DefIndex index) {
    if (index < 0 || index >= kDefTableCount) return nullptr;
    return tables().tables[static_cast<size_t>(index)].get();
}

} // namespace DefManager
