// The registry settings file: its in-memory form, reading and atomic writing. Platform code only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::reg {

enum class Type { Sz, Bin, Dword };

struct Value {
    Type type = Type::Sz;
    std::string data; // the text, or the binary bytes
    uint32_t number = 0;

    static Value sz(std::string_view text) { return {Type::Sz, std::string(text), 0}; }
    static Value bin(std::span<const uint8_t> bytes) {
        return {Type::Bin, std::string(bytes.begin(), bytes.end()), 0};
    }
    static Value dword(uint32_t n) { return {Type::Dword, {}, n}; }
};

// A value as the file in memory holds it. Its text lies in the file's buffer: valid until the
// file is changed.
struct ValueView {
    Type type = Type::Sz;
    std::string_view data;
    uint32_t number = 0;

    Value copy() const { return {type, std::string(data), number}; }
};

struct NamedValue {
    std::string_view name; // empty: the key's default value
    ValueView value;
};

class Sections;

// Walks a view container by index; each step makes the element view afresh.
template <class Owner, class Item> struct IndexIterator {
    const Owner* owner;
    size_t at;
    Item operator*() const { return (*owner)[at]; }
    IndexIterator& operator++() {
        ++at;
        return *this;
    }
    bool operator==(const IndexIterator&) const = default;
};

// One key's values, in order.
class ValueList {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    NamedValue operator[](size_t i) const;

    using Iterator = IndexIterator<ValueList, NamedValue>;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

private:
    friend class Sections;
    ValueList(const Sections* file, size_t first, size_t count) : file_(file), first_(first), count_(count) {}
    const Sections* file_;
    size_t first_;
    size_t count_;
};

struct Section {
    std::string_view key; // "HKEY_...\a\b"
    ValueList values;
};

// The keys of a settings file in file order, each with its values in order. Every key, name and
// text lies in one buffer and every key's values side by side in one array, so that a file of
// many keys is a few heap blocks (one per key or value made the allocator's work grow faster
// than the file). Lookups ignore ASCII case, as the Win32 registry does.
class Sections {
public:
    static constexpr size_t npos = SIZE_MAX;

    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    Section operator[](size_t i) const;

    using Iterator = IndexIterator<Sections, Section>;
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, keys_.size()}; }

    // The section that is this key, or npos.
    size_t find(std::string_view key) const;
    // A key exists when a section is that key or lies below it.
    bool keyExists(std::string_view key) const;
    // Adds a section for the key at the end and returns it.
    size_t add(std::string_view key);
    // The value of that name in the section; false when it has none.
    bool findValue(size_t section, std::string_view name, ValueView* out) const;
    // A name already there (in any case) keeps its place and spelling and takes the new value.
    void setValue(size_t section, std::string_view name, const Value& value);
    void clear();

    // Where a string lies in the buffer, and one value or key as stored. For the parse.
    struct Text {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    struct Entry {
        Text name;
        Text data;
        uint32_t number = 0;
        Type type = Type::Sz;
    };
    struct Key {
        Text key;
        uint32_t first = 0; // its values are values_[first, first + count)
        uint32_t count = 0;
    };

private:
    friend class ValueList;
    friend Sections parse(std::string_view text, std::string_view fileName, std::string* problem);

    std::string_view view(Text t) const { return std::string_view(strings_).substr(t.at, t.size); }
    Text store(std::string_view text);

    std::string strings_;
    std::vector<Key> keys_;
    std::vector<Entry> values_; // key by key, in the order of keys_
};

std::string format(const Sections& sections);
// Malformed lines are skipped, each with a debug-output line naming it; the first is described in
// problem ("line 3: no '='") when one is asked for.
Sections parse(std::string_view text, std::string_view fileName, std::string* problem = nullptr);

// Both return 0 or the errno that stopped them. writeFile makes the folder when needed and
// replaces the file with rename, so a reader sees the old file or the new one, never a part.
int readFile(const std::string& path, Sections* sections, std::string* problem = nullptr);
int writeFile(const std::string& path, const Sections& sections);

} // namespace plat::reg
