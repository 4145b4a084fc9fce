// The keyboard focus: taking it, losing it with the commit of what the old focus was editing, and
// the key-capture field of the configuration and options windows.
#include "core/game_flags.h"
#include "gump/gump.h"
#include "gump/gump_input_window.h"
#include "gump/gump_manager.h"
#include "gump/gump_state.h"

#include <array>

using gumpstate::state;

namespace {

constexpr int32_t kFocusedFieldArt = 2444;
constexpr int32_t kFieldArt = 2443;

using Kind = CGumpManager::FocusCommit;

// The first row the old focus answers decides its commit.
constexpr struct {
    Kind kind;
    bool (CGump::*answers)() const;
} kCommitTable[] = {
    {Kind::GenericGump, &CGump::IsGenericGump},
    {Kind::ChatControl, &CGump::IsChatControl},
    {Kind::Profile, &CGump::IsProfileGump},
    {Kind::Escalate, &CGump::IsEscalateGump},
    {Kind::Stack, &CGump::IsStackGump},
    {Kind::InputControl, &CGump::IsInputControlGump},
    {Kind::UnicodeInputControl, &CGump::IsUnicodeInputControlGump},
    {Kind::Book, &CGump::IsBookGump},
    {Kind::BBMsg, &CGump::IsBBMsgGump},
    {Kind::Skill, &CGump::IsSkillGump},
    {Kind::EditList, &CGump::IsEditListGump},
    {Kind::UnicodeEditList, &CGump::IsUnicodeEditListGump},
};
// Catches a kind added without a row here, but not a table of the right length that names one kind
// twice.
static_assert(std::size(kCommitTable) == static_cast<size_t>(Kind::Count));

std::array<CGumpManager::FocusCommitHook, static_cast<size_t>(Kind::Count)> g_CommitHooks{};

void redrawSpeechLine() {
    if (g_pInputWindow != nullptr) g_pInputWindow->Redraw();
}

} // namespace

void gumpstate::clearCommitHooks() {
    g_CommitHooks = {};
}

void CGumpManager::SetFocusCommitHook(FocusCommit kind, FocusCommitHook hook) {
    if (kind < FocusCommit::Count) g_CommitHooks[static_cast<size_t>(kind)] = hook;
}

void CGumpManager::SetFocus(CGump* gump) {
    gumpstate::ManagerState& s = state();
    if (gump == s.focus) return;
    // KillFocus must run before the new focus is stored, since it clears the field and commits the
    // old gump. A gump that already has the focus is left alone, without a commit.
    KillFocus();
    s.focus = gump;
    redrawSpeechLine();
}

void CGumpManager::KillFocus() {
    gumpstate::ManagerState& s = state();
    CGump* old = s.focus;
    // The focus is cleared before the hook runs, so a hook that asks for the focus gets null and
    // one that calls KillFocus again returns at once.
    s.focus = nullptr;
    // While deletingChildren is set, or for a gump that is no longer valid, the focus is dropped
    // without a commit.
    if (old == nullptr || s.deletingChildren || !VH_GUMP_VALID(old)) return;
    for (const auto& row : kCommitTable) {
        if (!(old->*row.answers)()) continue;
        // The field's art goes back to the unfocused piece first, so a hook that redraws the field
        // already sees it.
        if ((row.kind == Kind::InputControl || row.kind == Kind::UnicodeInputControl) &&
            old->artId == kFocusedFieldArt)
            old->artId = kFieldArt;
        if (const FocusCommitHook hook = g_CommitHooks[static_cast<size_t>(row.kind)]) hook(old);
        if (g_bInWorld) redrawSpeechLine();
        return;
    }
}

CGump* CGumpManager::GetFocusGump() {
    return state().focus;
}

void CGumpManager::SetKeyCaptureField(CGump* field) {
    state().keyCaptureField = field;
}

// Yields a window only while the capture field itself holds the focus, and only if its parent is a
// configuration or options gump.
CGump* CGumpManager::GetKeyCaptureParent() {
    const gumpstate::ManagerState& s = state();
    CGump* focus = s.focus;
    if (focus == nullptr || focus != s.keyCaptureField || !VH_GUMP_VALID(focus)) return nullptr;
    CGump* parent = focus->parent;
    if (parent == nullptr || !VH_GUMP_VALID(parent)) return nullptr;
    return parent->IsConfigurationGump() || parent->IsOptionsGump() ? parent : nullptr;
}

void CGumpManager::DeliverCapturedKey(uint32_t vk, intptr_t flags) {
    CGump* parent = GetKeyCaptureParent();
    if (parent == nullptr) return;
    // Stored first so that the parent can read the key through GetCapturedKey inside OnChildKey;
    // it stays there until the next one.
    state().capturedKey = {vk, flags};
    parent->OnChildKey(state().focus);
}

CGumpManager::CapturedKey CGumpManager::GetCapturedKey() {
    return state().capturedKey;
}
