// The pop-up help: a pointer resting on an object the server sent asks the server about it, and
// the help text it answers with closes when the pointer leaves it.
#include "core/config_file.h"
#include "core/memory_manager.h"
#include "core/time_source.h"
#include "gump/gump.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "gump/gump_mouse_state.h"
#include "net/outgoing.h"
#include "render/render_display.h"
#include "world/world_mobile.h"
#include "world/world_object_manager.h"

#include <algorithm>

using mousestate::state;

namespace {

constexpr uint32_t kMinimumDelay = 100;
// How long an asked object waits for its help text.
constexpr uint32_t kAnswerWait = 2000;

enum HelpState { kWaiting = 0, kResting = 1, kAsking = 2, kAsked = 3, kShown = 4 };

bool alive(const CObj* object) {
    return object != nullptr && MemoryManager::validateObject(object, __FILE__, __LINE__);
}

// A dynamic object under the pointer, in the game view's coordinates.
CObj* candidateAt(int32_t x, int32_t y) {
    CObj* object = CObjectManager::GetObjAtScreenLoc(x - g_GameAreaOffsetX, y - g_GameAreaOffsetY);
    return object != nullptr && object->IsDynamic() ? object : nullptr;
}

bool strictlyInside(const CGump& gump, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    gump.GumpToScreenCoords(&sx, &sy);
    return x > sx && x < sx + gump.width && y > sy && y < sy + gump.height;
}

void step(mousestate::HelpHover& h, CObj* candidate, int32_t x, int32_t y, uint32_t now) {
    const ConfigOptions& o = g_ConfigOptions;
    CGump* helpText = CGumpManager::helpTextGump;
    switch (h.state) {
    case kWaiting:
        h.restTime = now;
        h.lastX = x;
        h.lastY = y;
        if (candidate != nullptr && candidate != h.object) {
            h.object = candidate;
            h.state = kResting;
        }
        break;
    case kResting:
        // Another object, or none, starts again; a move starts the rest again.
        if (h.object == nullptr || candidate != h.object) {
            h.state = kWaiting;
        } else if (x != h.lastX || y != h.lastY) {
            h.lastX = x;
            h.lastY = y;
            h.restTime = now;
        } else if (now - h.restTime >=
                   std::max<uint32_t>(static_cast<uint32_t>(o.popupHelpStateDelay), kMinimumDelay)) {
            h.state = kAsking;
        }
        break;
    case kAsking:
        if (alive(h.object) && o.popupHelpStateEnabled) {
            if (const auto* item = dynamic_cast<const CDynamicItem*>(h.object))
                Outgoing().ObjectHelpRequest(item->GetSerial(), 0);
        }
        h.sentTime = now;
        h.state = kAsked;
        break;
    case kAsked:
        if (helpText != nullptr || now - h.sentTime >= kAnswerWait) h.state = kShown;
        break;
    case kShown:
        if (!o.popupHelpStatePersistent || helpText == nullptr) h.state = kWaiting;
        break;
    default:
        h.state = kWaiting;
        break;
    }
}

} // namespace

namespace MouseManager {

void UpdateHelpHovering() {
    mousestate::HelpHover& h = state().help;
    int32_t x = 0, y = 0;
    GetMousePos(&x, &y);
    CObj* candidate = candidateAt(x, y);
    if (candidate == nullptr) h.object = nullptr;
    step(h, candidate, x, y, g_TimeSource());
    CGump* helpText = CGumpManager::helpTextGump;
    if (helpText == nullptr || !VH_GUMP_VALID(helpText) || strictlyInside(*helpText, x, y)) return;
    if (g_ConfigOptions.popupHelpStateSticky) return;
    const CGump* capture = state().capture;
    if (capture != nullptr && capture->IsChildOf(helpText)) return;
    delete helpText;
}

int GetHelpState() {
    return state().help.state;
}

} // namespace MouseManager
