// The least forms of the game windows that the application state and the journal call. An overhead
// text is journalled as its window would journal it, and no window is made; the rest does nothing.
// The windows' own code replaces them here.
#include "core/journal.h"
#include "windows/bark_gump.h"
#include "windows/player_windows.h"

#include <string>

CBarkGump* CreateBarkGump(CObj*, const char* text, uint16_t hue, int, uint16_t, int) {
    if (text == nullptr) return nullptr;
    JournalSpeaker& speaker = TextManager::Speaker();
    if (speaker.kind == kSpeechKindSpoken) {
        TextManager::AddJournalText((speaker.name + ": " + text).c_str(), hue);
    } else {
        TextManager::AddJournalText(text, hue);
    }
    speaker = JournalSpeaker{};
    return nullptr;
}

void RedrawPlayerStatusGumps(const CPlayerMobile*) {}
void SetPlayerPaperdollWarButtons(const CPlayerMobile*, std::array<uint16_t, 3>) {}
