/*
 * Maps a named file into memory and hands out a pointer to its first byte, read-only or writable.
 * Both Open methods drop the old mapping, try a new one and, on failure, sort the cause: lack of
 * memory ends the process, other causes are reported and give null. Pointers and spans from an
 * earlier Open are therefore invalid after the next Open or a close. Read works on the mapped
 * bytes, so it needs a successful Open first.
 */
#include "core/mmf.h"

#include "core/report_log.h"
#include "platform/msgbox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace {

constexpr const char* kCaption = "MMF Error";

// fatal does not return, so null never reaches the std::string constructor, where it would be
// undefined behaviour. CMMF_Wr relies on this in its initializer list.
std::string checkedName(const char* name) {
    if (name == nullptr) VHReport::fatal("CMMF::setName: new_name == NULL");
    return name;
}

// The application's out-of-memory stop is the operator-new handler it installs at start-up.
[[noreturn]] void outOfMemory(const std::string& name) {
    // A handler may return after freeing memory; there is no retry here, so the fatal report then
    // ends the process.
    if (std::new_handler handler = std::get_new_handler()) handler();
    VHReport::fatal("CMMF: out of memory mapping '%s'.", name.c_str());
}

// Declared separately because GCC does not accept a trailing attribute on a function definition.
std::string formatted(const char* format, ...) VH_PRINTF_FORMAT(1, 2);
std::string formatted(const char* format, ...) {
    // Longer text is cut to kMaxText characters, so a very long file name can push the reason and
    // code out of the message.
    char text[VHReport::kMaxText + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// What a failed mapping's code means, so that the box says what is wrong with the file.
const char* whatIsWrong(plat::DWORD code) {
    switch (code) {
    case plat::ERROR_FILE_NOT_FOUND:
        return "the file is missing";
    case plat::ERROR_PATH_NOT_FOUND:
        return "its folder is missing";
    case plat::ERROR_ACCESS_DENIED:
        return "the file cannot be read (not a plain file, or no permission)";
    case plat::ERROR_SHARING_VIOLATION:
        return "the file is in use";
    case plat::ERROR_FILE_INVALID:
        return "the file is empty";
    default:
        return "the file cannot be mapped";
    }
}

// "<what failed> <file>: <what is wrong> (Error <code>)."
std::string failure(const char* what, const std::string& name, plat::DWORD code) {
    return formatted("%s %s: %s (Error %d).", what, name.c_str(), whatIsWrong(code), static_cast<int>(code));
}

void showError(const std::string& text) {
    plat::messageBox(nullptr, text.c_str(), kCaption, plat::MB_OK);
}

} // namespace

CMMF::CMMF(const char* name) {
    setName(name);
    VHReport::message("CMMF::CMMF: begin. file '%s'", name_.c_str());
}

CMMF::~CMMF() {
    Close();
}

void CMMF::setName(const char* name) {
    name_ = checkedName(name);
}

const uint8_t* CMMF::Open(bool reportErrors) {
    Close();
    // An empty name gives null with no box, even when reportErrors is set.
    if (name_.empty()) return nullptr;
    const int64_t length = plat::fileSize(name_);
    // Clamped to fit 32 bits: a negative length becomes 0 and 5 GiB becomes UINT32_MAX. The value
    // is set even if mapping then fails, and Close keeps it, so only Bytes() tells what is mapped.
    size_ = static_cast<uint32_t>(std::clamp<int64_t>(length, 0, UINT32_MAX));

    mapping_ = plat::MappedFile::open(name_);
    if (mapping_.valid()) return mapping_.view();
    const plat::DWORD code = mapping_.win32Error();
    // A view that cannot be placed counts as out of memory whatever its code. This comes before
    // the reportErrors test, so a quiet caller is stopped too.
    if (code == plat::ERROR_NOT_ENOUGH_MEMORY || mapping_.failedStep() == plat::MapStep::MapView)
        outOfMemory(name_);
    if (!reportErrors) return nullptr;
    if (mapping_.failedStep() == plat::MapStep::Open) {
        showError(failure("Failed to open mmf", name_, code));
    } else {
        showError(failure("Failed to create mapping for mmf", name_, code));
    }
    return nullptr;
}

bool CMMF::Read(uint32_t offset, std::span<uint8_t> destination) const {
    const std::span<const uint8_t> bytes = Bytes();
    // Testing offset first keeps the subtraction from wrapping. With 100 bytes mapped, offset 90
    // and 20 bytes fail since 20 > 10, while offset 100 with 0 bytes passes.
    if (offset > bytes.size() || destination.size() > bytes.size() - offset) {
        VHReport::error("CMMF::Read: %zu bytes at offset %u lie outside '%s' (%zu bytes mapped).",
                        destination.size(), offset, name_.c_str(), bytes.size());
        return false;
    }
    std::copy_n(bytes.data() + offset, destination.size(), destination.data());
    return true;
}

void CMMF::Close() {
    mapping_.close();
}

CMMF_Wr::CMMF_Wr(const char* name, uint32_t size) : size_(size), name_(checkedName(name)) {
    VHReport::message("CMMF_Wr::CMMF_Wr(const char *theName, int theSize): begin.");
}

CMMF_Wr::~CMMF_Wr() {
    mapping_.close();
}

uint8_t* CMMF_Wr::Open() {
    mapping_.close();
    mapping_ = plat::MappedFileRW::open(name_, size_);
    if (mapping_.valid()) return mapping_.view();
    const plat::DWORD code = mapping_.win32Error();
    if (code == plat::ERROR_NOT_ENOUGH_MEMORY || mapping_.failedStep() == plat::MapStep::MapView)
        outOfMemory(name_);
    if (mapping_.failedStep() == plat::MapStep::Open) {
        showError(failure("Failed to open mmf_wr", name_, code));
    } else {
        // A file that opened but could not be mapped goes to the log only; a failed open shows a
        // box.
        VHReport::error("CMMF_Wr::Open: %s",
                        failure("Failed to create mapping for mmf_wr", name_, code).c_str());
    }
    return nullptr;
}
