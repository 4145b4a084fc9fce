// Text-mode streams: a real FILE* whose cookie translates line ends between the program's CR LF
// files and the LF its code writes and reads.
#include "platform/fs.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace plat {
namespace {

constexpr int kEndOfText = 0x1A;

struct TextStream {
    std::FILE* file = nullptr;
    enum class Last { None, Read, Write } last = Last::None;

    // The underlying stream needs a seek between reading and writing.
    void switchTo(Last op) {
        if (last != Last::None && last != op) std::fseek(file, 0, SEEK_CUR);
        last = op;
    }
};

ssize_t textRead(void* cookie, char* buffer, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    stream->switchTo(TextStream::Last::Read);
    std::FILE* file = stream->file;
    size_t n = 0;
    while (n < size) {
        const int c = getc_unlocked(file);
        if (c == EOF) break;
        if (c == kEndOfText) {
            // The stream ends here; leaving the byte in place keeps every later read at the end too.
            std::ungetc(c, file);
            break;
        }
        if (c == '\r') {
            const int next = getc_unlocked(file);
            if (next == '\n') {
                buffer[n++] = '\n';
                continue;
            }
            if (next != EOF) std::ungetc(next, file);
        }
        buffer[n++] = static_cast<char>(c);
    }
    if (n == 0 && std::ferror(file)) return -1;
    return static_cast<ssize_t>(n);
}

ssize_t textWrite(void* cookie, const char* buffer, size_t size) {
    auto* stream = static_cast<TextStream*>(cookie);
    stream->switchTo(TextStream::Last::Write);
    std::FILE* file = stream->file;
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] == '\n' && putc_unlocked('\r', file) == EOF)
            return i == 0 ? -1 : static_cast<ssize_t>(i);
        if (putc_unlocked(buffer[i], file) == EOF) return i == 0 ? -1 : static_cast<ssize_t>(i);
    }
    return static_cast<ssize_t>(size);
}

int textSeek(void* cookie, off64_t* position, int whence) {
    auto* stream = static_cast<TextStream*>(cookie);
    stream->last = TextStream::Last::None;
    if (fseeko(stream->file, *position, whence) != 0) return -1;
    *position = ftello(stream->file);
    return 0;
}

int textClose(void* cookie) {
    auto* stream = static_cast<TextStream*>(cookie);
    const int result = std::fclose(stream->file);
    delete stream;
    return result;
}

// The access part of a mode ("r", "w+", ...) and whether it asks for binary; false when malformed.
bool parseMode(const char* mode, std::string* access, bool* binary) {
    if (mode == nullptr || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    *access = mode[0];
    *binary = false;
    for (const char* p = mode + 1; *p != '\0'; ++p) {
        if (*p == '+') {
            if (access->size() == 1) *access += '+';
        } else if (*p == 'b') {
            *binary = true;
        } else if (*p != 't') {
            return false;
        }
    }
    return true;
}

} // namespace

std::FILE* openFile(std::string_view path, const char* mode) {
    std::string access;
    bool binary = false;
    if (!parseMode(mode, &access, &binary)) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string host = hostPath(path);
    if (access != "r") {
        if (const int err = detail::refusedWrite(host)) {
            errno = err;
            return nullptr;
        }
    }
    // 'e': no child process inherits the descriptor.
    std::FILE* file = std::fopen(host.c_str(), (access + "e").c_str());
    if (file == nullptr) return nullptr;
    // A folder opens for reading, but where a file is wanted it is as good as none.
    struct stat st {};
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    if (binary) return file;

    auto* stream = new TextStream{file};
    std::FILE* text = fopencookie(stream, access.c_str(), {textRead, textWrite, textSeek, textClose});
    if (text == nullptr) {
        const int err = errno;
        std::fclose(file);
        delete stream;
        errno = err;
        return nullptr;
    }
    std::setvbuf(text, nullptr, _IONBF, 0);
    return text;
}

std::string readAll(std::FILE* file) {
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    return bytes;
}

} // namespace plat
