// The messenger of the second service, as far as leaving a game and shut-down reset it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Messenger {

// The messenger's id on the second service; -1 when none.
extern int32_t g_MessengerId;
// Replaces the second-service connection with a fresh one and forgets the messenger id.
void ResetConnection();
// Frees the stored messages and the address book.
void FreeMessages();

// The web window's page history: a ring of kMaxPages addresses, the count recorded so far and the
// position its history button steps from (-1: none).
struct PageTable {
    static constexpr size_t kMaxPages = 500;
    std::vector<std::u16string> pages;
    size_t count = 0;
    int32_t position = -1;
};
extern PageTable g_MessengerPages;
// Every page goes and none is on view.
void FreePageTable();
// The start page as entry 0, the position on it.
void RecordStartPage(std::u16string_view address);
// A followed link: stored at count modulo the ring, the position on the page before it.
void RecordPage(std::u16string_view address);

} // namespace Messenger
