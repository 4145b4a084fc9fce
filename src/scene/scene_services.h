// What the scene needs of the rooms above it, which install it at start-up: the party list, the game
// view's pointer, the help queue's pick, and the gump list that runs the effects. Until then no
// one is in the party, nothing is pointed at or picked, and an effect or a box goes nowhere.
#pragma once
#include <cstdint>

class CGump;
class CMobile;
class CObj;

struct SceneServices {
    // A member of the player's party: kept when the draw map lets go of mobiles.
    bool (*isPartyMember)(uint32_t serial) = nullptr;
    const CObj* (*highlightedObject)() = nullptr;
    const CMobile* (*highlightedMobile)() = nullptr;
    // A target is being picked in the game view.
    bool (*isTargeting)() = nullptr;
    // The mobile whose help call the game master picked on the help queue.
    bool (*isHelpQueueSelected)(uint32_t serial) = nullptr;
    // The effect joins the gump list, which steps it.
    void (*addEffect)(CGump* effect) = nullptr;
    // A waiting box with the text.
    void (*showWaitingText)(const char* text) = nullptr;
};
void SetSceneServices(const SceneServices& services);

// Through the installed services, with the harmless answers without them.
bool SceneIsPartyMember(uint32_t serial);
const CObj* SceneHighlightedObject();
const CMobile* SceneHighlightedMobile();
bool SceneIsTargeting();
bool SceneIsHelpQueueSelected(uint32_t serial);
void SceneAddEffect(CGump* effect);
void SceneShowWaitingText(const char* text);
