#include "platform/registry_file.h"
#include "platform/app.h"
#include "platform/ascii.h"
#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::reg {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHexByte(std::string& out, uint8_t b) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
}

// Names also escape what would end them or read as another kind of line.
std::string escape(std::string_view text, bool isName) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        const bool special = isName && (c == '=' || (i == 0 && (c == '[' || c == '#' || c == '@')));
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || special) {
            out += "\\x";
            appendHexByte(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool unescape(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case '\\':
            *out += '\\';
            break;
        case 'n':
            *out += '\n';
            break;
        case 'r':
            *out += '\r';
            break;
        case 't':
            *out += '\t';
            break;
        case 'x': {
            if (text.size() - i < 3) return false;
            const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            *out += static_cast<char>((hi << 4) | lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool parseValue(std::string_view text, Value* value) {
    if (text.starts_with("sz:")) {
        value->type = Type::Sz;
        return unescape(text.substr(3), &value->data);
    }
    if (text.starts_with("bin:")) {
        const std::string_view hex = text.substr(4);
        if (hex.size() % 2 != 0) return false;
        value->type = Type::Bin;
        value->data.clear();
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            value->data += static_cast<char>((hi << 4) | lo);
        }
        return true;
    }
    if (text.starts_with("dword:")) {
        const std::string_view hex = text.substr(6);
        if (hex.empty() || hex.size() > 8) return false;
        value->type = Type::Dword;
        value->number = 0;
        for (char c : hex) {
            const int d = hexDigit(c);
            if (d < 0) return false;
            value->number = (value->number << 4) | static_cast<uint32_t>(d);
        }
        return true;
    }
    return false;
}

// Keys and names match ignoring ASCII case, so the index hashes them folded to lower case.
uint64_t foldedHash(std::string_view text, uint64_t seed) {
    uint64_t h = 14695981039346656037ull ^ seed;
    for (char c : text) h = (h ^ static_cast<uint8_t>(lowerAscii(c))) * 1099511628211ull;
    return h ^ (h >> 29);
}

// Where each value of one key stands, by its folded name, so that a key of many values is not
// searched whole for every line. Built only once a key has a few values; its slots are in
// proportion to that key's values, so it stays as warm in the cache as the values themselves.
class NameIndex {
public:
    // Starts over for the values of another key.
    void reset() {
        if (used_ == 0) return;
        slots_.clear();
        used_ = 0;
    }

    // A name already there (in any case) keeps its place and takes the new value.
    void set(std::vector<NamedValue>& values, std::string name, Value value) {
        if (values.size() < kFewValues) {
            for (NamedValue& v : values) {
                if (equalsIgnoringCase(v.name, name)) {
                    v.value = std::move(value);
                    return;
                }
            }
            values.push_back({std::move(name), std::move(value)});
            return;
        }
        if (used_ == 0) {
            for (size_t i = 0; i < values.size(); ++i) insert(foldedHash(values[i].name, 0), i);
        }
        const auto hash = static_cast<uint32_t>(foldedHash(name, 0));
        for (size_t at = hash & mask_; slots_[at].value != kEmpty; at = (at + 1) & mask_) {
            if (slots_[at].hash == hash && equalsIgnoringCase(values[slots_[at].value].name, name)) {
                values[slots_[at].value].value = std::move(value);
                return;
            }
        }
        values.push_back({std::move(name), std::move(value)});
        insert(hash, values.size() - 1);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kFewValues = 8;

    struct Slot {
        uint32_t hash = 0;
        uint32_t value = kEmpty;
    };

    void insert(uint64_t hash, size_t value) {
        if (++used_ * 2 > slots_.size()) {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(std::max<size_t>(32, old.size() * 2), Slot{});
            mask_ = slots_.size() - 1;
            for (const Slot& slot : old) {
                if (slot.value != kEmpty) place(slot);
            }
        }
        place({static_cast<uint32_t>(hash), static_cast<uint32_t>(value)});
    }

    void place(const Slot& slot) {
        size_t at = slot.hash & mask_;
        while (slots_[at].value != kEmpty) at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t used_ = 0;
};

// For each section whose key an earlier one already has (in any case), that earlier one; every
// other section maps to itself. A table of every key looked up once per key line would miss the
// cache on each of them in a large file, so the keys' hashes are gathered in file order and
// compared afterwards: split by their top bits into buckets of a few dozen, each sorted while it
// is in the cache. Empty when no key repeats, which is the usual file.
std::vector<uint32_t> firstWithSameKey(const std::vector<Section>& sections,
                                       const std::vector<uint32_t>& hashes) {
    const size_t n = hashes.size();
    int bits = 0;
    while ((size_t{1} << bits) * 32 < n) ++bits;
    const auto bucketOf = [bits](uint32_t hash) {
        return bits == 0 ? size_t{0} : size_t(hash >> (32 - bits));
    };
    std::vector<uint32_t> start((size_t{1} << bits) + 1, 0);
    for (uint32_t hash : hashes) ++start[bucketOf(hash) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    struct Entry {
        uint32_t hash;
        uint32_t section;
        bool operator<(const Entry& other) const {
            return hash != other.hash ? hash < other.hash : section < other.section;
        }
    };
    const auto order = std::make_unique_for_overwrite<Entry[]>(n);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
            order[fill[bucketOf(hashes[i])]++] = {hashes[i], static_cast<uint32_t>(i)};
    }
    std::vector<uint32_t> first;
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        Entry* const begin = order.get() + start[b];
        Entry* const end = order.get() + start[b + 1];
        std::sort(begin, end);
        for (auto run = begin; run != end;) {
            auto runEnd = run + 1;
            while (runEnd != end && runEnd->hash == run->hash) ++runEnd;
            // Within a run of one hash, each section is compared with the run's first of each key.
            for (auto later = run + 1; later != runEnd; ++later) {
                for (auto earlier = run; earlier != later; ++earlier) {
                    if (!first.empty() && first[earlier->section] != earlier->section) continue;
                    if (!equalsIgnoringCase(sections[earlier->section].key, sections[later->section].key))
                        continue;
                    if (first.empty()) {
                        first.resize(n);
                        for (size_t i = 0; i < n; ++i) first[i] = static_cast<uint32_t>(i);
                    }
                    first[later->section] = earlier->section;
                    break;
                }
            }
            run = runEnd;
        }
    }
    return first;
}

// Moves the values of every repeated key into its first section, in file order, as if each value
// line had been read into it, and drops the repeats.
void mergeRepeatedKeys(std::vector<Section>& sections, const std::vector<uint32_t>& hashes) {
    const std::vector<uint32_t> first = firstWithSameKey(sections, hashes);
    if (first.empty()) return;
    // Repeats grouped by their first section, in file order within each group.
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] != i) repeats.emplace_back(first[i], static_cast<uint32_t>(i));
    }
    std::sort(repeats.begin(), repeats.end());
    NameIndex names;
    for (size_t r = 0; r < repeats.size(); ++r) {
        if (r == 0 || repeats[r].first != repeats[r - 1].first) names.reset();
        std::vector<NamedValue>& into = sections[repeats[r].first].values;
        for (NamedValue& v : sections[repeats[r].second].values)
            names.set(into, std::move(v.name), std::move(v.value));
    }
    size_t kept = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (first[i] != i) continue;
        if (kept != i) sections[kept] = std::move(sections[i]);
        ++kept;
    }
    sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(kept), sections.end());
}

// The lines that open a key: at most one per four bytes, so the room made for them stays in
// proportion to the file.
size_t keyLines(std::string_view text) {
    size_t n = !text.empty() && text.front() == '[';
    for (size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2)) ++n;
    return n;
}

void warnLine(std::string_view fileName, int lineNumber, std::string_view why, std::string* problem) {
    const std::string where = "line " + std::to_string(lineNumber) + ": " + std::string(why);
    debugOutput(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + std::string(why) +
                "; line skipped\n");
    if (problem != nullptr && problem->empty()) *problem = where;
}

} // namespace

Section* findSection(std::vector<Section>& sections, std::string_view key) {
    for (Section& s : sections) {
        if (equalsIgnoringCase(s.key, key)) return &s;
    }
    return nullptr;
}

const Value* findValue(const Section& section, std::string_view name) {
    for (const NamedValue& v : section.values) {
        if (equalsIgnoringCase(v.name, name)) return &v.value;
    }
    return nullptr;
}

void setValue(Section& section, std::string_view name, Value value) {
    for (NamedValue& v : section.values) {
        if (equalsIgnoringCase(v.name, name)) {
            v.value = std::move(value);
            return;
        }
    }
    section.values.push_back({std::string(name), std::move(value)});
}

bool keyExists(const std::vector<Section>& sections, std::string_view key) {
    for (const Section& s : sections) {
        if (!startsWithIgnoringCase(s.key, key)) continue;
        if (s.key.size() == key.size() || s.key[key.size()] == '\\') return true;
    }
    return false;
}

std::string format(const std::vector<Section>& sections) {
    std::string out =
        "# Varenholt settings. Values: name=sz:text, name=bin:hex, name=dword:hex; @ is the default value.\n";
    for (const Section& s : sections) {
        out += "\n[" + s.key + "]\n";
        for (const NamedValue& v : s.values) {
            out += v.name.empty() ? "@" : escape(v.name, true);
            switch (v.value.type) {
            case Type::Sz:
                out += "=sz:" + escape(v.value.data, false);
                break;
            case Type::Bin:
                out += "=bin:";
                for (char c : v.value.data) appendHexByte(out, static_cast<uint8_t>(c));
                break;
            case Type::Dword: {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", v.value.number);
                out += "=dword:";
                out += hex;
                break;
            }
            }
            out += '\n';
        }
    }
    return out;
}

std::vector<Section> parse(std::string_view text, std::string_view fileName, std::string* problem) {
    std::vector<Section> sections;
    sections.reserve(keyLines(text));
    std::vector<uint32_t> hashes; // of each section's folded key, its well-mixed top half
    hashes.reserve(sections.capacity());
    NameIndex names;
    constexpr size_t kNoSection = SIZE_MAX;
    size_t current = kNoSection;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                warnLine(fileName, lineNumber, "malformed key", problem);
                current = kNoSection;
                continue;
            }
            const std::string_view key = line.substr(1, line.size() - 2);
            hashes.push_back(static_cast<uint32_t>(foldedHash(key, 0) >> 32));
            sections.push_back({std::string(key), {}});
            names.reset();
            current = sections.size() - 1;
            continue;
        }
        const size_t eq = line.find('=');
        std::string name;
        Value value;
        if (current == kNoSection) {
            warnLine(fileName, lineNumber, "value outside a key", problem);
        } else if (eq == std::string_view::npos) {
            warnLine(fileName, lineNumber, "no '='", problem);
        } else if (line.substr(0, eq) != "@" && !unescape(line.substr(0, eq), &name)) {
            warnLine(fileName, lineNumber, "malformed name", problem);
        } else if (!parseValue(line.substr(eq + 1), &value)) {
            warnLine(fileName, lineNumber, "malformed value", problem);
        } else {
            names.set(sections[current].values, std::move(name), std::move(value));
        }
    }
    mergeRepeatedKeys(sections, hashes);
    return sections;
}

int readFile(const std::string& path, std::vector<Section>* sections, std::string* problem) {
    sections->clear();
    if (problem != nullptr) problem->clear();
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr) return errno == ENOENT ? 0 : errno;
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    const int err = std::ferror(file) ? EIO : 0;
    std::fclose(file);
    if (err != 0) return err;
    *sections = parse(text, path, problem);
    return 0;
}

namespace {

// mkdir -p of the file's folder.
int makeParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

} // namespace

int writeFile(const std::string& path, const std::vector<Section>& sections) {
    if (int err = makeParents(path)) return err;
    return replaceFileAtomically(path, format(sections));
}

} // namespace plat::reg
