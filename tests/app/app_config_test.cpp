// What the managers above the foundation take from the configuration as each line is read.
#include "app/app_state.h"
#include "core/config_file.h"
#include "render/render_graphic_manager.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds configuration lines through CApp::readConfig and checks the view size that arrives in
// GraphicManager. SetUp installs the application's directive hook, the link from a read line to
// the manager; each row then writes its own vh.cfg and reads it.
class AppConfig : public vhtest::FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        SetConfigDirectiveHook(CApp::OnConfigDirective);
    }
};

// Width and height must both fit: 800x480 leaves 640x480, as do 1024x768 and plain text. The last
// valid line wins, so 800x600 followed by 640x480 ends at 640.
TEST_F(AppConfig, TheGameViewSizeReachesTheGraphicManager) {
    const struct {
        std::vector<std::string> lines;
        int width;
        int height;
    } rows[] = {
        {{"GamePlayWindowSize=800x600"}, 800, 600},
        {{"GamePlayWindowSize=800x480"}, 640, 480},
        {{"GamePlayWindowSize=1024x768"}, 640, 480},
        {{"GamePlayWindowSize=800x600", "GamePlayWindowSize=640x480"}, 640, 480},
        // Fields the text does not give keep the size as it is.
        {{"GamePlayWindowSize=800x600", "GamePlayWindowSize=800"}, 800, 600},
        {{"GamePlayWindowSize=big"}, 640, 480},
    };
    for (const auto& row : rows) {
        // A restarted manager and a removed user directory keep one row's size out of the next.
        GraphicManager::startup();
        std::filesystem::remove_all(user());
        std::string text;
        for (const std::string& line : row.lines) text += line + "\r\n";
        vhtest::writeFile(hd() / "vh.cfg", text);
        CApp::readConfig("vh.cfg", false);
        EXPECT_EQ(GraphicManager::GetScreenWidth(), row.width) << row.lines.back();
        EXPECT_EQ(GraphicManager::GetScreenHeight(), row.height) << row.lines.back();
        EXPECT_EQ(GraphicManager::GetScreenCenterX(), row.width / 2);
        GraphicManager::shutdown();
    }
    EXPECT_EQ(GraphicManager::GetScreenWidth(), 640);
}

} // namespace
