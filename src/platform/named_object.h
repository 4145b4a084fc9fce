// Named single-instance objects (the original's named mappings and mutexes), as abstract-namespace
// Unix datagram sockets "\0vh.<uid>.<ns>.<name>": the kernel frees them when the process ends.
// VH_NS, when set, is the <ns> part, so parallel tests never see each other's objects.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class NamedObject {
public:
    NamedObject() = default;
    ~NamedObject();
    NamedObject(NamedObject&& other) noexcept;
    NamedObject& operator=(NamedObject&& other) noexcept;
    NamedObject(const NamedObject&) = delete;
    NamedObject& operator=(const NamedObject&) = delete;

    // Creates (holds) the object. When another process already holds it, the result is not
    // valid() and alreadyExisted is true; other failures leave both false.
    static NamedObject create(std::string_view name, bool* alreadyExisted);
    // True while some process holds an object of that name.
    static bool exists(std::string_view name);

    bool valid() const { return fd_ >= 0; }
    void release();

private:
    int fd_ = -1;
};

} // namespace plat
