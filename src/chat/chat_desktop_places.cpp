// The desktop's view of the chat-family windows: an open window gives its place, a closed one the
// place it will open at; a window that was open is asked for again when its connection is up.
#include "chat/chat_desktop_places.h"

#include "chat/chat_conference.h"
#include "chat/chat_gm_chat.h"
#include "chat/chat_messenger_list.h"
#include "chat/chat_messenger_windows.h"
#include "gump/gump.h"
#include "gump/gump_desktop.h"
#include "gump/gump_manager.h"
#include "net/gms_sock.h"

namespace {

// A minimised window is saved where it opens again, not where its icon stands.
void placeOf(const CGump& gump, int32_t* x, int32_t* y) {
    *x = gump.minimized != 0 ? gump.normalX : gump.GetX();
    *y = gump.minimized != 0 ? gump.normalY : gump.GetY();
}

// The open window's place becomes the saved one.
void keepPlace(ChatWindowPlace& place, const CGump* open) {
    if (open == nullptr) return;
    placeOf(*open, &place.x, &place.y);
    place.width = open->GetWidth();
    place.height = open->GetHeight();
    place.minimized = open->minimized != 0;
}

bool saveMessenger(ChatWindowPlace& place, const CGump* open, int32_t* values) {
    keepPlace(place, open);
    values[0] = place.x, values[1] = place.y, values[2] = place.width, values[3] = place.height;
    values[4] = place.minimized ? 1 : 0;
    return open != nullptr;
}

// A size from the file that holds no window is no saved place.
bool holdsWindow(const int32_t* values) {
    return values[2] > 0 && values[3] > 0;
}

void loadMessenger(ChatWindowPlace& place, const int32_t* values) {
    place.x = values[0], place.y = values[1], place.width = values[2], place.height = values[3];
    place.minimized = values[4] != 0;
    if (!holdsWindow(values)) place.x = -1;
}

bool messengerUp() {
    return g_pGMSSock != nullptr && g_pGMSSock->connected();
}

void loadChat(const int32_t* values) {
    ChatWindowPlace& place = g_ChatWindowPlace;
    place.x = values[0], place.y = values[1], place.width = values[2], place.height = values[3];
    place.sidePanelWidth = values[4], place.bottomPanelHeight = values[5];
    place.minimized = values[6] != 0;
    if (!holdsWindow(values)) place.x = -1;
    // Sent only on the game connection. No chat name is kept between sessions: an empty one lets
    // the server ask for it.
    if (values[7] != 0 && g_pChatGump == nullptr) SendOpenChat(u"");
}

bool saveChat(int32_t* values) {
    ChatWindowPlace& place = g_ChatWindowPlace;
    keepPlace(place, g_pChatGump);
    if (const CChatGump* open = g_pChatGump) {
        place.sidePanelWidth = open->sidePanelWidth;
        place.bottomPanelHeight = open->bottomPanelHeight;
    }
    values[0] = place.x, values[1] = place.y, values[2] = place.width, values[3] = place.height;
    values[4] = place.sidePanelWidth, values[5] = place.bottomPanelHeight;
    values[6] = place.minimized ? 1 : 0;
    return g_pChatGump != nullptr;
}

void load(DesktopPlaceKind kind, const int32_t* values) {
    switch (kind) {
    case kDesktopChat:
        return loadChat(values);
    case kDesktopWebPage:
        loadMessenger(g_WebWindowPlace, values);
        if (values[5] != 0 && g_pWebGump == nullptr && messengerUp()) CGumpManager::OpenWebPageGump();
        return;
    case kDesktopMessageList:
        loadMessenger(g_MessageListPlace, values);
        if (values[5] != 0 && g_pMessageListGump == nullptr && messengerUp()) CGumpManager::OpenMessageList();
        return;
    case kDesktopGMChat:
        // Only the place: a GM chat opens when a game master asks for one.
        loadMessenger(g_GMChatPlace, values);
        return;
    }
}

bool save(DesktopPlaceKind kind, int32_t* values) {
    switch (kind) {
    case kDesktopChat:
        return saveChat(values);
    case kDesktopWebPage:
        return saveMessenger(g_WebWindowPlace, g_pWebGump, values);
    case kDesktopMessageList:
        return saveMessenger(g_MessageListPlace, g_pMessageListGump, values);
    case kDesktopGMChat:
        return saveMessenger(g_GMChatPlace, g_pGMChatGump, values);
    }
    return false;
}

} // namespace

void InstallChatDesktopPlaces() {
    SetDesktopPlaceServices({.load = load, .save = save});
}
