// The registry settings file: its in-memory form, reading and atomic writing. Platform code only.
#pragma once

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

struct NamedValue {
    std::string name; // empty: the key's default value
    Value value;
};

struct Section {
    std::string key; // "HKEY_...\a\b"
    std::vector<NamedValue> values;
};

// Lookups ignore ASCII case, as the Win32 registry does.
Section* findSection(std::vector<Section>& sections, std::string_view key);
const Value* findValue(const Section& section, std::string_view name);
void setValue(Section& section, std::string_view name, Value value);
// A key exists when a section is that key or lies below it.
bool keyExists(const std::vector<Section>& sections, std::string_view key);

std::string format(const std::vector<Section>& sections);
// Malformed lines are skipped, each with a debug-output line naming it; the first is described in
// problem ("line 3: no '='") when one is asked for.
std::vector<Section> parse(std::string_view text, std::string_view fileName, std::string* problem = nullptr);

// Both return 0 or the errno that stopped them. writeFile makes the folder when needed and
// replaces the file with rename, so a reader sees the old file or the new one, never a part.
int readFile(const std::string& path, std::vector<Section>* sections, std::string* problem = nullptr);
int writeFile(const std::string& path, const std::vector<Section>& sections);

} // namespace plat::reg
