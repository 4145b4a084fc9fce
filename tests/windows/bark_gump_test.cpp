#include "windows/windows_bark_gump.h"

#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "gump/gump_test_hooks.h"
#include "render/render_graphic_manager.h"
#include "support/app_sandbox.h"
#include "windows/windows_journal.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class Barks : public vhtest::AppSandbox {
protected:
    void SetUp() override {
        AppSandbox::SetUp();
        GraphicManager::SetScreenSize(640, 480);
    }
    void TearDown() override {
        ResetGump();
        g_ConfigOptions = {};
        AppSandbox::TearDown();
    }

    // The barks of the gump list, topmost first.
    static std::vector<CBarkGump*> barks() {
        std::vector<CBarkGump*> out;
        for (CGump* g = CGumpManager::GetTopGump(); g != nullptr; g = g->next)
            if (g->IsBark()) out.push_back(static_cast<CBarkGump*>(g));
        return out;
    }
};

TEST_F(Barks, LifetimeGrowsByStartedLines) {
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
    ASSERT_LT(bark->GetHeight(), 15);
    CGumpManager::UpdateBarks();
    ASSERT_EQ(barks().size(), 1u);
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
            EXPECT_EQ(shown[i]->GetY() + shown[i]->GetHeight(), shown[i - 1]->GetY()) << i;
        }
    }
    // The newest going leaves the older ones where they stood, and the chain still links them.
    const int32_t secondY = shown[1]->GetY();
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
        CObj obj(100);
        obj.AddBark("pinned", 0, 3, nullptr, 1);
        for (const char* text : {"one", "two", "three", "four"}) obj.AddBark(text, 0, 3, nullptr, 0);
        std::vector<std::string> chain;
        for (const CBarkGump* b = obj.GetTextChain(); b != nullptr; b = b->GetOlder())
            chain.push_back(b->text);
        EXPECT_EQ(chain, (std::vector<std::string>{"four", "three", "pinned"}));
        EXPECT_EQ(barks().size(), 3u);
        // Stacked over the object: the newest lowest.
        EXPECT_LE(obj.GetTextChain()->GetOlder()->GetY(), obj.GetTextChain()->GetY());
    }
    EXPECT_TRUE(barks().empty());
}

TEST_F(Barks, JournalLinesCarryTheSpeaker) {
    CObj obj(100);
    TextManager::SetSpeaker(kSpeechKindSpoken, "Edda");
    obj.AddBark("hello", 0, 3, nullptr, 0);
    TextManager::SetSpeaker(kSpeechKindLabel, "Edda");
    obj.AddBark("Edda", 0, 3, nullptr, 0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Edda: hello", "You see: Edda"}));
}

} // namespace
