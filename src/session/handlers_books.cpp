// The book messages (0x93, 0xD4, 0x66): the header opens the book's window or renames the open one;
// pages go into the open window, page by page, each checked against the pages the window holds.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/handlers_text.h"
#include "windows/windows_book_gump.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A zero-terminated text; one running to the message's end fails the reader.
std::string readTerminated(ByteReader& fields) {
    // The position is clamped because a subspan starting past the end is undefined; a used-up
    // reader gets an empty rest and fails below.
    const std::span<const uint8_t> rest =
        fields.Bytes().subspan(std::min(fields.Position(), fields.Bytes().size()));
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    if (end == rest.end()) {
        // Skipping one byte more than remain makes Ok() false: with 5 bytes left and no zero it
        // skips 6.
        fields.Skip(rest.size() + 1);
        return {};
    }
    std::string text(rest.begin(), end);
    // The extra one steps over the zero, so "abc" moves the reader by 4.
    fields.Skip(text.size() + 1);
    return text;
}

// Shared by both header messages, which differ here only in kind. A serial with no object is
// dropped; an open window takes just the title and author, and the other header values are
// ignored.
void openOrRename(uint32_t serial, uint8_t allPages, uint8_t editable, uint16_t pageCount,
                  const std::string& title, const std::string& author, uint8_t kind) {
    CDynamicItem* book = CObjectManager::FindObject(serial);
    if (book == nullptr) return;
    if (CBookGump* open = CBookGump::FindForBook(book)) return open->ReplaceHeader(title, author);
    CGumpManager::AddGump(new CBookGump(0, 0, 510, book, title, author, pageCount, allPages, editable, kind),
                          nullptr, 1);
}

} // namespace

// The title and author sit in fixed fields, which gives the catalogue's 99 bytes: 1 for the id, 8
// for the numbers, 60 and 30 for the texts.
void PacketManager::HandleBookHeader(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint8_t allPages = fields.ReadU8();
    const uint8_t editable = fields.ReadU8();
    const uint16_t pageCount = fields.ReadU16BE();
    const std::string title = ReadTextField(fields, 60);
    const std::string author = ReadTextField(fields, 30);
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBookHeader");

    openOrRename(serial, allPages, editable, pageCount, title, author, 1);
}

void PacketManager::HandleBookHeaderNew(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint8_t allPages = fields.ReadU8();
    const uint8_t editable = fields.ReadU8();
    const uint16_t pageCount = fields.ReadU16BE();
    // Each text follows its own length word, so title and author must stay separate statements in
    // this order.
    const std::string title = ReadTextField(fields, fields.ReadU16BE());
    const std::string author = ReadTextField(fields, fields.ReadU16BE());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBookHeaderNew");

    openOrRename(serial, allPages, editable, pageCount, title, author, 2);
}

namespace {

// Holds a page as read until the whole message has proved complete.
struct ReceivedPage {
    uint16_t number = 0;
    std::vector<std::string> lines;
};

} // namespace

// Works in two passes, reading everything first and touching the window after, so a message cut
// short changes no page.
void PacketManager::HandleBookPages(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t count = fields.ReadU16BE();
    std::vector<ReceivedPage> received;
    // The count comes from the message, so the Ok() test ends the loop once the bytes run out.
    for (uint32_t i = 0; i < count && fields.Ok(); ++i) {
        ReceivedPage page;
        page.number = fields.ReadU16BE();
        const uint16_t lines = fields.ReadU16BE();
        // Surplus lines must still be read, because the next page's number starts right after
        // them.
        for (uint32_t k = 0; k < lines && fields.Ok(); ++k) {
            std::string line = readTerminated(fields);
            // Lines past the twentieth are read past and not kept.
            if (k < static_cast<uint32_t>(kBookPageLines)) page.lines.push_back(std::move(line));
        }
        // A page broken off midway lands here too; the check after the loop discards it with the
        // rest.
        received.push_back(std::move(page));
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleBookPages");

    CDynamicItem* book = CObjectManager::FindObject(serial);
    CBookGump* window = book != nullptr ? CBookGump::FindForBook(book) : nullptr;
    if (window == nullptr) return;
    for (const ReceivedPage& page : received) {
        std::vector<std::u16string> lines;
        for (const std::string& line : page.lines) lines.push_back(BookTextFromUtf8(line, kBookLineUnits));
        // A refused page is only reported, and the pages after it are still delivered.
        if (!window->ReceivePage(page.number, std::move(lines)))
            VHReport::warning("PacketManager::HandleBookPages: page %u is not held by the book's window",
                              static_cast<unsigned>(page.number));
    }
}
