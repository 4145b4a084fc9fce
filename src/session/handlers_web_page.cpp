// The server's web page (0xA5). An address from the server is opened only when it is a web address
// (http or https) and only after the player agreed in a question box that names it.
#include "core/report_log.h"
#include "gump/gump_manager.h"
#include "net/message_fields.h"
#include "session/handlers_catalogue.h"
#include "session/session_services.h"
#include "windows/windows_main_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// The address the open question asks about.
std::string g_AskedAddress;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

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

bool PacketManager::IsWebAddress(std::string_view address) {
    const bool web =
        startsWithIgnoringCase(address, "http://") || startsWithIgnoringCase(address, "https://");
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F;
    });
    return web && printable && address.find("://") + 3 < address.size();
}

void PacketManager::HandleWebPage(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const std::span<const uint8_t> rest = fields.ReadBytes(fields.Remaining());
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleWebPage");
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    const std::string address(rest.begin(), end);

    if (!IsWebAddress(address)) {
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
