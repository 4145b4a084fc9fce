// The least forms of the chat and messaging services: no second service exists yet, so a reset only
// forgets the messenger id. Their own code replaces them here.
#include "chat/chat_help_queue.h"
#include "chat/chat_messenger.h"

int32_t Messenger::g_MessengerId = -1;
uint32_t HelpQueueSelection = kNoHelpQueueSelection;

void Messenger::ResetConnection() {
    g_MessengerId = -1;
}
