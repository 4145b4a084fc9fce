// The server's web page (0xA5). An address from the server is opened only when it is a web address
// (http or https) and only after the player agreed in a question box that names it.
#include "core/browser.h"
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/session_services.h"
#include "windows/windows_main_menu.h"

#include <algorithm>
#include <string>

namespace {

// The address the open question asks about.
std::string g_AskedAddress;

void openAskedAddress(CGump* box) {
    const std::string address = std::move(g_AskedAddress);
    g_AskedAddress.clear();
    delete box;
    SessionApp().openWebPage(address.c_str());
}

void refuseAskedAddress(CGump* box) {
    g_AskedAddress.clear();
    delete box;
}

} // namespace

void PacketManager::HandleWebPage(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const std::span<const uint8_t> rest = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleWebPage");
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    const std::string address(rest.begin(), end);

    if (!IsWebUrl(address)) {
        VHReport::warning("PacketManager::HandleWebPage: the address \"%s\" is not a web page; not opened.\n",
                          address.c_str());
        return;
    }
    // A second request replaces the question of the first.
    g_AskedAddress = address;
    const std::string question = "Open the web page " + address + " ?";
    CGumpManager::AddGump(new CYesNoGump(question.c_str(), openAskedAddress, refuseAskedAddress, 0), nullptr,
                          1);
}
