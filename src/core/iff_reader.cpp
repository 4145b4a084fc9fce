/*
 * Keeps a read position and a stack of entered blocks over the caller's buffer. Entering a block
 * checks its tag and size, pushes it and moves past its header; the top of the stack then bounds
 * the reads, and leaving pops it and jumps to its end, however much was read. Blocks are left in
 * the reverse of the order they were entered in. The position never passes the current limit, so
 * the unsigned subtractions limit() - current_ cannot wrap.
 */
#include "core/iff_reader.h"

#include "core/report_log.h"

#include <algorithm>

namespace {

constexpr IffTag kForm = iffTag("FORM");
constexpr size_t kHeaderBytes = 8;
constexpr size_t kFormHeaderBytes = 12;

uint32_t bigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint32_t littleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Tags in reports come from the file, so anything unprintable is shown as a dot.
std::string tagText(IffTag tag) {
    std::string text(4, '.');
    for (int i = 0; i < 4; ++i) {
        // The first character sits in the highest byte, so the shifts run 24, 16, 8, 0.
        char c = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c <= 0x7E) text[static_cast<size_t>(i)] = c;
    }
    return text;
}

std::string quotedTag(IffTag tag) {
    return "'" + tagText(tag) + "'";
}

void reportNoData() {
    VHReport::fatal("FILE:%s, Function:Iff::isForm: no current data!", "iff_reader.cpp");
}

} // namespace

Iff::Iff(std::span<const uint8_t> buffer) : data_(buffer) {
    // Besides saving allocations, this gives push a capacity above zero to double.
    stack_.reserve(64);
}

void Iff::setFileName(std::string_view name) {
    fileName_ = name;
}

bool Iff::hasData() const {
    return !data_.empty();
}

size_t Iff::limit() const {
    // Outside every block the whole buffer is the limit.
    if (stack_.empty()) return data_.size();
    const StackEntry& top = stack_.back();
    // The stored size counts from after the tag and size fields: a block at 100 of size 20 ends at
    // 128.
    return top.start + kHeaderBytes + top.size;
}

bool Iff::blockFits(size_t headerBytes, uint32_t size) const {
    // The sum is made in 64 bits, so a size near 0xFFFFFFFF cannot wrap to a small end and pass.
    // The header is tested apart from the body because a FORM's header is 12 bytes while its size
    // counts from byte 8.
    const uint64_t end = limit();
    return current_ + headerBytes <= end && current_ + kHeaderBytes + static_cast<uint64_t>(size) <= end;
}

void Iff::push(StackEntry entry) {
    if (stack_.size() == stack_.capacity()) stack_.reserve(stack_.capacity() * 2);
    stack_.push_back(entry);
}

IffTag Iff::getCurrentTag() const {
    if (limit() - current_ < 4) return 0;
    return bigEndian32(data_.data() + current_);
}

const uint8_t* Iff::getCurrentPos() const {
    return data_.data() + current_;
}

bool Iff::isForm(IffTag tag) {
    if (!hasData()) {
        reportNoData();
        return false;
    }
    // Twelve bytes must be left because the form's own type is read at offset 8.
    if (limit() - current_ < kFormHeaderBytes || getCurrentTag() != kForm) return false;
    // A tag of 0 accepts a FORM of whatever type.
    return tag == 0 || bigEndian32(data_.data() + current_ + 8) == tag;
}

bool Iff::isChunk(IffTag tag) {
    if (!hasData()) {
        reportNoData();
        return false;
    }
    // Tag 0 is refused because getCurrentTag returns 0 when the data runs out, which would
    // otherwise count as a match.
    return tag != 0 && getCurrentTag() == tag;
}

bool Iff::enterForm(IffTag tag) {
    static constexpr std::string_view where = "bool Iff::enterForm (IffTag tag)";
    if (!isForm(tag)) {
        reportError(where, "Cannot enter FORM " + quotedTag(tag), true);
        return false;
    }
    const uint8_t* header = data_.data() + current_;
    const uint32_t size = bigEndian32(header + 4);
    // The size includes the four-byte form type, so a smaller one would put the block's end before
    // the position set below. A size of exactly 4 is an empty FORM.
    if (size < 4 || !blockFits(kFormHeaderBytes, size)) {
        reportError(where, "Cannot enter FORM " + quotedTag(tag) + ". Block does not fit inside its parent.",
                    true);
        return false;
    }
    // The form type is stored rather than "FORM", so the path in a report tells nested forms
    // apart.
    push({current_, size, bigEndian32(header + 8)});
    current_ += kFormHeaderBytes;
    return true;
}

bool Iff::enterChunk(IffTag tag) {
    static constexpr std::string_view where = "bool Iff::enterChunk (IffTag tag)";
    if (!isChunk(tag)) {
        reportError(where, "Cannot enter CHUNK " + quotedTag(tag), true);
        return false;
    }
    // isChunk has only made sure of the four tag bytes. With fewer than eight left the size is not
    // read, and blockFits then refuses the block for its header alone.
    const uint32_t size = limit() - current_ >= kHeaderBytes ? bigEndian32(data_.data() + current_ + 4) : 0;
    if (!blockFits(kHeaderBytes, size)) {
        reportError(where, "Cannot enter CHUNK " + quotedTag(tag) + ". Block does not fit inside its parent.",
                    true);
        return false;
    }
    push({current_, size, tag});
    current_ += kHeaderBytes;
    return true;
}

bool Iff::exitForm(IffTag tag) {
    if (stack_.empty()) {
        reportError("bool Iff::exitForm (IffTag tag)",
                    tag ? "depth <= 0. Cannot exit FORM " + quotedTag(tag) : "depth <= 0. Cannot exit FORM",
                    true);
        return false;
    }
    const StackEntry top = stack_.back();
    stack_.pop_back();
    // The jump goes to the end of the form even when nothing in it was read, which is how a caller
    // skips one. The tag argument serves the report only.
    current_ = top.start + kHeaderBytes + top.size;
    return true;
}

bool Iff::exitChunk(IffTag tag, bool check) {
    static constexpr std::string_view where = "bool Iff::exitChunk (IffTag tag)";
    if (stack_.empty()) {
        reportError(where,
                    tag ? "depth <= 0. Cannot exit CHUNK " + quotedTag(tag) : "depth <= 0. Cannot exit CHUNK",
                    true);
        return false;
    }
    // This has to come before the pop, while charsLeft still measures this chunk.
    if (check && charsLeft() != 0) reportError(where, "extra data in CHUNK", true);
    const StackEntry top = stack_.back();
    stack_.pop_back();
    // A pad byte that the parent does not hold is taken as missing rather than read past the parent.
    current_ = std::min<size_t>(top.start + kHeaderBytes + top.size + (top.size & 1), limit());
    return true;
}

bool Iff::atEndOfBlock() const {
    // False outside every block, even at the end of the buffer.
    return !stack_.empty() && current_ == limit();
}

uint32_t Iff::charsLeft() {
    if (stack_.empty()) {
        reportError("unsigned int Iff::charsLeft (void)", "depth <= 0", true);
        return 0;
    }
    return static_cast<uint32_t>(limit() - current_);
}

bool Iff::readString(std::string& destination) {
    const uint8_t* begin = data_.data() + current_;
    const uint8_t* end = data_.data() + limit();
    // Outside a block the search is skipped and treated as not found. On failure neither the
    // destination nor the position changes.
    const uint8_t* zero = stack_.empty() ? end : std::find(begin, end, uint8_t{0});
    if (zero == end) {
        reportError("void Iff::readString", "At end of CHUNK. Not enough data ?", true);
        return false;
    }
    destination.assign(reinterpret_cast<const char*>(begin), static_cast<size_t>(zero - begin));
    current_ += static_cast<size_t>(zero - begin) + 1;
    return true;
}

int32_t Iff::readInt32(bool bigEndian) {
    // A failed read returns 0 and leaves the position alone, so the result cannot be told from a
    // stored 0.
    if (stack_.empty() || limit() - current_ < 4) {
        reportError("int Iff::readInt32", "At end of CHUNK. Not enough data ?", true);
        return 0;
    }
    const uint8_t* p = data_.data() + current_;
    current_ += 4;
    return static_cast<int32_t>(bigEndian ? bigEndian32(p) : littleEndian32(p));
}

void Iff::reportError(std::string_view where, std::string_view message, bool fatal) const {
    std::string text = "File:" + fileName_ + ", Path:";
    // Builds the chain of open blocks from the outermost in, such as "/DATA/LANG".
    for (const StackEntry& entry : stack_) text += "/" + tagText(entry.tag);
    text += ": ";
    text += where;
    text += " Tag at current position = " + quotedTag(getCurrentTag()) + ".";
    const std::string tail(message);
    if (fatal)
        VHReport::fatal("%s %s", text.c_str(), tail.c_str());
    else
        VHReport::warning("%s %s", text.c_str(), tail.c_str());
}
