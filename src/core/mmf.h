// Whole game data files mapped into memory: CMMF read-only, CMMF_Wr read-write at a fixed size (the
// data cache's disk cache file). Failures return null; a mapping reports them by message box only
// when its caller asks for it.
#pragma once

#include "platform/fs.h"

#include <cstdint>
#include <span>
#include <string>

class CMMF {
public:
    explicit CMMF(const char* name);
    ~CMMF();
    CMMF(const CMMF&) = delete;
    CMMF& operator=(const CMMF&) = delete;

    // The first byte of the mapped file, or null. A mapping that is open is closed first.
    const uint8_t* Open(bool reportErrors);
    // Copies destination.size() bytes from offset; false, with nothing copied, when any of them
    // lies outside the mapping or nothing is mapped.
    bool Read(uint32_t offset, std::span<uint8_t> destination) const;
    // The object can be opened again afterwards.
    void Close();
    void setName(const char* name);

    const uint8_t* View() const { return mapping_.view(); }
    // The file's length, taken at Open.
    uint32_t Size() const { return size_; }
    // Empty when not mapped.
    std::span<const uint8_t> Bytes() const { return mapping_.bytes(); }
    const char* Name() const { return name_.c_str(); }

private:
    plat::MappedFile mapping_;
    uint32_t size_ = 0;
    std::string name_;
};

class CMMF_Wr {
public:
    CMMF_Wr(const char* name, uint32_t size);
    // Flushes the whole view to disk.
    ~CMMF_Wr();
    CMMF_Wr(const CMMF_Wr&) = delete;
    CMMF_Wr& operator=(const CMMF_Wr&) = delete;

    // Opens or creates the file for this process alone and grows it to the size; null on failure.
    uint8_t* Open();

    uint8_t* View() const { return mapping_.view(); }
    uint32_t Size() const { return size_; }
    std::span<uint8_t> Bytes() const { return mapping_.bytes(); }
    const char* Name() const { return name_.c_str(); }

private:
    plat::MappedFileRW mapping_;
    uint32_t size_ = 0;
    std::string name_;
};
