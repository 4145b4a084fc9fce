// What the scene reaches above it: the game view's pointer and the gump list, the party list, and
// the help queue's pick.
#include "app/app_scene_services.h"

#include "chat/chat_help_queue.h"
#include "gump/gump_game_view.h"
#include "gump/gump_manager.h"
#include "scene/scene_services.h"
#include "windows/windows_party_list.h"

namespace CApp {

void InstallSceneServices() {
    SceneServices services;
    services.isPartyMember = PartyList::IsMember;
    services.highlightedObject = GameView::GetHighlightedObject;
    services.highlightedMobile = GameView::GetHighlightedMobile;
    services.isTargeting = GameView::IsTargeting;
    services.isHelpQueueSelected = [](uint32_t serial) {
        return HelpQueueSelection != kNoHelpQueueSelection && HelpQueueSelection == serial;
    };
    services.addEffect = [](CGump* effect) { CGumpManager::AddGump(effect, nullptr, 1); };
    services.showWaitingText = [](const char* text) {
        CGumpManager::CreateWaitingGump(text, nullptr, 0, 0, 0);
    };
    SetSceneServices(services);
}

} // namespace CApp
