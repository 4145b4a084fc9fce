/*
 * Holds a name for as long as a socket stays bound to an abstract Unix address built from it.
 * create binds a socket and leaves the descriptor in the returned object, while exists connects a
 * short-lived socket to the same address. Both build the address with one helper, so they agree on
 * what a name maps to. No data is sent; the binding alone marks the name as taken.
 */
#include "platform/named_object.h"
#include "platform/app.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

// "\0vh.<uid>.<ns>.<name>" in the abstract namespace. A name too long for the address is replaced
// by a hash of it, so long test namespaces still work.
socklen_t makeAddress(std::string_view name, sockaddr_un* addr) {
    std::string full = "vh." + std::to_string(getuid()) + "." + envOr("VH_NS", "default") + ".";
    full.append(name);
    constexpr size_t kMax = sizeof(addr->sun_path) - 1;
    if (full.size() > kMax) {
        // The hash covers the uid and namespace too, so equal long names in different namespaces
        // still get different hash input.
        uint64_t hash = 1469598103934665603ull;
        for (char c : full) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        full = "vh." + std::to_string(getuid()) + ".h" + hex;
    }
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    std::memcpy(addr->sun_path + 1, full.data(), full.size());
    // In the abstract namespace each byte counted here is part of the name, trailing zeros
    // included, so the length stops at the last used byte. "vh.1000.default.main" gives 2 + 1 + 20
    // = 23.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
}

} // namespace

NamedObject::~NamedObject() {
    release();
}

NamedObject::NamedObject(NamedObject&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

NamedObject& NamedObject::operator=(NamedObject&& other) noexcept {
    if (this != &other) {
        // The name held so far is freed first; overwriting fd_ would leave its socket bound with
        // no owner.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

NamedObject NamedObject::create(std::string_view name, bool* alreadyExisted) {
    if (alreadyExisted != nullptr) *alreadyExisted = false;
    NamedObject object;
    // Close-on-exec, so a started browser or server never keeps the object alive after we end.
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return object;
    sockaddr_un addr{};
    const socklen_t len = makeAddress(name, &addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
        if (errno == EADDRINUSE && alreadyExisted != nullptr) *alreadyExisted = true;
        ::close(fd);
        return object;
    }
    object.fd_ = fd;
    return object;
}

bool NamedObject::exists(std::string_view name) {
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    const socklen_t len = makeAddress(name, &addr);
    // A datagram connect succeeds only when a socket is bound there, and the holder notices
    // nothing.
    const bool found = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
    ::close(fd);
    return found;
}

void NamedObject::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace plat
