// Where the player's paperdoll buttons lead. What lives above the windows (war mode, chat, the
// log-in flow, the messenger) the application installs; the windows of later work are reached
// through one function each, whose least form says that the window is not there yet.
#pragma once

#include <cstdint>

class CGump;
class CMobile;

struct PaperdollServices {
    // The application's war mode; -1 toggles.
    void (*setWarMode)(int32_t mode) = nullptr;
    // The conference chat: raised when open, else asked of the server.
    void (*openChat)() = nullptr;
    // The server lets the player chat.
    bool (*chatEnabled)() = nullptr;
    // The yes of the quit question: the question goes and the session logs out to the main menu.
    void (*confirmQuit)(CGump* question) = nullptr;
    // The messenger's message list.
    void (*openMessageList)() = nullptr;
};
const PaperdollServices& GetPaperdollServices();
void SetPaperdollServices(const PaperdollServices& services);

namespace PaperdollLinks {

void OpenOptions();
void OpenJournal();
// After the skills query went to the server.
void OpenSkills();
// The mobile's status window; the status query is sent by the caller.
void OpenStatus(CMobile& mobile);
// Asks the server for the mobile's character profile.
void RequestProfile(CMobile& mobile);

} // namespace PaperdollLinks
