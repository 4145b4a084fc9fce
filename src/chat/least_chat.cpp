// The least forms of the chat and messaging services: no second service exists yet, so a reset only
// forgets the messenger id. Their own code replaces them here.
#include "chat/chat_messenger.h"

int32_t Messenger::g_MessengerId = -1;

void Messenger::ResetConnection() {
    g_MessengerId = -1;
}
void Messenger::FreeMessages() {}

Messenger::PageTable Messenger::g_MessengerPages;

void Messenger::FreePageTable() {
    g_MessengerPages = PageTable{};
}
