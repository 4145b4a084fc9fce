// One file of localised strings for one language, with its optional per-string tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Iff;

class LanguageSection {
public:
    LanguageSection();
    ~LanguageSection();
    LanguageSection(const LanguageSection&) = delete;
    LanguageSection& operator=(const LanguageSection&) = delete;
    LanguageSection(LanguageSection&&) = default;
    LanguageSection& operator=(LanguageSection&&) = default;

    // Tries file.language, then file.userLanguage, then file.defaultLanguage, each first as is and then in
    // the "language" folder, through the file manager's search paths. The section's own name and language are
    // those its INFO chunk gives.
    bool load(std::string_view file, std::string_view language, std::string_view section,
              std::string_view userLanguage, std::string_view defaultLanguage);
    // The same walk over a file already in memory.
    bool loadBytes(std::string_view file, std::span<const uint8_t> bytes);

    void loadText(Iff& reader, const uint8_t* textStart);
    void loadUnicodeText(Iff& reader, const uint8_t* textStart);

    int32_t getCount() const { return stringCount_; }
    // Null when the number names no string; reports that unless quiet.
    const std::u16string* getStr(int32_t number, bool quiet) const;
    const std::u16string* getStrForFrame(int32_t frame, int32_t& index) const;

    bool isLoaded() const { return loaded_; }
    const std::string& getFileName() const { return fileName_; }
    const std::string& getLanguageCode() const { return languageCode_; }
    const std::string& getSectionName() const { return sectionName_; }

private:
    struct KeyRecord {
        int32_t stringNumber = 0;
        std::vector<int32_t> keys;
    };

    const std::u16string* stringAt(int32_t number) const;
    bool readChunk(Iff& reader, uint32_t tag);
    bool readKeys(Iff& reader);

    bool loaded_ = false;
    std::string fileName_;
    std::string languageCode_;
    std::string sectionName_;
    int32_t charSize_ = 0;
    int32_t infoFirst_ = 0;
    int32_t infoSecond_ = 0;
    int32_t stringCount_ = 0;
    // Empty until the TEXT chunk is read; then one entry per string number.
    std::vector<std::u16string> strings_;
    std::optional<std::vector<int32_t>> firstFrames_;
    std::optional<std::vector<int32_t>> lastFrames_;
    std::optional<std::vector<int32_t>> xPositions_;
    std::optional<std::vector<int32_t>> yPositions_;
    std::optional<std::vector<uint32_t>> colours_;
    std::optional<std::vector<int32_t>> fonts_;
    // Only records whose string number lies inside the string count are kept.
    std::optional<std::vector<KeyRecord>> keyRecords_;
};
