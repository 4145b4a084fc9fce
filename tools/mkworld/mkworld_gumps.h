// The gump art sets: the log-in screens and the game's windows.
#pragma once

#include "mkworld_gump_kit.h"

namespace mkworld {

void addLoginGumps(GumpPictures& out, uint32_t seed);
void addGameGumps(GumpPictures& out, uint32_t seed);
// The stack amount box, the target bars and the quest arrow.
void addItemGumps(GumpPictures& out, uint32_t seed);
// The hue window, the menus of pictures and of texts.
void addPickerGumps(GumpPictures& out, uint32_t seed);
// The fighting style window, its switches and plaques, and its minimised picture.
void addFightingGumps(GumpPictures& out, uint32_t seed);
// The paperdoll's body and the equipment over it.
void addPaperdollGumps(GumpPictures& out);
// The options window.
void addOptionsGumps(GumpPictures& out, uint32_t seed);
// The party window's buttons.
void addPartyGumps(GumpPictures& out);
// The shop and bill windows.
void addShopGumps(GumpPictures& out, uint32_t seed);
// The lightning bolts and the snow flakes' art.
void addEffectGumps(GumpPictures& out, uint32_t seed);
// The chat family's buttons and minimised look, and the escalation window.
void addChatGumps(GumpPictures& out, uint32_t seed);
// The skills window.
void addSkillsGumps(GumpPictures& out, uint32_t seed);
// The course map's frame, switch, plaque, pin and compass.
void addCourseGumps(GumpPictures& out, uint32_t seed);
// The profession screen, the creation preview and the start-town map.
void addCreationGumps(GumpPictures& out, uint32_t seed);
// The spellbook and the spells' pictures.
void addSpellbookGumps(GumpPictures& out, uint32_t seed);
// The bulletin board and its message window's pieces.
void addBoardGumps(GumpPictures& out, uint32_t seed);
// The book window and its page corners.
void addBookGumps(GumpPictures& out, uint32_t seed);
// The journal, tips and profile windows' own pieces (their parchment is the chat family's).
void addJournalGumps(GumpPictures& out, uint32_t seed);

} // namespace mkworld
