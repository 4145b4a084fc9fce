// The notice at the foot of the signpost: a server gump of two pages (a greeting with a picture, a
// text and an HTML box; then a name to sign, a bell to ring and a time to choose), and the system
// line that says back what the player chose and typed.
#include "shard/demo.h"

#include <string>

namespace shard {

namespace {

constexpr uint8_t kSystemType = 0;
constexpr uint16_t kSystemHue = 0x35;
constexpr uint16_t kFont = 3;

const std::string kNoticeLayout =
    "{page 0}{resizepic 0 0 3500 260 200}{gumppic 14 12 2002}{text 34 10 53 0}"
    "{page 1}{htmlgump 14 36 232 110 1 1 0}{button 222 164 252 253 0 2 0}"
    "{page 2}{text 14 36 53 2}{textentry 14 58 160 20 53 3 3}"
    "{checkbox 14 88 210 211 0 10}{text 38 88 53 4}"
    "{radio 14 114 210 211 1 20}{text 38 114 53 5}{radio 124 114 210 211 0 21}{text 148 114 53 6}"
    "{button 14 164 250 251 0 1 0}{button 176 164 2372 2374 1 0 1}";

const std::u16string kNoticeLines[] = {
    u"Notice",        u"<b>Travellers!</b> The road north is open again. Sign the notice on the next page.",
    u"Your name:",    u"",
    u"Ring the bell", u"Morning",
    u"Evening",
};

std::string narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? char(unit) : '?';
    return out;
}

} // namespace

Message DemoNotice() {
    Message m(0xB0);
    m.U32(kDemoNoticeSerial).U32(kDemoNoticeType).U32(kDemoNoticeX).U32(kDemoNoticeY);
    m.U16(uint16_t(kNoticeLayout.size())).Text(kNoticeLayout, kNoticeLayout.size());
    m.U16(uint16_t(std::size(kNoticeLines)));
    for (const std::u16string& line : kNoticeLines) {
        m.U16(uint16_t(line.size()));
        for (const char16_t unit : line) m.U16(unit);
    }
    return m;
}

std::vector<Message> DemoNoticeReply(ClientMessage& reply) {
    if (reply.U32(3) != kDemoNoticeSerial || reply.U32(7) != kDemoNoticeType) return {};
    const uint32_t button = reply.U32(11);
    const uint32_t switches = reply.U32(15);
    bool bell = false, evening = false;
    size_t at = 19;
    for (uint32_t i = 0; i < switches && i < 16; ++i, at += 4) {
        const uint32_t id = reply.U32(at);
        bell = bell || id == 10;
        evening = evening || id == 21;
    }
    const uint32_t texts = reply.U32(at);
    at += 4;
    std::u16string name;
    for (uint32_t i = 0; i < texts && i < 16; ++i) {
        const uint16_t id = reply.U16(at);
        const uint16_t length = reply.U16(at + 2);
        at += 4;
        std::u16string text;
        for (uint16_t k = 0; k < length; ++k, at += 2) text += char16_t(reply.U16(at));
        if (id == 3) name = text;
    }
    std::string line = "You put the notice away.";
    if (button == 1) {
        line = "The notice is signed by " + (name.empty() ? std::string("no one") : narrow(name)) + ", " +
               (bell ? "with the bell rung, " : "") + "for the " + (evening ? "evening." : "morning.");
    }
    return {AsciiSpeech(0xFFFFFFFF, 0xFFFF, kSystemType, kSystemHue, kFont, "System", line)};
}

} // namespace shard
