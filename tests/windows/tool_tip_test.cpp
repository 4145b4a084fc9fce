#include "windows/windows_tool_tip_gump.h"

#include "gump/gump_test_hooks.h"
#include "support/app_sandbox.h"

#include <gtest/gtest.h>

namespace {

using ToolTips = vhtest::AppSandbox;

TEST_F(ToolTips, WithoutItsFrameArtsATipIsAPlainBox) {
    // No gump art at all: the frame's pieces have the wrong size, which must not end the program.
    auto* tip = new ToolTipGump(0, 0, u"word");
    ASSERT_GT(tip->GetHeight(), 0);
    EXPECT_GT(tip->GetWidth(), 8);
    const uint16_t* pixels = FramePixels(tip->CurrentFrame());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x0842);
    ResetGump();
}

TEST_F(ToolTips, AnEmptyTextEndsItsLayout) {
    // No word is wider than 0: the wrap widens from 0 and the layout still ends.
    auto* tip = new ToolTipGump(0, 0, u"");
    EXPECT_GE(tip->GetWidth(), 8);
    ResetGump();
}

} // namespace
