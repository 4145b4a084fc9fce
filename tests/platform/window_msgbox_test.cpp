/*
 * Runs message boxes without a display, where they are answered at once with IDOK, written to
 * stderr as caption and text, and, as the first test shows, recorded in call order.
 */
#include "platform/msgbox.h"

#include "platform/app.h"
#include "platform/test_hooks.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowMessageBox, HeadlessBoxGoesToStderrAndIsRecorded) {
    ASSERT_TRUE(plat::init(plat::Backend::Headless));
    plat::clearRecordedMessageBoxes();
    struct Row {
        const char* text;
        const char* caption;
        plat::UINT flags;
        const char* stderrLine;
        // Differs from the given caption for a null one, which becomes "Error".
        const char* recordedCaption;
    } rows[] = {
        {"Failed to create primary surface.", "Note!", plat::MB_OK,
         "Note!: Failed to create primary surface.\n", "Note!"},
        {"Out of memory", nullptr, plat::MB_ICONHAND, "Error: Out of memory\n", "Error"},
        {"caf\xE9", "\x80", plat::MB_ICONINFORMATION, "\xE2\x82\xAC: caf\xC3\xA9\n", "\x80"},
    };
    for (const Row& r : rows) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(plat::messageBox(nullptr, r.text, r.caption, r.flags), plat::IDOK);
        // Stderr gets UTF-8 while the record keeps the bytes given: caption 0x80 prints as E2 82
        // AC, the euro sign, yet is recorded as 0x80.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.stderrLine);
    }
    const auto boxes = plat::test::messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, rows[i].text);
        EXPECT_EQ(boxes[i].caption, rows[i].recordedCaption);
        EXPECT_EQ(boxes[i].flags, rows[i].flags);
    }
    plat::shutdown();
}

// No init call comes first here.
TEST(WindowMessageBox, WorksBeforeTheLayerStarts) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(plat::messageBox(nullptr, "early", "Start", plat::MB_OK), plat::IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Start: early\n");
}

} // namespace
