// The answers of the server's windows: books, boards, shops, trade, menus, pickers, tips, maps and
// the target cursor.
#include "net/packet_send.h"

#include <algorithm>

namespace {

constexpr uint32_t kBookTitleWidth = 60;
constexpr uint32_t kBookAuthorWidth = 30;
// Each book message carries a single page, so its page count is constant.
constexpr uint16_t kOnePage = 1;
// Stands in the line count field to mark a request for a page instead of the page's content.
constexpr uint16_t kNoLines = 0xFFFF;
// Subtracted from a pin's position before it is sent; see SendMapPinEdit.
constexpr int32_t kPinOffsetX = 24;
constexpr int32_t kPinOffsetY = 31;
// The number of lines in a post is sent in one byte.
constexpr size_t kMaxBoardLines = 0xFF;

// The low byte of every unit, as the 8-bit fields carry UTF-16 text.
std::string narrowed(std::u16string_view text, size_t maxUnits) {
    std::string out;
    const size_t n = std::min(text.size(), maxUnits);
    out.reserve(n);
    // Each unit gives one byte, so a limit in units is also a limit in bytes. Units up to 0xFF
    // keep their value, while 0x0416 becomes 0x16.
    for (size_t i = 0; i < n; ++i) out += static_cast<char>(static_cast<uint8_t>(text[i]));
    return out;
}

void writeTerminated(MessageBuffer& buffer, std::string_view text) {
    Packet::WriteBytes(buffer, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    Packet::WriteByte(buffer, 0);
}

// A length word that counts the terminator, then the text and its terminator.
void writeCountedText(MessageBuffer& buffer, std::string_view text) {
    Packet::WriteShort(buffer, static_cast<uint16_t>(std::min<size_t>(text.size() + 1, kMaxMessageLength)));
    writeTerminated(buffer, text);
}

// A length byte that counts the terminator: the text is cut so that the count fits.
void writeBoardText(MessageBuffer& buffer, std::u16string_view text) {
    // The cut comes before the count, so the length byte describes the text that is really
    // written: "Hi" goes out as 03, the two letters and a zero.
    const std::string t = narrowed(text, PacketManager::kBoardTextUnits);
    Packet::WriteByte(buffer, static_cast<uint8_t>(t.size() + 1));
    writeTerminated(buffer, t);
}

// Shared by the request and the page itself, which have the same id; only the lines field tells
// them apart. It leaves the message open for the line texts.
void writeBookPageHead(MessageBuffer& buffer, uint32_t book, uint16_t page, uint16_t lines) {
    Packet::Begin(buffer, 0x66);
    Packet::WriteLong(buffer, book);
    Packet::WriteShort(buffer, kOnePage);
    Packet::WriteShort(buffer, page);
    Packet::WriteShort(buffer, lines);
}

} // namespace

namespace PacketManager {

void SendBookPageRequest(MessageBuffer& buffer, uint32_t book, uint16_t page) {
    writeBookPageHead(buffer, book, page, kNoLines);
}

void SendBookPage(MessageBuffer& buffer, uint32_t book, uint16_t page,
                  std::span<const std::u16string> lines) {
    // 0xFFFF lines would read as a request.
    const size_t count = std::min<size_t>(lines.size(), kNoLines - 1);
    // The head and the loop use the same clamped count, so the number announced matches the lines
    // that follow. An empty span announces zero lines and ends the message here.
    writeBookPageHead(buffer, book, page, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        std::string line = narrowed(lines[i], kBookLineUnits);
        // A second limit, in bytes, on top of the one in units. It shortens the line only where
        // kBookLineBytes is the smaller of the two.
        if (line.size() > kBookLineBytes) line.resize(kBookLineBytes);
        // Lines carry no length of their own, so the terminator is what separates them; an empty
        // line is still one zero byte.
        writeTerminated(buffer, line);
    }
}

void SendBookHeader(MessageBuffer& buffer, uint32_t book, std::u16string_view title,
                    std::u16string_view author) {
    Packet::Begin(buffer, 0x93);
    Packet::WriteLong(buffer, book);
    Packet::WriteByte(buffer, 0);
    Packet::WriteByte(buffer, 0);
    Packet::WriteShort(buffer, 0);
    // The width is used twice: it bounds the conversion, then sets the size of the field.
    Packet::WriteText(buffer, narrowed(title, kBookTitleWidth), kBookTitleWidth);
    Packet::WriteText(buffer, narrowed(author, kBookAuthorWidth), kBookAuthorWidth);
}

void SendBookHeaderNew(MessageBuffer& buffer, uint32_t book, std::u16string_view title,
                       std::u16string_view author) {
    Packet::Begin(buffer, 0xD4);
    Packet::WriteLong(buffer, book);
    Packet::WriteByte(buffer, 0);
    Packet::WriteByte(buffer, 0);
    Packet::WriteShort(buffer, 0);
    // Passing the text's own length as the limit turns off the cut in narrowed. The title and the
    // author each carry a length here, in place of the fixed widths SendBookHeader uses.
    writeCountedText(buffer, narrowed(title, title.size()));
    writeCountedText(buffer, narrowed(author, author.size()));
}

void SendBulletinRequest(MessageBuffer& buffer, uint8_t subCommand, uint32_t board, uint32_t message) {
    Packet::Begin(buffer, 0x71);
    Packet::WriteByte(buffer, subCommand);
    Packet::WriteLong(buffer, board);
    Packet::WriteLong(buffer, message);
}

void SendBulletinPost(MessageBuffer& buffer, uint8_t subCommand, uint32_t board, uint32_t answered,
                      std::u16string_view subject, std::span<const std::u16string> lines) {
    Packet::Begin(buffer, 0x71);
    Packet::WriteByte(buffer, subCommand);
    Packet::WriteLong(buffer, board);
    // Takes the position that the message serial has in SendBulletinRequest, which uses the same
    // id.
    Packet::WriteLong(buffer, answered);
    writeBoardText(buffer, subject);
    // Lines past the 255th are left out, and the loop below stops at the same number the count
    // byte gives.
    const size_t count = std::min(lines.size(), kMaxBoardLines);
    Packet::WriteByte(buffer, static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) writeBoardText(buffer, lines[i]);
}

void SendBuyItems(MessageBuffer& buffer, uint32_t vendor, uint8_t flag, std::span<const BuyEntry> items) {
    Packet::Begin(buffer, 0x3B);
    Packet::WriteLong(buffer, vendor);
    Packet::WriteByte(buffer, flag);
    // No entry count is written. Each entry takes 1 + 4 + 2 = 7 bytes, so three items add 21 bytes
    // behind the flag.
    for (const BuyEntry& item : items) {
        Packet::WriteByte(buffer, item.layer);
        Packet::WriteLong(buffer, item.serial);
        Packet::WriteShort(buffer, item.amount);
    }
}

void SendSellItems(MessageBuffer& buffer, uint32_t vendor, std::span<const SellEntry> items) {
    Packet::Begin(buffer, 0x9F);
    Packet::WriteLong(buffer, vendor);
    // Unlike the buy message, this one states its number of entries, and an entry has no layer,
    // which makes it six bytes long.
    Packet::WriteShort(buffer, static_cast<uint16_t>(items.size()));
    for (const SellEntry& item : items) {
        Packet::WriteLong(buffer, item.serial);
        Packet::WriteShort(buffer, item.amount);
    }
}

// The three values and the closing zero are written for every action, so the layout does not
// depend on it and the caller must pass something for a value the action does not use.
void SendSecureTrade(MessageBuffer& buffer, uint8_t action, uint32_t first, uint32_t second, uint32_t third) {
    Packet::Begin(buffer, 0x6F);
    Packet::WriteByte(buffer, action);
    Packet::WriteLong(buffer, first);
    Packet::WriteLong(buffer, second);
    Packet::WriteLong(buffer, third);
    Packet::WriteByte(buffer, 0);
}

void SendItemMenuResponse(MessageBuffer& buffer, uint32_t serial, uint16_t menuId, uint16_t index,
                          uint16_t graphic, uint16_t hue) {
    Packet::Begin(buffer, 0x7D);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, menuId);
    Packet::WriteShort(buffer, index);
    Packet::WriteShort(buffer, graphic);
    Packet::WriteShort(buffer, hue);
}

void SendHuePickerResponse(MessageBuffer& buffer, uint32_t serial, uint16_t itemId, uint16_t hue) {
    Packet::Begin(buffer, 0x95);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, itemId);
    Packet::WriteShort(buffer, hue);
}

void SendMapPinEdit(MessageBuffer& buffer, uint32_t map, uint8_t action, uint8_t pin, int32_t x, int32_t y) {
    Packet::Begin(buffer, 0x56);
    Packet::WriteLong(buffer, map);
    Packet::WriteByte(buffer, action);
    Packet::WriteByte(buffer, pin);
    // Turns the caller's position into one relative to the offsets: (124, 131) is sent as (100,
    // 100). A position left of or above them becomes negative and is sent in two's complement, so
    // x = 20 gives 0xFFFC.
    Packet::WriteShort(buffer, static_cast<uint16_t>(x - kPinOffsetX));
    Packet::WriteShort(buffer, static_cast<uint16_t>(y - kPinOffsetY));
}

void SendTipRequest(MessageBuffer& buffer, uint16_t tip, uint8_t flag) {
    Packet::Begin(buffer, 0xA7);
    Packet::WriteShort(buffer, tip);
    Packet::WriteByte(buffer, flag);
}

void SendProfileRequest(MessageBuffer& buffer, uint32_t serial) {
    Packet::Begin(buffer, 0xB8);
    // Zero marks a request; SendProfileUpdate writes 1 in this place under the same id.
    Packet::WriteByte(buffer, 0);
    Packet::WriteLong(buffer, serial);
}

void SendProfileUpdate(MessageBuffer& buffer, uint32_t serial, std::u16string_view text) {
    Packet::Begin(buffer, 0xB8);
    Packet::WriteByte(buffer, 1);
    Packet::WriteLong(buffer, serial);
    Packet::WriteShort(buffer, 1);
    // The count is in UTF-16 units, not bytes, and no terminator follows the text: "Hi" gives 2
    // and then four bytes.
    Packet::WriteShort(buffer, static_cast<uint16_t>(text.size()));
    for (const char16_t unit : text) Packet::WriteShort(buffer, static_cast<uint16_t>(unit));
}

void SendMessengerTarget(MessageBuffer& buffer, uint32_t serial) {
    Packet::Begin(buffer, 0xBB);
    // The message has two serial fields, and both get the same value.
    Packet::WriteLong(buffer, serial);
    Packet::WriteLong(buffer, serial);
}

// All fields are written whatever the answer's type, so the caller must fill in the whole
// structure, including the parts a given type does not use.
void SendTargetResponse(MessageBuffer& buffer, const TargetAnswer& answer) {
    Packet::Begin(buffer, 0x6C);
    Packet::WriteByte(buffer, answer.type);
    Packet::WriteLong(buffer, answer.cursorId);
    Packet::WriteByte(buffer, answer.cursorFlags);
    Packet::WriteLong(buffer, answer.serial);
    Packet::WriteShort(buffer, answer.x);
    Packet::WriteShort(buffer, answer.y);
    // z takes two bytes here, while SendDropItem sends it in one.
    Packet::WriteShort(buffer, answer.z);
    Packet::WriteShort(buffer, answer.graphic);
}

} // namespace PacketManager
