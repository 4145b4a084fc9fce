#include "platform/registry_file.h"
#include "platform/app.h"
#include "platform/ascii.h"
#include "platform/fs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// Appends the bytes the text stands for; false (with part of them appended) when it is malformed.
bool unescape(std::string_view text, std::string& out) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            // Plain runs are copied whole rather than byte by byte.
            size_t run = i + 1;
            while (run < text.size() && text[run] != '\\') ++run;
            out.append(text.data() + i, run - i);
            i = run - 1;
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            if (text.size() - i < 3) return false;
            const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>((hi << 4) | lo);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

using Text = Sections::Text;
using Entry = Sections::Entry;

// The text appended to strings since mark.
Text since(const std::string& strings, size_t mark) {
    return {static_cast<uint32_t>(mark), static_cast<uint32_t>(strings.size() - mark)};
}

// Reads a value's text into entry, appending its bytes to strings; false when it is malformed.
bool parseValue(std::string_view text, Entry* entry, std::string& strings) {
    const size_t mark = strings.size();
    if (text.starts_with("sz:")) {
        entry->type = Type::Sz;
        const bool ok = unescape(text.substr(3), strings);
        entry->data = since(strings, mark);
        return ok;
    }
    if (text.starts_with("bin:")) {
        const std::string_view hex = text.substr(4);
        if (hex.size() % 2 != 0) return false;
        entry->type = Type::Bin;
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            strings += static_cast<char>((hi << 4) | lo);
        }
        entry->data = since(strings, mark);
        return true;
    }
    if (text.starts_with("dword:")) {
        const std::string_view hex = text.substr(6);
        if (hex.empty() || hex.size() > 8) return false;
        entry->type = Type::Dword;
        entry->number = 0;
        for (char c : hex) {
            const int d = hexDigit(c);
            if (d < 0) return false;
            entry->number = (entry->number << 4) | static_cast<uint32_t>(d);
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
// searched whole for every line. The key's values are values[begin, end) and grow at the end.
// Built only once a key has a few values; its slots are in proportion to that key's values, so it
// stays as warm in the cache as the values themselves.
class NameIndex {
public:
    // Starts over for the values of another key.
    void reset() {
        if (used_ == 0) return;
        slots_.clear();
        used_ = 0;
    }

    // A name already there (in any case) keeps its place and spelling and takes the new value.
    void set(std::vector<Entry>& values, size_t begin, std::string_view strings, const Entry& entry) {
        const auto nameOf = [&](const Entry& e) { return strings.substr(e.name.at, e.name.size); };
        const std::string_view name = nameOf(entry);
        const size_t count = values.size() - begin;
        if (count < kFewValues) {
            for (size_t i = begin; i < values.size(); ++i) {
                if (equalsIgnoringCase(nameOf(values[i]), name)) {
                    takeValue(values[i], entry);
                    return;
                }
            }
            values.push_back(entry);
            return;
        }
        if (used_ == 0) {
            for (size_t i = 0; i < count; ++i) insert(foldedHash(nameOf(values[begin + i]), 0), i);
        }
        const auto hash = static_cast<uint32_t>(foldedHash(name, 0));
        for (size_t at = hash & mask_; slots_[at].value != kEmpty; at = (at + 1) & mask_) {
            Entry& there = values[begin + slots_[at].value];
            if (slots_[at].hash == hash && equalsIgnoringCase(nameOf(there), name)) {
                takeValue(there, entry);
                return;
            }
        }
        values.push_back(entry);
        insert(hash, count);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    static constexpr size_t kFewValues = 8;

    struct Slot {
        uint32_t hash = 0;
        uint32_t value = kEmpty;
    };

    static void takeValue(Entry& into, const Entry& from) {
        into.type = from.type;
        into.data = from.data;
        into.number = from.number;
    }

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

// For each key whose name an earlier one already has (in any case), that earlier one; every other
// key maps to itself. Empty when no key repeats, which is the usual file. A table of every key
// looked up once per key line would miss the cache on each of them in a large file, so each key's
// hash sets a bit in a filter of about 32 bits per key (a few hundred KB at 100,000 keys, which
// the cache holds); only the keys on bits set twice, the repeats and a few in a hundred by
// chance, are sorted by hash and compared.
template <typename KeyName>
std::vector<uint32_t> firstWithSameKey(const KeyName& keyName, const std::vector<uint32_t>& hashes) {
    const size_t n = hashes.size();
    int log2Bits = 6;
    while ((size_t{1} << log2Bits) < 32 * n && log2Bits < 32) ++log2Bits;
    const size_t bits = size_t{1} << log2Bits;
    // The product's top bits: the hash's low bits alone repeat too often for keys that differ
    // only in their last characters.
    const auto bitOf = [log2Bits](uint32_t hash) {
        return size_t{static_cast<uint32_t>(hash * 2654435769u)} >> (32 - log2Bits);
    };
    const auto test = [](const std::vector<uint64_t>& set, size_t bit) {
        return (set[bit / 64] >> (bit % 64)) & 1;
    };
    const auto mark = [](std::vector<uint64_t>& set, size_t bit) {
        set[bit / 64] |= uint64_t{1} << (bit % 64);
    };
    std::vector<uint64_t> seen(bits / 64);
    std::vector<size_t> twice; // the bits set again
    for (uint32_t hash : hashes) {
        const size_t bit = bitOf(hash);
        if (test(seen, bit)) {
            twice.push_back(bit);
        } else {
            mark(seen, bit);
        }
    }
    if (twice.empty()) return {};
    // The filter now holds just those bits.
    std::fill(seen.begin(), seen.end(), 0);
    for (size_t bit : twice) mark(seen, bit);
    struct Order {
        uint32_t hash;
        uint32_t section;
        bool operator<(const Order& other) const {
            return hash != other.hash ? hash < other.hash : section < other.section;
        }
    };
    std::vector<Order> order;
    for (size_t i = 0; i < n; ++i) {
        if (test(seen, bitOf(hashes[i]))) order.push_back({hashes[i], static_cast<uint32_t>(i)});
    }
    std::sort(order.begin(), order.end());
    std::vector<uint32_t> first;
    for (auto run = order.begin(); run != order.end();) {
        auto runEnd = run + 1;
        while (runEnd != order.end() && runEnd->hash == run->hash) ++runEnd;
        // Within a run of one hash, each section is compared with the run's first of each key.
        for (auto later = run + 1; later != runEnd; ++later) {
            for (auto earlier = run; earlier != later; ++earlier) {
                if (!first.empty() && first[earlier->section] != earlier->section) continue;
                if (!equalsIgnoringCase(keyName(earlier->section), keyName(later->section))) continue;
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
    return first;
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

// The buffer's offsets are 32 bits; a settings file is far smaller, and values set by the program
// have the rest.
constexpr size_t kMaxText = size_t{1} << 30;

// Moves the values of every repeated key into its first section, in file order, as if each value
// line had been read into it, and drops the repeats.
void mergeRepeatedKeys(std::vector<Sections::Key>& keys, std::vector<Entry>& values, std::string_view strings,
                       const std::vector<uint32_t>& hashes) {
    const auto keyName = [&](size_t k) { return strings.substr(keys[k].key.at, keys[k].key.size); };
    const std::vector<uint32_t> first = firstWithSameKey(keyName, hashes);
    if (first.empty()) return;
    // Repeats grouped by their first section, in file order within each group.
    std::vector<std::pair<uint32_t, uint32_t>> repeats;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] != i) repeats.emplace_back(first[i], static_cast<uint32_t>(i));
    }
    std::sort(repeats.begin(), repeats.end());
    std::vector<Sections::Key> kept;
    std::vector<Entry> merged;
    merged.reserve(values.size());
    NameIndex names;
    size_t r = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (first[k] != k) continue;
        const size_t begin = merged.size();
        const auto own = values.begin() + keys[k].first;
        merged.insert(merged.end(), own, own + keys[k].count);
        names.reset();
        for (; r < repeats.size() && repeats[r].first == k; ++r) {
            const Sections::Key& repeat = keys[repeats[r].second];
            for (size_t v = repeat.first; v < repeat.first + repeat.count; ++v)
                names.set(merged, begin, strings, values[v]);
        }
        kept.push_back(
            {keys[k].key, static_cast<uint32_t>(begin), static_cast<uint32_t>(merged.size() - begin)});
    }
    keys = std::move(kept);
    values = std::move(merged);
}

} // namespace

NamedValue ValueList::operator[](size_t i) const {
    const Sections::Entry& e = file_->values_[first_ + i];
    return {file_->view(e.name), {e.type, file_->view(e.data), e.number}};
}

Section Sections::operator[](size_t i) const {
    const Key& k = keys_[i];
    return {view(k.key), ValueList(this, k.first, k.count)};
}

size_t Sections::find(std::string_view key) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (equalsIgnoringCase(view(keys_[i].key), key)) return i;
    }
    return npos;
}

bool Sections::keyExists(std::string_view key) const {
    for (const Key& k : keys_) {
        const std::string_view name = view(k.key);
        if (!startsWithIgnoringCase(name, key)) continue;
        if (name.size() == key.size() || name[key.size()] == '\\') return true;
    }
    return false;
}

size_t Sections::add(std::string_view key) {
    keys_.push_back({store(key), static_cast<uint32_t>(values_.size()), 0});
    return keys_.size() - 1;
}

bool Sections::findValue(size_t section, std::string_view name, ValueView* out) const {
    const Key& k = keys_[section];
    for (size_t i = k.first; i < k.first + k.count; ++i) {
        const Entry& e = values_[i];
        if (!equalsIgnoringCase(view(e.name), name)) continue;
        *out = {e.type, view(e.data), e.number};
        return true;
    }
    return false;
}

void Sections::setValue(size_t section, std::string_view name, const Value& value) {
    Key& k = keys_[section];
    for (size_t i = k.first; i < k.first + k.count; ++i) {
        Entry& e = values_[i];
        if (!equalsIgnoringCase(view(e.name), name)) continue;
        // The old text stays in the buffer unused until the file is read again, after the save.
        e.data = store(value.data);
        e.type = value.type;
        e.number = value.number;
        return;
    }
    Entry e;
    e.name = store(name);
    e.data = store(value.data);
    e.type = value.type;
    e.number = value.number;
    values_.insert(values_.begin() + k.first + k.count, e);
    ++k.count;
    // Every later key's values moved up one.
    for (size_t j = section + 1; j < keys_.size(); ++j) ++keys_[j].first;
}

void Sections::clear() {
    strings_.clear();
    keys_.clear();
    values_.clear();
}

Sections::Text Sections::store(std::string_view text) {
    const size_t at = strings_.size();
    strings_.append(text);
    return {static_cast<uint32_t>(at), static_cast<uint32_t>(text.size())};
}

std::string format(const Sections& sections) {
    std::string out =
        "# Varenholt settings. Values: name=sz:text, name=bin:hex, name=dword:hex; @ is the default value.\n";
    for (const Section s : sections) {
        out += "\n[";
        out += s.key;
        out += "]\n";
        for (const NamedValue v : s.values) {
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

Sections parse(std::string_view text, std::string_view fileName, std::string* problem) {
    Sections out;
    if (text.size() > kMaxText) {
        warnLine(fileName, 1, "file too large", problem);
        return out;
    }
    std::string& strings = out.strings_;
    std::vector<Sections::Key>& keys = out.keys_;
    std::vector<Entry>& values = out.values_;
    // Nothing read from a line is longer than the line, so the buffer never moves while reading,
    // and every array is sized from the file once.
    strings.reserve(text.size());
    // Every key line is a line: the value lines are at most the rest.
    const size_t keyCount = keyLines(text);
    keys.reserve(keyCount);
    values.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1 - keyCount);
    std::vector<uint32_t> hashes; // of each key, folded, its well-mixed top half
    hashes.reserve(keyCount);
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
            current = out.add(key);
            names.reset();
            continue;
        }
        const size_t eq = line.find('=');
        const size_t mark = strings.size();
        Entry entry;
        if (current == kNoSection) {
            warnLine(fileName, lineNumber, "value outside a key", problem);
        } else if (eq == std::string_view::npos) {
            warnLine(fileName, lineNumber, "no '='", problem);
        } else if (line.substr(0, eq) != "@" && !unescape(line.substr(0, eq), strings)) {
            warnLine(fileName, lineNumber, "malformed name", problem);
        } else if (entry.name = since(strings, mark); !parseValue(line.substr(eq + 1), &entry, strings)) {
            warnLine(fileName, lineNumber, "malformed value", problem);
        } else {
            Sections::Key& key = keys[current];
            names.set(values, key.first, strings, entry);
            key.count = static_cast<uint32_t>(values.size() - key.first);
            continue;
        }
        strings.erase(mark);
    }
    mergeRepeatedKeys(keys, values, strings, hashes);
    return out;
}

int readFile(const std::string& path, Sections* sections, std::string* problem) {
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
    // Refused rather than read as empty, so that no save replaces it with less.
    if (text.size() > kMaxText) return EFBIG;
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

int writeFile(const std::string& path, const Sections& sections) {
    if (int err = makeParents(path)) return err;
    return replaceFileAtomically(path, format(sections));
}

} // namespace plat::reg
