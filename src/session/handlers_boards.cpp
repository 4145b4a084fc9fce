// The bulletin board message (0x71): the board's window opens (0), a message's summary joins its
// list (1), and a message's text arrives in a message window (2). Every text is UTF-8, read through
// its length byte; a length of 0 is an empty text.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/handlers_text.h"
#include "windows/windows_bb_gump.h"
#include "windows/windows_book_gump.h"
#include "world/world_items.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t kBoardNameUnits = 31, kPosterUnits = 29, kSubjectUnits = 79, kTimeUnits = 79;

// A text behind its length byte; the length counts a terminator the text may carry.
std::u16string readCounted(ByteReader& fields, size_t maxUnits) {
    const uint8_t length = fields.ReadU8();
    // The field is read at its full length and the limit applies only to the decoded text, so a
    // long text does not shift the fields after it.
    return BookTextFromUtf8(ReadTextField(fields, length), maxUnits);
}

// A zero-terminated text running at most to the message's end.
std::string readTerminated(ByteReader& fields) {
    // A position past the end would make subspan undefined, hence the min.
    const std::span<const uint8_t> rest =
        fields.Bytes().subspan(std::min(fields.Position(), fields.Bytes().size()));
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    std::string text(rest.begin(), end);
    // Steps over the terminator too when there is one: "News" takes 5 bytes with its zero, 4 when
    // the message ends first.
    fields.Skip(text.size() + (end != rest.end() ? 1 : 0));
    return text;
}

CContainerObj* boardObject(uint32_t serial) {
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    // The container test must come before the cast. An unknown serial and an object of another
    // kind both give null.
    return object != nullptr && object->IsContainer() ? static_cast<CContainerObj*>(object) : nullptr;
}

void openBoard(ByteReader& fields, std::span<const uint8_t> message) {
    const uint32_t serial = fields.ReadU32BE();
    const std::string name = readTerminated(fields);
    // One check after the last read covers them all, so no value is acted on before it.
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBulletinBoard");
    CContainerObj* const board = boardObject(serial);
    if (board == nullptr) {
        VHReport::warning("PacketManager::HandleBulletinBoard: board 0x%08X is not known.\n", serial);
        return;
    }
    // A board has one window at most: a repeated message raises the open one and leaves its name
    // as it was.
    if (CBBGump* open = CBBGump::FindForBoard(board)) {
        open->BringToFront(0);
        open->ClampToScreen();
        return;
    }
    CGumpManager::AddGump(new CBBGump(board, BookTextFromUtf8(name, kBoardNameUnits)), nullptr, 0);
}

void addSummary(ByteReader& fields, std::span<const uint8_t> message) {
    const uint32_t serial = fields.ReadU32BE();
    const uint32_t messageSerial = fields.ReadU32BE();
    const uint32_t parentSerial = fields.ReadU32BE();
    const std::u16string poster = readCounted(fields, kPosterUnits);
    const std::u16string subject = readCounted(fields, kSubjectUnits);
    // This byte is passed over, since the time's end is found by its terminator or the message's
    // end.
    fields.ReadU8();
    const std::u16string time = BookTextFromUtf8(readTerminated(fields), kTimeUnits);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBulletinBoard");
    CContainerObj* const board = boardObject(serial);
    CBBGump* const window = board != nullptr ? CBBGump::FindForBoard(board) : nullptr;
    CDynamicItem* const posted = CObjectManager::FindObject(messageSerial);
    // A summary counts only while the board's window is open and the posted message is a known
    // object; otherwise it is dropped without a warning.
    if (window == nullptr || posted == nullptr) return;
    window->AddMessage(posted, parentSerial, poster, subject, time);
}

void showBody(ByteReader& fields, std::span<const uint8_t> message) {
    const uint32_t serial = fields.ReadU32BE();
    const uint32_t messageSerial = fields.ReadU32BE();
    const std::u16string poster = readCounted(fields, kPosterUnits);
    const std::u16string subject = readCounted(fields, kSubjectUnits);
    const std::u16string time = readCounted(fields, kTimeUnits);
    // The poster's looks: two values and a counted list of pairs, not shown.
    fields.Skip(4);
    // Each pair takes 4 bytes, so a count of 3 skips 12. The line count behind them is found only
    // if this is exact.
    fields.Skip(static_cast<size_t>(fields.ReadU8()) * 4);
    const uint8_t lineCount = fields.ReadU8();
    std::vector<std::u16string> lines;
    // Ends at the first failed read, so a large count in a short message does not keep it looping.
    for (uint32_t i = 0; i < lineCount && fields.Ok(); ++i) {
        // Lines beyond kBBMaxBodyLines are still read, so the check below covers the whole
        // message, but they are not kept.
        std::u16string line = readCounted(fields, kBBLineUnits);
        if (lines.size() < kBBMaxBodyLines) lines.push_back(std::move(line));
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBulletinBoard");
    // The thread is copied out before the request is cleared. A short message leaves the request
    // standing, while one about an unknown object uses it up.
    const uint32_t thread = BBRequest().threadSerial;
    BBRequest() = {};
    if (CObjectManager::FindObject(messageSerial) == nullptr) return;
    // Created only after the last early return, so none of them can leave a window behind.
    auto* window = new CBBMsgGump(serial, messageSerial, thread, poster, subject, time, false);
    for (const std::u16string& line : lines) window->AddBodyLine(line);
    // Drawn once, after all lines are in.
    window->RedrawBody();
    CGumpManager::AddGump(window, nullptr, 0);
}

} // namespace

void PacketManager::HandleBulletinBoard(std::span<const uint8_t> message) {
    // The reader goes on by reference, already past the sub-command, while the whole message is
    // passed along just for the short-message report.
    ByteReader fields = Packet::Fields(message);
    const uint8_t sub = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBulletinBoard");
    switch (sub) {
    case 0:
        return openBoard(fields, message);
    case 1:
        return addSummary(fields, message);
    case 2:
        return showBody(fields, message);
    default:
        VHReport::warning("PacketManager::HandleBulletinBoard: sub-command %u is not known.\n", sub);
    }
}
