// The messenger of the second service, as far as leaving a game and shut-down reset it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Messenger {

// The messenger's id on the second service; -1 when none.
extern int32_t g_MessengerId;
// Replaces the second-service connection with a fresh one and forgets the messenger id.
void ResetConnection();
// Frees the stored messages and the address book.
void FreeMessages();

// The messenger windows' pages: at most kMaxPages texts, and the page on view (-1: none).
struct PageTable {
    static constexpr size_t kMaxPages = 500;
    std::vector<std::string> pages;
    int32_t current = -1;
};
extern PageTable g_MessengerPages;
// Every page goes and none is on view.
void FreePageTable();

} // namespace Messenger
