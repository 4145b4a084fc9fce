// The demo shard's book and its answers.
#include "shard/demo_books.h"

namespace shard {

namespace {

constexpr uint16_t kRequest = 0xFFFF;

Message& terminated(Message& m, const std::string& text) {
    m.Bytes(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return m.U8(0);
}

// The count is written as given while the loop stops at the book's end, so callers must pass a
// range inside the book for the two to agree. Pages are numbered from 1 on the wire: index 0 goes
// out as page 1.
Message pagesMessage(const DemoBook& book, size_t first, size_t count) {
    Message m(0x66);
    m.U32(kDemoBook).U16(static_cast<uint16_t>(count));
    for (size_t p = first; p < first + count && p < book.pages.size(); ++p) {
        m.U16(static_cast<uint16_t>(p + 1)).U16(static_cast<uint16_t>(book.pages[p].size()));
        for (const std::string& line : book.pages[p]) terminated(m, line);
    }
    return m;
}

// A zero-terminated text from at; at passes its terminator, or the end.
std::string readTerminated(std::span<const uint8_t> bytes, size_t& at) {
    std::string text;
    while (at < bytes.size() && bytes[at] != 0) text += char(bytes[at++]);
    // This steps past the end when no zero was found, so callers must test at before they read
    // again.
    ++at;
    return text;
}

} // namespace

WorldItemData DemoBookItem() {
    return {kDemoBook, kDemoBookGraphic, 0, 1, kDemoBookX, kDemoBookY, 0, 0, 0, 0};
}

std::vector<Message> DemoOpenBook(const DemoBook& book) {
    Message header(0x93);
    header.U32(kDemoBook).U8(1).U8(1).U16(static_cast<uint16_t>(book.pages.size()));
    header.Text(book.title, 60).Text(book.author, 30);
    return {header, pagesMessage(book, 0, book.pages.size())};
}

std::vector<Message> DemoBookChange(DemoBook& book, ClientMessage& m) {
    const std::span<const uint8_t> bytes = m.Bytes();
    // The serial follows the id directly in 0x93, but sits behind two length bytes in 0x66.
    if (m.U32(m.Id() == 0x93 ? 1 : 3) != kDemoBook) return {};
    if (m.Id() == 0x93) {
        // The fields mirror the header sent on opening: id, serial, two bytes and the page count
        // make 9, and the 60-byte title puts the author at 69.
        book.title = m.Text(9, 60);
        book.author = m.Text(69, 30);
        return {};
    }
    const uint16_t page = m.U16(9);
    const uint16_t lines = m.U16(11);
    // Page 0 would make page - 1 a wrong index, and a page beyond the last is ignored, so the book
    // never grows.
    if (page < 1 || page > book.pages.size()) return {};
    // This must come before the lines are read, or the request's 0xFFFF would pass for a line
    // count and the page would be overwritten.
    if (lines == kRequest) return {pagesMessage(book, page - 1, 1)};
    std::vector<std::string> kept;
    size_t at = 13;
    for (uint16_t i = 0; i < lines && at < bytes.size(); ++i) kept.push_back(readTerminated(bytes, at));
    book.pages[page - 1] = kept;
    return {};
}

} // namespace shard
