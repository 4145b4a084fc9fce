/*
 * Turns a file of localised strings into a section and answers look-ups by string number, by key
 * or by frame. load finds the bytes and hands them to loadBytes, which walks the nested DATA and
 * LANG forms. INFO has to come first, because its character size and string count decide how
 * readChunk reads the chunks after it; those may come in any order. The per-string tables run
 * parallel to the strings. A wrong count can leave fewer strings than INFO claims, so look-ups
 * check against the strings really held.
 */
#include "core/language_section.h"

#include "core/file_manager.h"
#include "core/iff_reader.h"
#include "core/report_log.h"

#include <algorithm>

namespace {

constexpr const char* kSourceFile = "language_section.cpp";
constexpr std::string_view kLoadWhere = "LanguageSection::load:";
constexpr std::string_view kTextWhere = "LanguageSection::loadText:";
// Bounds what one damaged record can claim: a larger or negative key count ends the whole load.
constexpr int32_t kMaxKeysPerRecord = 1000;

constexpr IffTag kData = iffTag("DATA");
constexpr IffTag kLang = iffTag("LANG");
constexpr IffTag kInfo = iffTag("INFO");
constexpr IffTag kText = iffTag("TEXT");
constexpr IffTag kPosn = iffTag("POSN");
constexpr IffTag kFont = iffTag("FONT");
constexpr IffTag kColr = iffTag("COLR");
constexpr IffTag kTkey = iffTag("TKEY");
constexpr IffTag kTime = iffTag("TIME");

// Room for at most as many records as the chunk's bytes can hold, whatever count the file claims.
size_t boundedReserve(Iff& reader, int32_t count, size_t recordBytes) {
    // A claimed 1000000 records of 8 bytes with 80 bytes left reserves room for 10. Only the
    // reservation is limited; the reading loops still run for the full count.
    return std::min<size_t>(static_cast<size_t>(count), reader.charsLeft() / recordBytes);
}

// Reads count records of perRecord integers each, flat.
std::vector<int32_t> readRecords(Iff& reader, int32_t count, size_t perRecord) {
    std::vector<int32_t> values;
    // An integer takes 4 bytes, so with perRecord 3 a record is 12 bytes and record i starts at 3
    // * i in the flat list.
    values.reserve(boundedReserve(reader, count, 4 * perRecord) * perRecord);
    for (int32_t i = 0; i < count; ++i)
        for (size_t k = 0; k < perRecord; ++k) values.push_back(reader.readInt32(false));
    return values;
}

// Splits the zero-terminated strings of a TEXT chunk; Unit is uint8_t or char16_t.
template <typename Unit>
void splitText(Iff& reader, std::span<const uint8_t> text, int32_t count, std::vector<std::u16string>& out) {
    constexpr size_t unitBytes = sizeof(Unit);
    const size_t units = text.size() / unitBytes;
    // Two-byte units are stored low byte first and joined byte by byte, so neither the machine's
    // byte order nor the alignment of the text matters: 0x41 0x00 gives 0x0041.
    auto unitAt = [&](size_t i) -> char16_t {
        if constexpr (unitBytes == 1)
            return text[i];
        else
            return static_cast<char16_t>(text[2 * i] | (text[2 * i + 1] << 8));
    };
    out.clear();
    out.reserve(std::min<size_t>(static_cast<size_t>(count), units));
    size_t pos = 0;
    for (int32_t n = 0; n < count; ++n) {
        // Two terminators in a row give an empty string that still takes its number, so later
        // strings keep their places.
        std::u16string s;
        while (pos < units && unitAt(pos) != 0) s.push_back(unitAt(pos++));
        // The units ran out before a terminator: the unfinished string is dropped and those before
        // it stay in out. With count 3, the text "ab", 0, "c", 0 gives two strings and then ends
        // here.
        if (pos == units) {
            reader.reportError(kTextWhere, "NOT ENOUGH DATA! Check string count.", true);
            return;
        }
        ++pos;
        out.push_back(std::move(s));
    }
    // Compared in bytes, not units, so an odd last byte of a two-byte text also counts as surplus.
    if (pos * unitBytes != text.size())
        reader.reportError(kTextWhere, "TOO MUCH DATA! Check string count.", true);
}

// Measures to the end of the chunk without moving the reader. textStart must lie in the same
// chunk, or the length is meaningless.
std::span<const uint8_t> chunkRest(Iff& reader, const uint8_t* textStart) {
    const uint8_t* end = reader.getCurrentPos() + reader.charsLeft();
    return {textStart, static_cast<size_t>(end - textStart)};
}

} // namespace

LanguageSection::LanguageSection() = default;
LanguageSection::~LanguageSection() = default;

// The first candidate that yields bytes decides the result: if loadBytes rejects it, no other
// language is tried. section takes no part in the choice.
bool LanguageSection::load(std::string_view file, std::string_view language,
                           [[maybe_unused]] std::string_view section, std::string_view userLanguage,
                           std::string_view defaultLanguage) {
    const std::string base(file);
    for (std::string_view code : {language, userLanguage, defaultLanguage}) {
        const std::string name = base + "." + std::string(code);
        for (const std::string& candidate : {name, "language\\" + name}) {
            std::vector<uint8_t> bytes;
            if (FileManager::load(candidate.c_str(), &bytes) > 0) return loadBytes(file, bytes);
        }
    }
    VHReport::warning("LanguageSection::load: cannot load from file '%s'.", base.c_str());
    return false;
}

// Starts from an empty section, so no table of an earlier file survives a second load. On failure
// loaded_ stays false, but fields read up to that point keep their values.
bool LanguageSection::loadBytes(std::string_view file, std::span<const uint8_t> bytes) {
    *this = LanguageSection();
    fileName_ = file;
    Iff iff(bytes);
    iff.setFileName(file);
    if (!iff.enterForm(kData) || !iff.enterForm(kLang) || !iff.enterChunk(kInfo)) return false;

    iff.readString(languageCode_);
    charSize_ = iff.readInt32(false);
    infoFirst_ = iff.readInt32(false);
    iff.readString(sectionName_);
    infoSecond_ = iff.readInt32(false);
    stringCount_ = iff.readInt32(false);
    // INFO must be used up exactly; leftover bytes mean a layout other than the one just read.
    if (iff.charsLeft() != 0) {
        iff.reportError(kLoadWhere, "Extra data in CHUNK INFO.", true);
        return false;
    }
    iff.exitChunk(kInfo, false);
    if (charSize_ != 1 && charSize_ != 2) {
        iff.reportError(kLoadWhere, "Illegal character size.", true);
        return false;
    }
    // From here on the count is positive, so it can be cast to size_t, and stringCount_ - 1 is a
    // valid highest number.
    if (stringCount_ <= 0) {
        iff.reportError(kLoadWhere, "stringCount <= 0.", true);
        return false;
    }

    while (!iff.atEndOfBlock()) {
        const IffTag tag = iff.getCurrentTag();
        // Ends the walk without failing it: what was read before still makes a loaded section.
        if (tag == 0) {
            iff.reportError(kLoadWhere, "Very Strange Error. Maybe Premature EOF?", false);
            break;
        }
        // A nested form is entered and left at once to step over it, as readChunk handles plain
        // chunks only.
        if (iff.isForm(0)) {
            iff.reportError(kLoadWhere, "Ignoring Unexpected FORM or CHUNK.", false);
            if (!iff.enterForm(0)) return false;
            iff.exitForm(0);
            continue;
        }
        if (!readChunk(iff, tag)) return false;
    }

    iff.exitForm(kLang);
    iff.exitForm(kData);
    loaded_ = true;
    return true;
}

// Depends on the character size and count from INFO. A chunk that comes twice replaces the earlier
// table, and false makes the whole load fail.
bool LanguageSection::readChunk(Iff& iff, uint32_t tag) {
    if (!iff.enterChunk(tag)) return false;
    switch (tag) {
    case kText:
        if (charSize_ == 1)
            loadText(iff, iff.getCurrentPos());
        else
            loadUnicodeText(iff, iff.getCurrentPos());
        // The text was taken straight from memory and the reader did not move over it, so this
        // exit passes false where the tables, read through the reader, pass true.
        return iff.exitChunk(tag, false);
    case kPosn: {
        const std::vector<int32_t> pairs = readRecords(iff, stringCount_, 2);
        xPositions_.emplace();
        yPositions_.emplace();
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            xPositions_->push_back(pairs[i]);
            yPositions_->push_back(pairs[i + 1]);
        }
        break;
    }
    case kFont:
        fonts_ = readRecords(iff, stringCount_, 1);
        break;
    case kColr: {
        const std::vector<int32_t> rgb = readRecords(iff, stringCount_, 3);
        colours_.emplace();
        // Packs red, green and blue parts of 0 to 255 into one number: 255, 128, 0 becomes
        // 0xFF8000.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            colours_->push_back((static_cast<uint32_t>(rgb[i]) << 16) +
                                (static_cast<uint32_t>(rgb[i + 1]) << 8) + static_cast<uint32_t>(rgb[i + 2]));
        break;
    }
    case kTime: {
        const std::vector<int32_t> pairs = readRecords(iff, stringCount_, 2);
        firstFrames_.emplace();
        lastFrames_.emplace();
        // Both lists grow together, since getStrForFrame uses one index for the two.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            firstFrames_->push_back(pairs[i]);
            lastFrames_->push_back(pairs[i + 1]);
        }
        break;
    }
    case kTkey:
        if (!readKeys(iff)) return false;
        break;
    default:
        iff.reportError(kLoadWhere, "Ignoring Unexpected FORM or CHUNK.", false);
        return iff.exitChunk(tag, false);
    }
    return iff.exitChunk(tag, true);
}

bool LanguageSection::readKeys(Iff& iff) {
    keyRecords_.emplace();
    keyRecords_->reserve(boundedReserve(iff, stringCount_, 8));
    for (int32_t i = 0; i < stringCount_; ++i) {
        KeyRecord record;
        record.stringNumber = iff.readInt32(false);
        const int32_t keyCount = iff.readInt32(false);
        if (keyCount < 0 || keyCount > kMaxKeysPerRecord) {
            iff.reportError(kLoadWhere, "Illegal key count in CHUNK TKEY.", true);
            return false;
        }
        // The keys are read before the string number is judged, so that an ignored record still
        // leaves the reader at the start of the next one.
        record.keys = readRecords(iff, keyCount, 1);
        // A record naming a string the section does not have would send lookups outside the strings.
        if (record.stringNumber < 0 || record.stringNumber >= stringCount_) {
            iff.reportError(kLoadWhere,
                            "Ignoring TKEY record for string number " + std::to_string(record.stringNumber) +
                                " out of range (0-" + std::to_string(stringCount_ - 1) + ").",
                            false);
            continue;
        }
        keyRecords_->push_back(std::move(record));
    }
    return true;
}

void LanguageSection::loadText(Iff& reader, const uint8_t* textStart) {
    splitText<uint8_t>(reader, chunkRest(reader, textStart), stringCount_, strings_);
}

void LanguageSection::loadUnicodeText(Iff& reader, const uint8_t* textStart) {
    splitText<char16_t>(reader, chunkRest(reader, textStart), stringCount_, strings_);
}

// Tests the strings held rather than stringCount_, which is larger after a short TEXT chunk or
// when there was none.
const std::u16string* LanguageSection::stringAt(int32_t number) const {
    if (number < 0 || static_cast<size_t>(number) >= strings_.size()) return nullptr;
    return &strings_[static_cast<size_t>(number)];
}

// With key records, number is a key and not a position: a record for string 4 with keys 10 and 11
// answers to 10 and 11, and to 4 only if that is a key too. The first matching record wins. The
// pointer belongs to the section and ends with its strings.
const std::u16string* LanguageSection::getStr(int32_t number, bool quiet) const {
    if (keyRecords_) {
        for (const KeyRecord& record : *keyRecords_)
            if (std::find(record.keys.begin(), record.keys.end(), number) != record.keys.end())
                return stringAt(record.stringNumber);
        if (!quiet) VHReport::error("LanguageSection::getStr:string number (%d) is NULL !", number);
        return nullptr;
    }
    if (number < 0 || number >= stringCount_) {
        if (!quiet) {
            VHReport::error(
                "FILE:%s, Function:LanguageSection::getStr: given string number (%d) out of range (0-%d)",
                kSourceFile, number, stringCount_ - 1);
            VHReport::error("FILE:%s, Function:LanguageSection::getStr: string number (%d) is NULL !",
                            kSourceFile, number);
            VHReport::error("LanguageSection::getStr:string number (%d) is NULL !", number);
        }
        return nullptr;
    }
    const std::u16string* text = stringAt(number);
    if (!text && !quiet) {
        VHReport::error("FILE:%s, Function:LanguageSection::getStr: string number (%d) is NULL !",
                        kSourceFile, number);
        VHReport::error("LanguageSection::getStr:string number (%d) is NULL !", number);
    }
    return text;
}

// Ranges include both ends and the first match wins: with 0-10 and 10-20, frame 10 gives index 0.
// A frame in no range returns null with index -1 and no report. A matching range whose string is
// absent also returns null, but with its index set.
const std::u16string* LanguageSection::getStrForFrame(int32_t frame, int32_t& index) const {
    index = -1;
    if (!firstFrames_) {
        VHReport::error("FILE:%s, Function:LanguageSection::getStrForFrame: no frame timing information",
                        kSourceFile);
        return nullptr;
    }
    for (size_t i = 0; i < firstFrames_->size(); ++i) {
        if ((*firstFrames_)[i] <= frame && frame <= (*lastFrames_)[i]) {
            index = static_cast<int32_t>(i);
            return stringAt(index);
        }
    }
    return nullptr;
}
