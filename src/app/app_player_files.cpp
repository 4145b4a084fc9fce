// The player files: the character data "chardata.mul", the speech keywords "speech.mul", and the
// player's own mobile.
#include "app/app_state.h"

#include "core/byte_reader.h"
#include "core/config_file.h"
#include "core/file_manager.h"
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "core/safe_path.h"
#include "world/world_object_manager.h"

#include <optional>

namespace {

// Loads and saves the speech and emote hues of the character slots, reads the speech keywords and
// creates the player's mobile. The hue file is two arrays of little-endian 16-bit values, speech
// before emote, with one value per slot, and the reading and writing sides must keep that layout.
// LoadCharData also takes the current hues from the slot in defaultChar, so that option has to be
// set beforehand. The parsers work on byte spans without touching files.
constexpr const char* kCharDataFile = "chardata.mul";
constexpr const char* kSpeechFile = "speech.mul";
constexpr size_t kHueArrayBytes = 2 * kCharacterSlots;
constexpr size_t kCharDataBytes = 2 * kHueArrayBytes;

// The per-character file when a character is known, else (or when that does not open) the global
// one. The name that was tried last goes to *name.
std::FILE* openCharData(const char* mode, std::string* name) {
    const ConfigOptions& o = g_ConfigOptions;
    if (!o.shardName.empty() && !o.playerName.empty()) {
        if (const std::optional<std::string> path =
                characterFile(o.acctId, o.shardName, o.playerName, kCharDataFile)) {
            *name = *path;
            // The mode is passed through, so a save whose character file does not open goes to the
            // global file.
            if (std::FILE* f = FileManager::open(path->c_str(), mode)) return f;
        }
    }
    *name = kCharDataFile;
    return FileManager::open(kCharDataFile, mode);
}

void readHueArray(ByteReader& reader, std::array<uint16_t, kCharacterSlots>* hues) {
    // An array is read whole or not at all: a file that ends after the speech hues leaves the
    // emote hues as the caller set them.
    if (reader.Remaining() < kHueArrayBytes) {
        reader.Skip(reader.Remaining());
        return;
    }
    for (uint16_t& hue : *hues) hue = reader.ReadU16LE();
}

void appendHues(std::vector<uint8_t>& out, const std::array<uint16_t, kCharacterSlots>& hues) {
    for (uint16_t hue : hues) AppendU16LE(out, hue);
}

} // namespace

void ParseCharData(std::span<const uint8_t> bytes, CharacterHues* hues) {
    ByteReader reader(bytes);
    readHueArray(reader, &hues->speech);
    readHueArray(reader, &hues->emote);
}

// Each record is a big-endian id, a big-endian length and that many bytes of text: 00 05 00 02 68
// 69 gives id 5 with "hi".
std::vector<SpeechKeyword> ParseSpeechKeywords(std::span<const uint8_t> bytes, bool* truncated) {
    std::vector<SpeechKeyword> keywords;
    *truncated = false;
    ByteReader reader(bytes);
    while (reader.Remaining() > 0) {
        const uint16_t id = reader.ReadU16BE();
        const uint16_t length = reader.ReadU16BE();
        const std::span<const uint8_t> text = reader.ReadBytes(length);
        // One test after the three reads catches a cut in any of them; the complete records before
        // it are kept.
        if (reader.Failed()) {
            *truncated = true;
            break;
        }
        keywords.push_back({std::string(text.begin(), text.end()), id});
    }
    return keywords;
}

namespace CApp {

void LoadCharData() {
    // Defaults go in before the file is opened, so a missing or short file still leaves a hue in
    // each slot.
    g_SlotHues.speech.fill(kDefaultSlotSpeechHue);
    g_SlotHues.emote.fill(kDefaultSlotEmoteHue);
    std::string name;
    std::FILE* f = openCharData("rb", &name);
    if (f == nullptr) {
        VHReport::print("CApp::LoadCharData: cannot open file '%s'.\n", name.c_str());
        return;
    }
    uint8_t bytes[kCharDataBytes] = {};
    const size_t read = FileManager::read(bytes, 1, sizeof bytes, f);
    FileManager::close(f);
    if (read < sizeof bytes)
        VHReport::warning("CApp::LoadCharData: '%s' holds %zu of %zu bytes.\n", name.c_str(), read,
                          sizeof bytes);
    // Only the bytes read are passed, so the zeros that fill the buffer are not taken for hues.
    ParseCharData(std::span(bytes, read), &g_SlotHues);

    const auto slot = static_cast<size_t>(g_ConfigOptions.defaultChar);
    if (slot < static_cast<size_t>(kCharacterSlots)) {
        g_SpeechHue = g_SlotHues.speech[slot];
        g_EmoteHue = g_SlotHues.emote[slot];
    }
}

void SaveCharData() {
    std::string name;
    std::FILE* f = openCharData("wb", &name);
    if (f == nullptr) {
        VHReport::warning("CApp::SaveCharData: cannot open file '%s' with mode '%s'.\n", name.c_str(), "wb");
        return;
    }
    std::vector<uint8_t> bytes;
    appendHues(bytes, g_SlotHues.speech);
    appendHues(bytes, g_SlotHues.emote);
    if (FileManager::write(bytes.data(), 1, bytes.size(), f) != bytes.size())
        VHReport::warning("CApp::SaveCharData: cannot write '%s'.\n", name.c_str());
    FileManager::close(f);
}

void LoadPlayerFile() {
    // The assignment gives up any earlier player object, so raw pointers taken from it must not be
    // kept across this call.
    g_pPlayerObject = std::make_unique<CPlayerMobile>(g_PlayerSerial);
    if (!MemoryManager::validateObject(g_pPlayerObject.get(), __FILE_NAME__, __LINE__))
        VHReport::error(
            "CApp::LoadPlayerFile: either pointer 'pPlayerObject' is not valid, or the data it points "
            "to is not valid. the program may crash!\n");
}

} // namespace CApp

void LoadSpeechKeywords() {
    std::vector<uint8_t> bytes;
    if (FileManager::load(kSpeechFile, &bytes) == 0) return;
    bool truncated = false;
    std::vector<SpeechKeyword> keywords = ParseSpeechKeywords(bytes, &truncated);
    if (truncated)
        VHReport::error(
            "LoadSpeechKeywords: '%s' ends inside a record after %zu records; the rest is ignored.\n",
            kSpeechFile, keywords.size());
    // The records are appended, so calling this twice would list every keyword twice.
    for (SpeechKeyword& keyword : keywords) CApp::g_SpeechKeywords.push_back(std::move(keyword));
}
