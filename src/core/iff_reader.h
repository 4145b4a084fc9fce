// Walks a nested-block file (FORMs holding CHUNKs) that has been read whole into memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Four ASCII characters, the first in the highest byte.
using IffTag = uint32_t;

constexpr IffTag iffTag(const char (&name)[5]) {
    return (static_cast<IffTag>(static_cast<uint8_t>(name[0])) << 24) |
           (static_cast<IffTag>(static_cast<uint8_t>(name[1])) << 16) |
           (static_cast<IffTag>(static_cast<uint8_t>(name[2])) << 8) |
           static_cast<IffTag>(static_cast<uint8_t>(name[3]));
}

// Every block is checked to end inside its parent (the buffer at the top level), and no read leaves
// the innermost block, so a malformed file gets a fatal report instead of a read outside the buffer.
class Iff {
public:
    // The buffer is not owned; the caller keeps it alive while the reader is used.
    explicit Iff(std::span<const uint8_t> buffer);
    Iff(const Iff&) = delete;
    Iff& operator=(const Iff&) = delete;

    void setFileName(std::string_view name);

    // 0 when fewer than four bytes are left in the innermost block.
    IffTag getCurrentTag() const;
    const uint8_t* getCurrentPos() const;

    bool isForm(IffTag tag);
    bool isChunk(IffTag tag);
    bool enterForm(IffTag tag);
    bool enterChunk(IffTag tag);
    bool exitForm(IffTag tag);
    bool exitChunk(IffTag tag, bool check);

    bool atEndOfBlock() const;
    uint32_t charsLeft();

    // The terminator must lie inside the innermost block; it is not stored.
    bool readString(std::string& destination);
    int32_t readInt32(bool bigEndian);

    void reportError(std::string_view where, std::string_view message, bool fatal) const;

private:
    struct StackEntry {
        size_t start = 0;
        uint32_t size = 0;
        IffTag tag = 0;
    };

    bool hasData() const;
    // One past the last byte a read at the current depth may touch.
    size_t limit() const;
    bool blockFits(size_t headerBytes, uint32_t size) const;
    void push(StackEntry entry);

    std::string fileName_;
    std::span<const uint8_t> data_;
    size_t current_ = 0;
    std::vector<StackEntry> stack_;
};
