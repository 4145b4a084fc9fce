// The second service's lines on any input: the line handler, the message-list and address-book
// parsers and the date parser. No window is open and no connection exists, so every reply goes to the
// stores, which must stay within their caps with every field bounded.
// Input: the bytes as little-endian UTF-16 units; the first byte also picks the entry point.
#include "chat/chat_gms_line.h"
#include "chat/chat_messenger.h"
#include "chat/chat_messenger_store.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::u16string units;
    for (size_t i = 1; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    switch (data[0] & 3) {
    case 0:
        GMS::HandleLine(units);
        break;
    case 1:
        Messenger::ParseMessageList(units);
        break;
    case 2:
        Messenger::ParseAddressBook(units);
        break;
    default: {
        std::tm out{};
        const int32_t result = Messenger::ParseMessageDate(
            out, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        FUZZ_CHECK(result <= 0 && result >= -4);
        break;
    }
    }
    FUZZ_CHECK(Messenger::g_Messages.size() <= Messenger::kMaxStored);
    FUZZ_CHECK(Messenger::g_AddressBook.size() <= Messenger::kMaxStored);
    for (const auto& m : Messenger::g_Messages) {
        FUZZ_CHECK(m->toName.size() < Messenger::kFieldUnits &&
                   m->fromAddress.size() < Messenger::kFieldUnits);
        FUZZ_CHECK(m->subject.size() < Messenger::kFieldUnits && m->date.size() < Messenger::kFieldUnits);
    }
    for (const auto& e : Messenger::g_AddressBook) FUZZ_CHECK(e->description.size() < Messenger::kFieldUnits);
    Messenger::FreeMessages();
    return 0;
}
