/*
 * Checks the texts that hang over objects or stack up at the screen's lower left: how long they
 * live, where they stand, which are trimmed, how they draw when covered and what a click on them
 * does. Texts enter through ShowSystemText or an object's AddBark, and the tests find them again
 * in the gump list or the object's text chain. Time is a clock the tests move by hand, so nothing
 * waits. Services a test replaces report into globals and are set back to empty at its end.
 */
#include "windows/windows_bark_gump.h"

#include "core/config_file.h"
#include "gump/gump_game_view_state.h"
#include "gump/gump_manager.h"
#include "gump/gump_targeting.h"
#include "gump/gump_test_hooks.h"
#include "platform/input.h"
#include "render/render_display.h"
#include "render/render_graphic_manager.h"
#include "render/render_spans.h"
#include "support/app_sandbox.h"
#include "windows/windows_journal.h"
#include "world/world_mobile.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class Barks : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        // The expected positions and the height limit further down are worked out from this size.
        GraphicManager::SetScreenSize(640, 480);
    }
    void TearDown() override {
        ResetGump();
        // Tests switch scaling, translation and the notoriety question; the reset keeps those
        // choices from reaching the next test.
        g_ConfigOptions = {};
        AppSandbox::TearDown();
    }

    // A click that stays single: the double-click time passes before the next tick.
    void singleClick(CBarkGump* bark) {
        bark->HandleLButtonDown(1, 1);
        bark->HandleLButtonUp(1, 1);
        clock().now += plat::doubleClickTime() + 1;
        // The clock has already moved when Tick looks, so the wait for a second click is over.
        bark->Tick();
    }

    // The barks of the gump list, topmost first.
    static std::vector<CBarkGump*> barks() {
        // The pointers are borrowed: one dangles as soon as its bark expires, is trimmed or is
        // deleted, so take a new list after such a change.
        std::vector<CBarkGump*> out;
        // Other gumps share this list, such as the CMapGump two tests add, so IsBark has to hold
        // before the downcast.
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsBark()) out.push_back(static_cast<CBarkGump*>(g));
        return out;
    }
};

TEST_F(Barks, LifetimeGrowsByStartedLines) {
    // A line is 15 pixels and lives 4000 ms, and the modifier is a percentage. Height 16 starts a
    // second line, so 2 x 4000 = 8000; height 30 at 50 percent gives 2 x 4000 / 2 = 4000. Without
    // scaling the height no longer counts, and a negative modifier ends at 0 instead of wrapping
    // round in the unsigned result.
    const struct {
        int32_t height;
        bool scale;
        int32_t modifier;
        uint32_t lifetime;
    } rows[] = {
        // One line shorter than the line height still lives one line's time.
        {14, true, 100, 4000},  {0, true, 100, 4000},   {15, true, 100, 4000}, {16, true, 100, 8000},
        {45, true, 100, 12000}, {45, false, 100, 4000}, {30, true, 50, 4000},  {30, true, -5, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.height << " scale " << row.scale << " x" << row.modifier);
        g_ConfigOptions.scaleBarkTimes = row.scale;
        g_ConfigOptions.barkTimeModifier = row.modifier;
        EXPECT_EQ(BarkLifetime(row.height), row.lifetime);
    }
}

TEST_F(Barks, AOneLineTextOutlivesTheNextUpdateAndGoesAfterItsTime) {
    ASSERT_TRUE(ShowSystemText(0, 3, "short"));
    ASSERT_EQ(barks().size(), 1u);
    const CBarkGump* bark = barks()[0];
    ASSERT_GT(bark->GetHeight(), 0);
    // Being lower than one line is the point here: counting whole lines would give 0 and the first
    // update would remove the text.
    ASSERT_LT(bark->GetHeight(), 15);
    CGumpManager::UpdateBarks();
    ASSERT_EQ(barks().size(), 1u);
    // Exactly at its lifetime the text still stands; it takes one more millisecond to remove it.
    clock().now += 4000;
    CGumpManager::UpdateBarks();
    EXPECT_EQ(barks().size(), 1u);
    clock().now += 1;
    CGumpManager::UpdateBarks();
    EXPECT_TRUE(barks().empty());
}

TEST_F(Barks, SystemTextsStackUpwardFromTheBottomLeft) {
    for (const char* text : {"first", "second", "third"}) ASSERT_TRUE(ShowSystemText(0, 3, text));
    const std::vector<CBarkGump*> shown = barks();
    ASSERT_EQ(shown.size(), 3u);
    // Newest topmost in the list and lowest on screen, 45 pixels above the bottom.
    EXPECT_EQ(shown[0]->text, "third");
    EXPECT_EQ(shown[0]->GetY() + shown[0]->GetHeight(), 480 - 45);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->GetX(), 0);
        if (i > 0) {
            // Each older text ends where the next newer one begins, with no gap.
            EXPECT_EQ(shown[i]->GetY() + shown[i]->GetHeight(), shown[i - 1]->GetY()) << i;
        }
    }
    // The newest going leaves the older ones where they stood, and the chain still links them.
    const int32_t secondY = shown[1]->GetY();
    // Deleting the gump directly must unlink it from both the gump list and the chain. shown[0]
    // dangles from here on, so the checks use the other two.
    delete shown[0];
    EXPECT_EQ(barks().size(), 2u);
    EXPECT_EQ(shown[1]->GetY(), secondY);
    EXPECT_EQ(shown[1]->newer, nullptr);
    EXPECT_EQ(shown[1]->GetOlder(), shown[2]);
}

TEST_F(Barks, AChainTallerThanTheScreenLosesItsOldest) {
    constexpr int kTexts = 200;
    for (int i = 0; i < kTexts; ++i) ASSERT_TRUE(ShowSystemText(0, 3, ("line " + std::to_string(i)).c_str()));
    const std::vector<CBarkGump*> shown = barks();
    int32_t total = 0;
    for (const CBarkGump* b : shown) total += b->GetHeight();
    // Guards the test itself: if all the texts fitted, nothing would have to go and the checks
    // below would prove nothing.
    ASSERT_GT(shown[0]->GetHeight() * kTexts, 480) << "the texts together are taller than the screen";
    EXPECT_LE(total, 479);
    EXPECT_LT(shown.size(), static_cast<size_t>(kTexts));
    // The newest stay, the oldest went.
    EXPECT_EQ(shown[0]->text, "line 199");
    EXPECT_EQ(shown.back()->text, "line " + std::to_string(kTexts - static_cast<int>(shown.size())));
    for (const CBarkGump* b : shown) EXPECT_GE(b->GetY(), 0);
}

TEST_F(Barks, AnObjectsTextsAreTrimmedSparingPinnedOnesAndGoWithIt) {
    {
        // The inner scope ends the object's life before the last check, which expects its texts to
        // have left the gump list with it.
        CObj obj(100);
        // The last argument pins the text; those added after it pass 0.
        obj.AddBark("pinned", 0, 3, nullptr, 1);
        for (const char* text : {"one", "two", "three", "four"}) obj.AddBark(text, 0, 3, nullptr, 0);
        std::vector<std::string> chain;
        for (const CBarkGump* b = obj.GetTextChain(); b != nullptr; b = b->GetOlder())
            chain.push_back(b->text);
        // Newest first. Of the four unpinned texts the last two remain, while the pinned one stays
        // although it is the oldest.
        EXPECT_EQ(chain, (std::vector<std::string>{"four", "three", "pinned"}));
        EXPECT_EQ(barks().size(), 3u);
        // Stacked over the object: the newest lowest.
        EXPECT_LE(obj.GetTextChain()->GetOlder()->GetY(), obj.GetTextChain()->GetY());
    }
    EXPECT_TRUE(barks().empty());
}

TEST_F(Barks, JournalLinesCarryTheSpeaker) {
    CObj obj(100);
    // The speaker is state kept by TextManager, not an argument of AddBark, so it is set before
    // each text. The kind decides the form of the journal line.
    TextManager::SetSpeaker(kSpeechKindSpoken, "Edda");
    obj.AddBark("hello", 0, 3, nullptr, 0);
    TextManager::SetSpeaker(kSpeechKindLabel, "Edda");
    obj.AddBark("Edda", 0, 3, nullptr, 0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Edda: hello", "You see: Edda"}));
}

namespace {

struct Translation {
    std::string language;
    std::u16string text;
    // Starts at 1 so that the 0 expected later must have come from the callback.
    uint32_t serial = 1;
    int calls = 0;
};
Translation g_Translation;

} // namespace

TEST_F(Barks, AnOverlappedTextDrawsAtHalfStrengthAndTheNewerOneAsItIs) {
    if (BackBufferPixels() == nullptr) CreateBackBuffer();
    ASSERT_NE(BackBufferPixels(), nullptr);
    // Two objects give two separate chains, so the overlap is between texts of different speakers.
    CObj first(100), second(101);
    first.AddBark("older", 0, 3, nullptr, 0);
    second.AddBark("newer", 0, 3, nullptr, 0);
    CBarkGump* older = first.GetTextChain();
    CBarkGump* newer = second.GetTextChain();
    ASSERT_TRUE(older != nullptr && newer != nullptr);
    newer->SetPosition(300, 200);
    // Half its own width to the right, the older text still lies partly under the newer one.
    older->SetPosition(300 + older->GetWidth() / 2, 200);
    EXPECT_TRUE(IsCovered(older));
    EXPECT_FALSE(IsCovered(newer)) << "only a text above it covers it";
    newer->SetPosition(0, 0);
    EXPECT_FALSE(IsCovered(older)) << "a text apart covers nothing";
    // Both now share their top left corner, so the older one is covered again for the drawing
    // below.
    newer->SetPosition(300 + older->GetWidth() / 2, 200);

    constexpr uint16_t kWorld = 0x0842;
    const auto drawnOver = [&](CBarkGump* bark) {
        // Refilled before each draw, so the older text's pixels cannot pass for the newer one's.
        std::fill_n(BackBufferPixels(), BackBufferWidth() * BackBufferHeight(), kWorld);
        bark->Draw({0, 0, BackBufferWidth(), BackBufferHeight()});
    };
    const auto shown = [](int32_t x, int32_t y) {
        return BackBufferPixels()[static_cast<size_t>(y) * static_cast<size_t>(BackBufferWidth()) +
                                  static_cast<size_t>(x)];
    };
    const uint16_t* frame = FramePixels(older->CurrentFrame());
    ASSERT_NE(frame, nullptr);
    // Each channel halved, its top bit kept clear, in the back buffer's layout.
    const uint16_t mask = BackBufferFormat() == plat::PixelFormat::Rgb565 ? 0x7BEF : 0x3DEF;
    int textPixels = 0;
    drawnOver(older);
    for (int32_t y = 0; y < older->GetHeight(); ++y)
        for (int32_t x = 0; x < older->GetWidth(); ++x) {
            // Rows of the frame lie pitch pixels apart, which is kept apart from the visible
            // width.
            const uint16_t p = frame[static_cast<size_t>(y) * static_cast<size_t>(older->pitch) + x];
            // The mask drops the bit that the shift pushes from one channel into the next. In 565
            // a text pixel FFFF over 0842 gives 7BEF + 0021 = 7C10, and the final | 1 makes it
            // 7C11, so a mixed pixel is never 0.
            const uint16_t half = static_cast<uint16_t>((((kWorld >> 1) & mask) + ((p >> 1) & mask)) | 1);
            // A 0 in the frame is transparent and leaves the background as it was.
            EXPECT_EQ(shown(older->GetX() + x, older->GetY() + y), p == 0 ? kWorld : half) << x << "," << y;
            textPixels += p != 0;
        }
    // A blank frame would pass the loop above without testing any blending.
    EXPECT_GT(textPixels, 0);

    const uint16_t* newerFrame = FramePixels(newer->CurrentFrame());
    drawnOver(newer);
    for (int32_t y = 0; y < newer->GetHeight(); ++y)
        for (int32_t x = 0; x < newer->GetWidth(); ++x) {
            const uint16_t p = newerFrame[static_cast<size_t>(y) * static_cast<size_t>(newer->pitch) + x];
            EXPECT_EQ(shown(newer->GetX() + x, newer->GetY() + y), p == 0 ? kWorld : p) << x << "," << y;
        }
}

TEST_F(Barks, ASingleClickAsksForTheTranslationOnlyWhenThePlayerTranslatesByHand) {
    g_Translation = {};
    SetBarkServices({.translate = [](const char* language, const char16_t* text, uint32_t serial) {
        // The new record is built in full before it is assigned, so calls + 1 still reads the old
        // count.
        g_Translation = {language, text, serial, g_Translation.calls + 1};
        return true;
    }});
    CObj sign(100);
    sign.AddBark("Hej", 0, 3, nullptr, 0);
    CBarkGump* bark = sign.GetTextChain();
    ASSERT_NE(bark, nullptr);
    g_ConfigOptions.translationServerAutomatic = true;
    singleClick(bark);
    EXPECT_EQ(g_Translation.calls, 0) << "automatic translation asks no more on a click";
    g_ConfigOptions.translationServerAutomatic = false;
    singleClick(bark);
    EXPECT_EQ(g_Translation.calls, 1);
    EXPECT_EQ(g_Translation.language, "enu");
    EXPECT_EQ(g_Translation.text, u"Hej");
    EXPECT_EQ(g_Translation.serial, 0u) << "a static object has no serial";

    // Both clicks fall within the double-click time because the clock does not move until after
    // the second release.
    bark->HandleLButtonDown(1, 1);
    bark->HandleLButtonUp(1, 1);
    bark->HandleLButtonDown(1, 1);
    bark->HandleLButtonUp(1, 1);
    clock().now += plat::doubleClickTime() + 1;
    bark->Tick();
    EXPECT_EQ(g_Translation.calls, 1) << "a double click is no single click";
    SetBarkServices({});
}

namespace {

struct Picks {
    std::vector<uint32_t> serials;
    bool shown = true;
    TargetIntent intent = TargetIntent::Neutral;
};
Picks g_Picks;

} // namespace

TEST_F(Barks, ASingleClickOnAMobilesTextTargetsItUnlessTheNotorietyQuestionStopsIt) {
    g_Picks = {};
    TargetCursor cursor;
    // shown plays the open request: end clears it, but pickInWorld does not, so after a pick the
    // next click still finds the request open.
    cursor.active = [] { return g_Picks.shown; };
    cursor.end = [] { g_Picks.shown = false; };
    cursor.intent = [] { return g_Picks.intent; };
    cursor.pickInWorld = [](const WorldTarget* picked) {
        g_Picks.serials.push_back(picked != nullptr ? picked->serial : 0);
    };
    SetTargetCursor(cursor);
    auto* view = new CMapGump();
    CGumpManager::AddGump(view, nullptr, 0);
    CMobile villager(0x200, 400);
    // The harmful case below relies on this value marking the villager as innocent.
    villager.SetNotoriety(1);
    villager.AddBark("Well met", 0, 3, nullptr, 0);
    CBarkGump* bark = villager.GetTextChain();
    ASSERT_NE(bark, nullptr);
    g_ConfigOptions.notorietyQuery = true;
    singleClick(bark);
    EXPECT_EQ(g_Picks.serials, (std::vector<uint32_t>{0x200})) << "a neutral request takes the speaker";

    g_Picks.intent = TargetIntent::Harmful;
    singleClick(bark);
    EXPECT_EQ(g_Picks.serials.size(), 1u) << "harm to an innocent asks first";
    EXPECT_FALSE(g_Picks.shown) << "the cursor went down for the question";

    // Opened again by hand, since the question closed it; the intent is still harmful, so the
    // option alone makes the difference.
    g_Picks.shown = true;
    g_ConfigOptions.notorietyQuery = false;
    singleClick(bark);
    EXPECT_EQ(g_Picks.serials, (std::vector<uint32_t>{0x200, 0x200})) << "without the question it is taken";

    g_Picks.shown = false;
    singleClick(bark);
    EXPECT_EQ(g_Picks.serials.size(), 2u) << "no request open, nothing targeted";
    villager.DeleteAllBarks();
    // Later tests must not reach g_Picks through these callbacks.
    SetTargetCursor({});
}

TEST_F(Barks, AClickedItemsNameHangsFromThePressPointAndASpeechFromTheItem) {
    auto* view = new CMapGump();
    CGumpManager::AddGump(view, nullptr, 0);
    // Sets the press point directly, as no click is made on the view.
    view->pressX = 200;
    view->pressY = 150;
    CObj item(100);
    TextManager::SetSpeaker(kSpeechKindLabel, "apples");
    item.AddBark("apples", 0, 3, nullptr, 0);
    const CBarkGump* name = item.GetTextChain();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->atPressPoint);
    // Centred on the press point with its lower edge there: a text 40 wide and 12 high would stand
    // at (180, 138).
    EXPECT_EQ(name->GetX(), 200 - name->GetWidth() / 2);
    EXPECT_EQ(name->GetY(), 150 - name->GetHeight());

    CObj other(101);
    // The speaker's name is the same as before, so the kind alone accounts for the different
    // place.
    TextManager::SetSpeaker(kSpeechKindSpoken, "apples");
    other.AddBark("crunch", 0, 3, nullptr, 0);
    EXPECT_FALSE(other.GetTextChain()->atPressPoint) << "speech hangs over its object";

    CMobile villager(0x200, 400);
    // The kind is label again, as for the apples, so here it is the mobile that makes the
    // difference.
    TextManager::SetSpeaker(kSpeechKindLabel, "Edda");
    villager.AddBark("Edda", 0, 3, nullptr, 0);
    EXPECT_FALSE(villager.GetTextChain()->atPressPoint) << "a mobile's name hangs over its head";
    villager.DeleteAllBarks();
}

} // namespace
