// The localised messages the demo shard sends by number: "cliloc-1.enu", string n for id 500000 + n.
#include "mkworld.h"

#include "fixtures/iff_writer.h"

namespace mkworld {

void writeLocalizedTexts(WorldWriter& out) {
    fixtures::SectionDescription d;
    d.language = "enu";
    d.name = "cliloc-1";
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

} // namespace mkworld
