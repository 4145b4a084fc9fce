#include "platform/fs.h"
#include "platform/system_test_hooks.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {
namespace {

struct Injection {
    std::mutex mutex;
    MapStep step = MapStep::None;
    int err = 0;
};

Injection& injection() {
    static auto* inj = new Injection;
    return *inj;
}

// The injected errno when the pending failure is for this step, which it then consumes.
int injectedFailure(MapStep step) {
    Injection& inj = injection();
    std::lock_guard lock(inj.mutex);
    if (inj.step != step) return 0;
    inj.step = MapStep::None;
    return inj.err;
}

} // namespace

namespace detail {

// The steps both opens take, in order; each returns false after recording why it failed.
struct MappingSteps {
    Mapping& m;

    bool fail(MapStep step, DWORD code) {
        m.reset();
        m.step_ = step;
        m.error_ = code;
        return false;
    }
    bool failErrno(MapStep step, int err) { return fail(step, win32ErrorFromErrno(err)); }

    bool openFile(std::string_view path, int flags) {
        if (int err = injectedFailure(MapStep::Open)) return failErrno(MapStep::Open, err);
        const std::string host = hostPath(path);
        if ((flags & O_ACCMODE) != O_RDONLY) {
            if (const int err = refusedWrite(host)) return failErrno(MapStep::Open, err);
        }
        m.fd_ = ::open(host.c_str(), flags | O_CLOEXEC, 0644);
        return m.fd_ >= 0 || failErrno(MapStep::Open, errno);
    }

    bool fileSize(size_t* size) {
        struct stat st {};
        if (fstat(m.fd_, &st) != 0) return failErrno(MapStep::Open, errno);
        if (!S_ISREG(st.st_mode)) return fail(MapStep::Open, ERROR_ACCESS_DENIED);
        *size = static_cast<size_t>(st.st_size);
        return true;
    }

    bool createMapping(size_t size) {
        if (int err = injectedFailure(MapStep::CreateMapping)) return failErrno(MapStep::CreateMapping, err);
        // Win32 cannot map an empty file either.
        return size != 0 || fail(MapStep::CreateMapping, ERROR_FILE_INVALID);
    }

    bool mapView(size_t size, int prot) {
        if (int err = injectedFailure(MapStep::MapView)) return failErrno(MapStep::MapView, err);
        void* view = mmap(nullptr, size, prot, MAP_SHARED, m.fd_, 0);
        if (view == MAP_FAILED) return failErrno(MapStep::MapView, errno);
        // The data files are read record by record, all over the file.
        madvise(view, size, MADV_RANDOM);
        m.view_ = static_cast<uint8_t*>(view);
        m.size_ = size;
        return true;
    }
};

Mapping::Mapping(Mapping&& other) noexcept
    : view_(std::exchange(other.view_, nullptr)), size_(std::exchange(other.size_, 0)),
      fd_(std::exchange(other.fd_, -1)), error_(other.error_), step_(other.step_) {}

Mapping& Mapping::operator=(Mapping&& other) noexcept {
    if (this != &other) {
        reset();
        view_ = std::exchange(other.view_, nullptr);
        size_ = std::exchange(other.size_, 0);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        step_ = other.step_;
    }
    return *this;
}

void Mapping::reset() {
    if (view_ != nullptr) munmap(view_, size_);
    if (fd_ >= 0) ::close(fd_);
    view_ = nullptr;
    size_ = 0;
    fd_ = -1;
}

} // namespace detail

MappedFile MappedFile::open(std::string_view path) {
    MappedFile m;
    detail::MappingSteps steps{m};
    size_t size = 0;
    if (steps.openFile(path, O_RDONLY) && steps.fileSize(&size) && steps.createMapping(size)) {
        steps.mapView(size, PROT_READ);
    }
    return m;
}

MappedFileRW& MappedFileRW::operator=(MappedFileRW&& other) noexcept {
    if (this != &other) {
        close();
        Mapping::operator=(std::move(other));
    }
    return *this;
}

MappedFileRW MappedFileRW::open(std::string_view path, size_t size) {
    MappedFileRW m;
    detail::MappingSteps steps{m};
    size_t current = 0;
    if (!steps.openFile(path, O_RDWR | O_CREAT)) return m;
    // Share-none: the lock belongs to this open, so any other open of the file finds it busy.
    if (flock(m.fd_, LOCK_EX | LOCK_NB) != 0) {
        steps.failErrno(MapStep::Open, errno);
        return m;
    }
    if (!steps.fileSize(&current)) return m;
    if (size == 0) size = current;
    if (!steps.createMapping(size)) return m;
    if (size > current) {
        // Real blocks, not a sparse tail: a full disk must fail here rather than fault on a later write.
        const int err =
            posix_fallocate(m.fd_, static_cast<off_t>(current), static_cast<off_t>(size - current));
        if (err != 0) {
            // Give back whatever part of the reservation was made; the reservation's error stands.
            const bool restored = ftruncate(m.fd_, static_cast<off_t>(current)) == 0;
            static_cast<void>(restored);
            steps.failErrno(MapStep::CreateMapping, err);
            return m;
        }
    }
    steps.mapView(size, PROT_READ | PROT_WRITE);
    return m;
}

bool MappedFileRW::flush() {
    return view_ != nullptr && msync(view_, size_, MS_SYNC) == 0;
}

void MappedFileRW::close() {
    flush();
    reset();
}

namespace test {

void failNextMapping(MapStep step, int err) {
    Injection& inj = injection();
    std::lock_guard lock(inj.mutex);
    inj.step = step;
    inj.err = err;
}

} // namespace test
} // namespace plat
