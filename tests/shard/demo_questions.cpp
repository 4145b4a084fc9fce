// The demo's menus, hue window, string query and help text, and the shard's answers to them.
#include "shard/demo_questions.h"

#include <string>
#include <string_view>

namespace shard {

namespace {

constexpr uint32_t kSystemSerial = 0xFFFFFFFF;
constexpr uint16_t kSystemGraphic = 0xFFFF;
constexpr uint8_t kSystemType = 0;
constexpr uint16_t kSystemHue = 0x0035;
constexpr uint16_t kSystemFont = 3;
constexpr uint8_t kQueryMayCancel = 1;
constexpr uint8_t kQueryText = 1;
constexpr uint32_t kShedNameLimit = 24;
// An index into kDemoPlayerWorn, so it has to follow any change in that table's order.
constexpr size_t kTunic = 2;
constexpr char16_t kSignpostHelp[] =
    u"<B>Solmarch crossroads</B><BR>East to <BASEFONT COLOR=#2050C0>the pond</BASEFONT>, north "
    u"to the gate. Maps at <A HREF=\"https://example.org/solmarch\">the harbour</A>.";

Message systemLine(std::string_view text) {
    return AsciiSpeech(kSystemSerial, kSystemGraphic, kSystemType, kSystemHue, kSystemFont, "System", text);
}

// The serial and menu number sent first are what DemoMenuAnswer matches the answer against. Title
// and entry lengths and the entry count are single bytes, so each must stay within 255. Both words
// before an entry's name are zero here, where snackMenu puts a graphic in the first.
Message roadMenu() {
    Message m(0x7C);
    m.U32(kDemoSignpost).U16(kDemoRoadMenu);
    const std::string_view title = kDemoRoadTitle;
    m.U8(static_cast<uint8_t>(title.size())).Text(title, title.size());
    m.U8(static_cast<uint8_t>(std::size(kDemoRoads)));
    for (const std::string_view road : kDemoRoads)
        m.U16(0).U16(0).U8(static_cast<uint8_t>(road.size())).Text(road, road.size());
    return m;
}

Message snackMenu() {
    Message m(0x7C);
    m.U32(kDemoApples).U16(kDemoSnackMenu);
    const std::string_view title = kDemoSnackTitle;
    m.U8(static_cast<uint8_t>(title.size())).Text(title, title.size());
    m.U8(static_cast<uint8_t>(std::size(kDemoSnacks)));
    // The order of the entries matters: the answer names its choice by position, and
    // DemoMenuAnswer looks it up in the same table.
    for (const DemoSnack& snack : kDemoSnacks) {
        const std::string_view name = snack.name;
        m.U16(snack.graphic).U16(0).U8(static_cast<uint8_t>(name.size())).Text(name, name.size());
    }
    return m;
}

Message shedQuery() {
    Message m(0xAB);
    const std::string_view title = kDemoShedTitle;
    const std::string_view suggestion = "";
    m.U32(kDemoSecondShed)
        .U16(kDemoShedQuery)
        .U16(static_cast<uint16_t>(title.size()))
        .Text(title, title.size());
    m.U8(kQueryMayCancel).U8(kQueryText).U32(kShedNameLimit);
    // The length counts the closing zero that is written separately after the text, hence the one
    // added.
    m.U16(static_cast<uint16_t>(suggestion.size() + 1)).Text(suggestion, suggestion.size()).U8(0);
    return m;
}

} // namespace

std::vector<Message> DemoQuestionItems() {
    // Fields not named here take their defaults. The named ones must stay in the order in which
    // WorldItemData declares them, or this does not compile.
    const WorldItemData sign{
        .serial = kDemoSignpost, .graphic = kDemoSignpostGraphic, .x = kDemoSignpostX, .y = kDemoSignpostY};
    const WorldItemData tub{.serial = kDemoDyeTub,
                            .graphic = kDemoDyeTubGraphic,
                            .x = kDemoDyeTubX,
                            .y = kDemoDyeTubY,
                            .hue = kDemoDyeTubHue};
    return {WorldItem(sign), WorldItem(tub)};
}

std::vector<Message> DemoHelpAnswer(ClientMessage& request) {
    if (request.U32(1) != kDemoSignpost) return {};
    Message m(0xB7);
    m.U32(kDemoSignpost);
    // The view ends before the array's own terminator. Looping over the array itself would send
    // that zero too, and the one below would then be a second.
    for (const char16_t unit : std::u16string_view(kSignpostHelp)) m.U16(unit);
    m.U16(0);
    return {m};
}

// The demo's question items are tested first, so their serials do not reach DemoUse.
std::vector<Message> DemoUseOrAsk(uint32_t serial) {
    if (serial == kDemoSignpost) return {roadMenu()};
    if (serial == kDemoApples) return {snackMenu()};
    if (serial == kDemoDyeTub) {
        Message m(0x95);
        m.U32(kDemoDyeTub).U16(kDemoDyeRequest).U16(kDemoDyeTubGraphic);
        return {m};
    }
    return DemoUse(serial);
}

std::vector<Message> DemoTargetAnswerAndAsk(ClientMessage& answer) {
    std::vector<Message> out = DemoTargetAnswer(answer);
    // A non-empty answer is taken as the sign that a shed was placed. If DemoTargetAnswer also
    // replied to a failed placement, the name would be asked then too.
    if (!out.empty()) out.push_back(shedQuery());
    return out;
}

std::vector<Message> DemoNameOrProperties(uint32_t serial) {
    struct Property {
        uint32_t text;
        uint16_t number;
    };
    // Writes a title and then pairs of text and number. No count is sent, so the end mark closes
    // the list and cannot serve as a text number. The tub gives 500010, then 500011 with 20,
    // 500012 with 2, then the mark.
    const auto list = [serial](uint32_t title, std::initializer_list<Property> properties) {
        constexpr uint16_t kItemProperties = 16;
        constexpr uint32_t kListEnd = 0xFFFFFFFF;
        Message m(0xBF);
        m.U16(kItemProperties).U32(serial).U32(title);
        for (const Property& p : properties) m.U32(p.text).U16(p.number);
        m.U32(kListEnd);
        return std::vector<Message>{m};
    };
    if (serial == kDemoDyeTub) return list(kDemoTubTitleText, {{kDemoUsesText, 20}, {kDemoWeightText, 2}});
    if (serial == kDemoApples) return list(kDemoApplesTitleText, {{kDemoWeightText, 3}});
    return DemoNameOf(serial);
}

std::vector<Message> DemoMenuAnswer(ClientMessage& answer) {
    const uint32_t serial = answer.U32(1);
    const uint16_t menu = answer.U16(5);
    const uint16_t index = answer.U16(7);
    // Choices count from 1 and 0 means none, so the bounds are tested before one is subtracted for
    // the table. Index 2 gives "You take a potion."; index 4 is past the three snacks, falls
    // through to the signpost's test and fails there on the serial.
    if (serial == kDemoApples && menu == kDemoSnackMenu && index > 0 && index <= std::size(kDemoSnacks))
        return {systemLine(std::string("You take ") + kDemoSnacks[index - 1].name + ".")};
    // Index 3 reads the last road, "The Pond"; 0 and 4 are turned away before the table is
    // touched.
    if (serial != kDemoSignpost || menu != kDemoRoadMenu || index == 0 || index > std::size(kDemoRoads))
        return {};
    return {systemLine(std::string("The road to ") + kDemoRoads[index - 1] + " lies before you.")};
}

std::vector<Message> DemoHueAnswer(ClientMessage& answer) {
    if (answer.U32(1) != kDemoDyeTub || answer.U16(5) != kDemoDyeRequest) return {};
    const uint16_t hue = answer.U16(7);
    const WornItemData& tunic = kDemoPlayerWorn[kTunic];
    // Sends the tunic again with the same serial, graphic and layer, so only its hue differs. The
    // new hue lives in this message alone; kDemoPlayerWorn keeps its own.
    Message m(0x2E);
    m.U32(tunic.serial).U16(tunic.graphic).U8(0).U8(tunic.layer).U32(kDemoPlayer.serial).U16(hue);
    return {m, systemLine("You dip your tunic into the tub.")};
}

std::vector<Message> DemoQueryAnswer(ClientMessage& answer) {
    if (answer.U32(3) != kDemoSecondShed || answer.U16(7) != kDemoShedQuery || answer.U8(9) == 0) return {};
    const uint16_t length = answer.U16(10);
    // The length includes the terminator, which is left out of the name: for "Barn" it is 5 and
    // four characters are read. A length of 0 needs its own case, as 0 - 1u would wrap to a huge
    // count.
    const std::string name = answer.Text(12, length > 0 ? length - 1u : 0u);
    return {systemLine("Your shed is now called \"" + name + "\".")};
}

} // namespace shard
