// The least forms of the chat and messaging services: a reset puts a fresh second-service connection
// in place and forgets the messenger id. Their own code replaces them here.
#include "chat/chat_messenger.h"
#include "net/gms_sock.h"

int32_t Messenger::g_MessengerId = -1;

void Messenger::ResetConnection() {
    CGMSSock::Renew();
    g_MessengerId = -1;
}

Messenger::PageTable Messenger::g_MessengerPages;

void Messenger::FreePageTable() {
    g_MessengerPages = PageTable{};
}
