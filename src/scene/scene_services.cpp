/*
 * Sends every scene query or request through one table of function pointers, with a fixed answer,
 * or nothing done, while a pointer is null.
 */
#include "scene/scene_services.h"

namespace {

SceneServices g_Services;

// The two pointer queries name R themselves, since a bare nullptr would deduce a second,
// conflicting type for it.
template <typename R, typename... Args, typename... Given>
R ask(R (*service)(Args...), R none, Given... given) {
    return service != nullptr ? service(given...) : none;
}

} // namespace

void SetSceneServices(const SceneServices& services) {
    // The whole table is replaced, so a pointer left null in services goes back to its fallback.
    g_Services = services;
}

bool SceneIsPartyMember(uint32_t serial) {
    return ask(g_Services.isPartyMember, false, serial);
}

const CObj* SceneHighlightedObject() {
    return ask<const CObj*>(g_Services.highlightedObject, nullptr);
}

const CMobile* SceneHighlightedMobile() {
    return ask<const CMobile*>(g_Services.highlightedMobile, nullptr);
}

bool SceneIsTargeting() {
    return ask(g_Services.isTargeting, false);
}

bool SceneIsHelpQueueSelected(uint32_t serial) {
    return ask(g_Services.isHelpQueueSelected, false, serial);
}

void SceneAddEffect(CGump* effect) {
    if (g_Services.addEffect != nullptr) g_Services.addEffect(effect);
}

void SceneShowWaitingText(const char* text) {
    if (g_Services.showWaitingText != nullptr) g_Services.showWaitingText(text);
}
