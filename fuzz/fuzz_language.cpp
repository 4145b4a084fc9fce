// The localised texts on any content: a section is read, and every string it then numbers can be
// read, without a read past the file.
// The reader ends the run with a fatal report at the first malformed block, so the input is turned
// into a well-formed file whose blocks carry the input's bytes: byte 0 picks the character size,
// byte 1 the string count; then blocks of a kind byte and a length byte. TEXT takes the bytes as
// the strings, cut into the count; POSN, FONT, COLR and TIME take them as their records, cut or
// zero-filled to the size the count asks; TKEY takes records of a string number and up to three
// keys; any other kind is a block of its own tag the reader skips.
#include "core/language_section.h"
#include "fuzz_check.h"

#include <array>
#include <string>
#include <vector>

namespace {

void put32be(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void put32le(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
uint32_t tag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]);
}
// A block with its header and, after an odd size, its pad byte; a form's size counts its type.
void block(std::vector<uint8_t>& out, uint32_t name, const std::vector<uint8_t>& body) {
    put32be(out, name);
    put32be(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
}
void form(std::vector<uint8_t>& out, uint32_t type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> inside;
    put32be(inside, type);
    inside.insert(inside.end(), body.begin(), body.end());
    block(out, tag("FORM"), inside);
}

std::vector<uint8_t> textBody(std::span<const uint8_t> bytes, int charSize, int count) {
    std::vector<uint8_t> body;
    const size_t per = bytes.size() / static_cast<size_t>(count);
    for (int n = 0; n < count; ++n) {
        for (size_t i = 0; i < per; ++i) {
            const uint8_t b = bytes[static_cast<size_t>(n) * per + i];
            if (b == 0) continue;
            body.push_back(b);
            if (charSize == 2) body.push_back(static_cast<uint8_t>(i));
        }
        body.insert(body.end(), static_cast<size_t>(charSize), 0);
    }
    return body;
}

std::vector<uint8_t> keyBody(std::span<const uint8_t> bytes, int count) {
    std::vector<uint8_t> body;
    size_t at = 0;
    auto next = [&]() -> uint8_t { return at < bytes.size() ? bytes[at++] : 0; };
    for (int n = 0; n < count; ++n) {
        const int8_t number = static_cast<int8_t>(next());
        put32le(body, static_cast<uint32_t>(int32_t{number}));
        const uint32_t keys = next() % 4;
        put32le(body, keys);
        for (uint32_t k = 0; k < keys; ++k) put32le(body, static_cast<uint32_t>(static_cast<int8_t>(next())));
    }
    return body;
}

std::vector<uint8_t> buildFile(std::span<const uint8_t> input) {
    const int charSize = 1 + input[0] % 2;
    const int count = 1 + input[1] % 32;
    std::vector<uint8_t> lang;
    std::vector<uint8_t> info;
    for (char c : std::string("enu")) info.push_back(static_cast<uint8_t>(c));
    info.push_back(0);
    put32le(info, static_cast<uint32_t>(charSize));
    put32le(info, 0);
    for (char c : std::string("fuzz")) info.push_back(static_cast<uint8_t>(c));
    info.push_back(0);
    put32le(info, 0);
    put32le(info, static_cast<uint32_t>(count));
    block(lang, tag("INFO"), info);
    constexpr std::array<std::pair<const char*, size_t>, 4> records{
        {{"POSN", 2}, {"FONT", 1}, {"COLR", 3}, {"TIME", 2}}};
    for (size_t at = 2; at + 2 <= input.size();) {
        const uint8_t kind = input[at];
        const size_t length = std::min<size_t>(input[at + 1], input.size() - at - 2);
        const std::span<const uint8_t> bytes = input.subspan(at + 2, length);
        at += 2 + length;
        switch (kind % 7) {
        case 0:
            block(lang, tag("TEXT"), textBody(bytes, charSize, count));
            break;
        case 5:
            block(lang, tag("TKEY"), keyBody(bytes, count));
            break;
        case 6: {
            std::vector<uint8_t> other(bytes.begin(), bytes.end());
            block(lang, tag("XTRA"), other);
            break;
        }
        default: {
            const auto& [name, perRecord] = records[kind % 7 - 1];
            std::vector<uint8_t> body(bytes.begin(), bytes.end());
            body.resize(static_cast<size_t>(count) * perRecord * 4, 0);
            block(lang,
                  uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
                      uint32_t(uint8_t(name[2])) << 8 | uint8_t(name[3]),
                  body);
            break;
        }
        }
    }
    std::vector<uint8_t> data;
    form(data, tag("LANG"), lang);
    std::vector<uint8_t> file;
    form(file, tag("DATA"), data);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Exactly the file's bytes, so that a read past them is caught.
    const std::vector<uint8_t> built = buildFile({data, size});
    const std::vector<uint8_t> file(built.begin(), built.end());
    LanguageSection section;
    if (!section.loadBytes("fuzz", file)) return 0;
    size_t units = 0;
    const int32_t count = section.getCount();
    FUZZ_CHECK(count >= 1);
    for (int32_t n = -1; n <= count + 130; ++n) {
        if (const std::u16string* text = section.getStr(n, true)) units += text->size();
    }
    int32_t index = 0;
    for (int32_t frame : {-1, 0, 5, 100})
        if (const std::u16string* text = section.getStrForFrame(frame, index)) units += text->size();
    FUZZ_CHECK(units < (size_t{1} << 40));
    return 0;
}
