// The configuration of the demo install: "vh.cfg" with the options a first run of the demo wants,
// and "login.cfg" with the demo shard's address.
#include "mkworld.h"

#include "fixtures/config_writer.h"

namespace mkworld {

void writeConfiguration(WorldWriter& out, const WorldOptions& options) {
    // The intro only on a first launch asked for, all data from the install folder, no version patches; the
    // account and the character are the demo shard's; popup help stays on in English, as the shard answers
    // help requests; the tip of the day only on a first launch asked for, so that the end-to-end
    // tests' worlds open without it.
    out.write("vh.cfg", vhtest::configText({
                            options.firstLaunch ? "ClientFirstLaunch=yes" : "ClientFirstLaunch=no",
                            "ShowIntroAnim=off",
                            options.firstLaunch ? "ShowTips=yes" : "ShowTips=no",
                            "HdUsage=max",
                            "UseVerData=off",
                            "AcctID=demo",
                            "LastServerID=0",
                            "DefaultChar=0",
                            "GamePlayWindowSize=640x480",
                            "UseToolTips=on",
                            "PopupHelpEnabled=on",
                            "ColoredLighting=on",
                            "Footsteps=on",
                        }));
}

// The names of the keys by scan code as the client's own table gives them, for the keys the demo's
// macros use and their neighbours; the rest carry a name of their own so that none is empty.
std::string keyNamesText() {
    const std::string row1 = "QWERTYUIOP", row2 = "ASDFGHJKL", row3 = "ZXCVBNM";
    std::string text;
    for (int scan = 0; scan < 89; ++scan) {
        std::string name = "Key " + std::to_string(scan);
        if (scan >= 2 && scan <= 10) name = std::to_string(scan - 1);
        if (scan == 11) name = "0";
        if (scan >= 16 && scan < 16 + static_cast<int>(row1.size())) name = row1.substr(scan - 16, 1);
        if (scan >= 30 && scan < 30 + static_cast<int>(row2.size())) name = row2.substr(scan - 30, 1);
        if (scan >= 44 && scan < 44 + static_cast<int>(row3.size())) name = row3.substr(scan - 44, 1);
        if (scan >= 59 && scan <= 68) name = "F" + std::to_string(scan - 58);
        text += name + "\r\n";
    }
    return text;
}

void writeMacros(WorldWriter& out, const WorldOptions&) {
    out.write("keynames.txt", keyNamesText());
    // F1 says "Hello", F2 opens the journal, F3 the paperdoll, F4 the options, F5 the radar, Alt+W
    // toggles war mode.
    out.write("macros.txt", "F1 0 0 0\r\nSay Hello\r\n########\r\n"
                            "F2 0 0 0\r\nOpen Journal\r\n########\r\n"
                            "F3 0 0 0\r\nOpen Paperdoll\r\n########\r\n"
                            "F4 0 0 0\r\nOpen Configuration\r\n########\r\n"
                            "F5 0 0 0\r\nOpen Overview\r\n########\r\n"
                            "W 0 1 0\r\nWar/Peace\r\n########\r\n");
}

void writeLoginServers(WorldWriter& out, const WorldOptions& options) {
    const std::string server = "LoginServer=" + options.loginHost + "," + std::to_string(options.loginPort);
    out.write("login.cfg", vhtest::configText({server}));
}

} // namespace mkworld
