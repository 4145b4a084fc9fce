// The localised messages the demo shard sends by number: "cliloc-1.enu", string n for id 500000 + n;
// and the conference chat's words, "chat.enu", by entry number.
#include "mkworld.h"

#include "fixtures/iff_writer.h"

#include <utility>

namespace mkworld {

// A message's number comes only from its place in the list, so the order is part of the data:
// "Rain begins to fall." is string 8 and answers to 500008. A new text belongs at the end, as one
// put in between would shift the number of every text after it.
void writeLocalizedTexts(WorldWriter& out) {
    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = "cliloc-1";
    // Two bytes a character, to match the 16-bit literals.
    d.charSize = 2;
    d.strings = {
        u"Welcome to ~1_SHARD~, ~2_NAME~!",
        u"The light fades over the meadow",
        u"You see nothing special.",
        u"You cannot reach that.",
        u"That is too far away.",
        u"You are too tired to move.",
        u"The ~1_CREATURE~ looks at you.",
        u"You have ~1_AMOUNT~ gold.",
        u"Rain begins to fall.",
        u"The rain stops.",
        // The property texts of the dye tub and the apples.
        u"a flask of blue dye",
        u"Uses left",
        u"Weight",
        u"a few apples",
    };
    out.write("cliloc-1.enu", fixtures::writeLanguageSection(d));
}

// Unlike the messages above, these texts are listed with their entry numbers, because the
// numbering has gaps.
void writeChatTexts(WorldWriter& out) {
    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = "chat";
    d.charSize = 2;
    // Every entry exists as an empty string before the known ones are filled in. Numbers without a
    // text, such as 8, 13 and 31 to 56, stay empty but keep their place, so that entry 57 is still
    // string 57.
    d.strings.assign(100, u"");
    const std::pair<int, const char16_t*> entries[] = {
        {0, u"New conference..."},
        {1, u"Conferences"},
        {2, u"Commands"},
        {3, u"Private message"},
        {4, u"Ignore"},
        {5, u"Stop ignoring"},
        {6, u"Toggle ignore"},
        {7, u"Give voice"},
        {9, u"Remove voice"},
        {10, u"Toggle voice"},
        {11, u"Make moderator"},
        {12, u"Remove moderator"},
        {14, u"Who is"},
        {16, u"Choose your chat name:"},
        {17, u"Name"},
        {18, u"Create a conference:"},
        {19, u"Name"},
        {20, u"Password"},
        {21, u"%1 has joined."},
        {22, u"%1 has left."},
        {23, u"%1 has left the conference."},
        {24, u"You are ignoring %1."},
        {25, u"You are no longer ignoring %1."},
        {26, u"%1 is now a moderator."},
        {27, u"%1 may now speak."},
        {28, u"%1 may no longer speak."},
        {29, u"Conference %1 created."},
        {30, u"That name is taken."},
        {57, u"%1: %2"},
        {58, u"%1 tells you: %2"},
        {59, u"%1: %2"},
        {65, u"/join "},
        {66, u"/conf "},
        {67, u"/leave "},
        {68, u"/msg "},
        {69, u"/me "},
        {70, u"/ignore "},
        {71, u"/ignoreon "},
        {72, u"/voiceon "},
        {73, u"/voiceoff "},
        {74, u"/voice "},
        {75, u"/opon "},
        {76, u"/opoff "},
        {77, u"/op "},
        {78, u"/password "},
        {79, u"/topic "},
        {80, u"/givevoice "},
        {81, u"/list "},
        {82, u"/users "},
        {83, u"/ignoreoff "},
        {84, u"/unignore "},
        {85, u"/whois "},
        {86, u"/kick "},
        {87, u"/ban "},
        {88, u"/away "},
        {89, u"/quit "},
        {90, u"/rename "},
        {92, u"/exit "},
        {93, u"/bye "},
        {94, u"Welcome to the conferences of the Meadowlands."},
        {95, u"You are in %1."},
        {96, u"Whom do you wish to message?"},
        {97, u"Whom do you wish to ignore?"},
        {98, u"Whom do you wish to hear again?"},
        {99, u"Whom do you ask about?"},
    };
    // Each number must lie between 0 and 99, the size set above, since indexing neither checks it
    // nor makes the list grow. If a number were listed twice, the later text would replace the
    // earlier one.
    for (const auto& [entry, text] : entries) d.strings[static_cast<size_t>(entry)] = text;
    // The section goes out with all 100 strings, the empty ones included, so a string's position
    // is its entry number.
    out.write("chat.enu", fixtures::writeLanguageSection(d));
}

} // namespace mkworld
