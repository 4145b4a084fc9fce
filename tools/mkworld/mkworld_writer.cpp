/*
 * Writes files into one folder and remembers the first thing that went wrong. Every write ends in
 * check, which records a failure only while no error is held, so later ones cannot hide the first.
 * A failure does not stop later writes; callers may ignore the results and ask for the error at
 * the end.
 */
#include "mkworld.h"

#include "fixtures/le_writer.h"

#include <fstream>

namespace mkworld {

bool WorldWriter::check(bool written, std::string_view name) {
    if (!written && error_.empty()) error_ = "cannot write " + (folder_ / std::string(name)).string();
    return written;
}

void WorldWriter::fail(std::string problem) {
    if (error_.empty()) error_ = std::move(problem);
}

bool WorldWriter::write(std::string_view name, std::span<const uint8_t> bytes) {
    return check(fixtures::writeBytes(folder_ / std::string(name), bytes), name);
}

bool WorldWriter::write(std::string_view name, std::string_view text) {
    return write(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool WorldWriter::writeSparse(std::string_view name, uint64_t length, std::span<const Piece> pieces) {
    // A piece past the end is this tool's own mistake: no file rather than a short one.
    for (const Piece& piece : pieces) {
        if (piece.offset + piece.bytes.size() > length) return check(false, name);
    }
    const std::filesystem::path path = folder_ / std::string(name);
    bool written = false;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const Piece& piece : pieces) {
            file.seekp(static_cast<std::streamoff>(piece.offset));
            file.write(reinterpret_cast<const char*>(piece.bytes.data()),
                       static_cast<std::streamsize>(piece.bytes.size()));
        }
        // Buffered bytes may fail only when they reach the disk, so the flush comes before the
        // stream's state is read.
        file.flush();
        written = static_cast<bool>(file);
    }
    std::error_code ec;
    // Stretches the file beyond its last piece with zeros: one piece of 100 bytes at 0 and a
    // length of 1000 leave 900 zeros.
    if (written) std::filesystem::resize_file(path, length, ec);
    return check(written && !ec, name);
}

} // namespace mkworld
