// A stand-in translation server for the client's tests: "fake_translator -p=PORT -d=FOLDER" listens
// on 127.0.0.1:PORT and answers each request (id, two languages, zero-terminated UTF-16 text, all
// little-endian) with its id, eight zero bytes and "[N] TEXT", N being the request's size in
// bytes. Three texts do otherwise: "stranger" is answered under another id, "twice" gets two
// answers in one write, and "bye" ends the server without an answer.
#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void putAnswer(Bytes& out, uint32_t id, const std::u16string& text) {
    putU32(out, id);
    out.insert(out.end(), 8, 0);
    for (char16_t c : text) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    out.insert(out.end(), 2, 0);
}

bool writeAll(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::u16string widened(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Answers every whole request in the buffer and drops it; false when the server is to end.
bool serve(int fd, Bytes& in) {
    for (;;) {
        size_t end = 12;
        while (end + 1 < in.size() && (in[end] != 0 || in[end + 1] != 0)) end += 2;
        if (end + 1 >= in.size()) return true;
        const uint32_t id = in[0] | in[1] << 8 | in[2] << 16 | uint32_t(in[3]) << 24;
        std::u16string text;
        for (size_t i = 12; i < end; i += 2) text.push_back(char16_t(in[i] | in[i + 1] << 8));
        const size_t size = end + 2;
        in.erase(in.begin(), in.begin() + long(size));
        Bytes out;
        if (text == u"bye") return false;
        if (text == u"stranger") {
            putAnswer(out, id + 1000, u"who?");
        } else if (text == u"twice") {
            putAnswer(out, id, u"once");
            putAnswer(out, id, u"again");
        } else {
            putAnswer(out, id, u"[" + widened(std::to_string(size)) + u"] " + text);
        }
        if (!writeAll(fd, out)) return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-p=", 3) == 0) port = std::atoi(argv[i] + 3);
    }
    if (port <= 0 || port > 65535) return 2;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0)
        return 3;
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return 4;
    Bytes in;
    uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        in.insert(in.end(), chunk, chunk + n);
        if (!serve(fd, in)) break;
    }
    ::close(fd);
    ::close(listener);
    return 0;
}
