// The demo shard's bulletin board and its answers.
#include "shard/demo_boards.h"

#include <algorithm>

namespace shard {

namespace {

// Sub-commands of 0x71: 0 to 2 are sent to the client, 3 to 5 are read from it at offset 3.
constexpr uint8_t kOpen = 0, kSummary = 1, kBody = 2, kAskBody = 3, kAskSummary = 4, kPost = 5;

// A text behind its length byte, which counts the terminator.
Message& counted(Message& m, const std::string& text) {
    // The cut at 254 keeps the length with its terminator within one byte: 254 + 1 = 255, while
    // one character more would wrap to 0.
    const std::string cut = text.substr(0, 254);
    m.U8(static_cast<uint8_t>(cut.size() + 1));
    m.Bytes(std::span(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
    return m.U8(0);
}

// The pointer leads into the board's vector, so it holds only until a message is added; the two
// requests that use it answer at once and add nothing.
const DemoBoardMessage* find(const DemoBoard& board, uint32_t serial) {
    const auto it = std::find_if(board.messages.begin(), board.messages.end(),
                                 [serial](const DemoBoardMessage& m) { return m.serial == serial; });
    return it != board.messages.end() ? &*it : nullptr;
}

Message summary(const DemoBoardMessage& posted) {
    Message m(0x71);
    m.U8(kSummary).U32(kDemoBoard).U32(posted.serial).U32(posted.parent);
    counted(m, posted.poster);
    counted(m, posted.subject);
    counted(m, posted.time);
    return m;
}

Message body(const DemoBoardMessage& posted) {
    Message m(0x71);
    m.U8(kBody).U32(kDemoBoard).U32(posted.serial);
    counted(m, posted.poster);
    counted(m, posted.subject);
    counted(m, posted.time);
    // The poster's looks: a body and a hue, and no items.
    m.U16(400).U16(0).U8(0);
    // The line count is a single byte, which a post's lines fit because their own count arrives in
    // one byte too.
    m.U8(static_cast<uint8_t>(posted.lines.size()));
    for (const std::string& line : posted.lines) counted(m, line);
    return m;
}

ContainedItemData contained(const DemoBoardMessage& posted, uint16_t at) {
    return {posted.serial, kDemoBoardMessageGraphic, 0, 1, at, at, kDemoBoard, 0};
}

// A counted text of the client's post; empty when it runs past the message.
std::string readCounted(std::span<const uint8_t> bytes, size_t& at) {
    if (at >= bytes.size()) return {};
    const size_t length = bytes[at++];
    // An overrun leaves at one past the size, a value no complete text can give, so the caller can
    // tell failure from an empty text. With 20 bytes, at 15 and a length of 10, at becomes 21.
    if (at + length > bytes.size()) {
        at = bytes.size() + 1;
        return {};
    }
    std::string text(bytes.begin() + static_cast<ptrdiff_t>(at),
                     bytes.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
    // The length takes in the terminator, so "Hello" comes as 6 bytes; its zero is cut off here
    // with whatever follows it.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

} // namespace

WorldItemData DemoBoardItem() {
    return {kDemoBoard, kDemoBoardGraphic, 0, 1, kDemoBoardX, kDemoBoardY, 0, 0, 0, 0};
}

std::vector<Message> DemoOpenBoard(const DemoBoard& board) {
    Message open(0x71);
    open.U8(kOpen).U32(kDemoBoard);
    const std::string name = "Village Board";
    // Unlike the texts written by counted(), the board's name has no length byte and ends at its
    // zero alone.
    open.Bytes(std::span(reinterpret_cast<const uint8_t*>(name.data()), name.size())).U8(0);
    std::vector<ContainedItemData> items;
    for (size_t i = 0; i < board.messages.size(); ++i)
        items.push_back(contained(board.messages[i], static_cast<uint16_t>(10 + i)));
    return {open, ContainerContents(items)};
}

std::vector<Message> DemoBoardRequest(DemoBoard& board, ClientMessage& m) {
    const std::span<const uint8_t> bytes = m.Bytes();
    const uint8_t sub = m.U8(3);
    if (sub == kAskBody || sub == kAskSummary) {
        // Offset 8 lies behind the id, two length bytes, the sub-command and a four-byte serial. A
        // serial the board does not hold gets no answer.
        const DemoBoardMessage* posted = find(board, m.U32(8));
        if (posted == nullptr) return {};
        return {sub == kAskBody ? body(*posted) : summary(*posted)};
    }
    if (sub != kPost) return {};
    DemoBoardMessage posted;
    // The serial is taken before the texts are read, so a post dropped below still uses one up.
    posted.serial = board.nextSerial++;
    posted.parent = m.U32(8);
    posted.poster = kDemoCharacter;
    posted.time = "Day 6";
    size_t at = 12;
    posted.subject = readCounted(bytes, at);
    // After a subject that overran, at is already past the size, so count is 0 and the check
    // behind the loop drops the post.
    const size_t count = at < bytes.size() ? bytes[at++] : 0;
    for (size_t i = 0; i < count && at <= bytes.size(); ++i) posted.lines.push_back(readCounted(bytes, at));
    // The board is changed only after the whole post has been read; one overrunning text discards
    // all of it.
    if (at > bytes.size()) return {};
    board.messages.push_back(posted);
    return {AddToContainer(contained(posted, static_cast<uint16_t>(10 + board.messages.size())))};
}

} // namespace shard
