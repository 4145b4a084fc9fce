// The configuration of the demo install: "vh.cfg" with the options a first run of the demo wants,
// and "login.cfg" with the demo shard's address.
#include "mkworld.h"

#include "fixtures/config_writer.h"

namespace mkworld {

void writeConfiguration(WorldWriter& out, const WorldOptions&) {
    // No intro on the first run, all data from the install folder, no version patches; the account
    // and the character are the demo shard's; popup help stays on in English, as the shard answers
    // help requests.
    out.write("vh.cfg", vhtest::configText({
                            "ClientFirstLaunch=no",
                            "ShowIntroAnim=off",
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

void writeLoginServers(WorldWriter& out, const WorldOptions& options) {
    const std::string server = "LoginServer=" + options.loginHost + "," + std::to_string(options.loginPort);
    out.write("login.cfg", vhtest::configText({server}));
}

} // namespace mkworld
