// The remap tables: nine ".def" text files in the data folder that let the data installed on a
// machine stand in for ids it lacks. An id is replaced by one of several candidates, and a record
// may carry a value (for art, the hue to draw).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct DefRecord {
    std::vector<uint16_t> candidates;
    int32_t value = 0;
};

class DefTable {
public:
    // Reads every line of the file; a file that cannot be opened is fatal.
    explicit DefTable(const std::string& path);

    // One line of a .def file: "id {candidate, ...} value", blanks and a "#" comment allowed after
    // the value. False for comments, empty lines and malformed lines.
    static bool ParseLine(std::string_view line, uint16_t* id, DefRecord* record);

    // The id itself when it has no record (or no candidates). Reseeds the program's generator.
    uint16_t Lookup(uint16_t id, uint32_t seed) const;
    // 0 when the id has no record.
    int32_t GetValue(uint16_t id) const;
    bool Contains(uint16_t id) const { return records_.count(id) != 0; }

    const std::string& FileName() const { return fileName_; }
    // Lines accepted, a repeated id included.
    int32_t AcceptedLines() const { return acceptedLines_; }

private:
    std::unordered_map<uint16_t, DefRecord> records_;
    std::string fileName_;
    int32_t acceptedLines_ = 0;
};

// The nine tables, in the order DefManager reads them.
enum DefIndex : int {
    kDefSound,
    kDefMusic,
    kDefAnim1,
    kDefAnim2,
    kDefAnim3,
    kDefAnim4,
    // Item graphics under graphic + 0x4000, mobile bodies under body + 0x4000.
    kDefArt,
    kDefBody,
    kDefCorpse,
    kDefTableCount
};

namespace DefManager {

extern const char* const kFileNames[kDefTableCount];

// Each table from its file in the data folder; true when all nine exist.
bool Load();
void Free();
// Null before Load and after Free.
const DefTable* Table(DefIndex index);

} // namespace DefManager
