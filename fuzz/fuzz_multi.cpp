// The multi data on any item: the records of a multi from the data file and those of a server
// message, without a read past the item.
// Input: the item.
#include "fuzz_check.h"
#include "world/world_multi.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> item(data, data + size);
    const std::vector<MultiRecord> records = ParseMultiRecords(item);
    FUZZ_CHECK(records.size() == size / 12);
    // The server's form, field by field into host order, read from its own exact copy.
    const std::vector<uint8_t> message(data, data + size);
    const std::unique_ptr<uint8_t[]> decoded = DecodeMultiData(message.data(), static_cast<uint32_t>(size));
    (void)decoded;
    return 0;
}
