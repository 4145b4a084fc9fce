// The game masters' help queue: the call in the queue box and the game master's menu on it.
#include "chat/chat_help_queue.h"

#include "chat/chat_escalate.h"
#include "gump/gump_html_box.h"
#include "gump/gump_manager.h"
#include "gump/gump_mouse_manager.h"
#include "platform/app.h"
#include "windows/windows_choice_list.h"

#include <cctype>
#include <cstdio>
#include <string_view>

uint32_t HelpQueueSelection = kNoHelpQueueSelection;
HelpCall g_CurrentHelpCall;
CHTMLBox* g_pQueueBox = nullptr;

namespace {

// The pointers are null until SetHelpQueueServices installs them, so each use below tests its
// pointer first.
HelpQueueServices g_services;

constexpr uint32_t kQueueBoxStyle = 0x2002;
// Lies outside the codes 0 to 12 that the other "Done" items produce, so RunGMMenuCommand can tell
// the escalation apart by code alone.
constexpr int32_t kEscalateCode = 14;
constexpr uint8_t kVisList = 0x6B;
constexpr uint8_t kDone = 0xDB;

// The box's markup has no entities: a backslash makes the next character plain text (and stays
// shown). Outside a tag only "<" starts markup; a quote would protect what follows it from parsing
// and a backslash would escape the tag behind it, so those are made plain as well.
template <typename Char> std::basic_string<Char> escapeMarkup(std::basic_string_view<Char> text) {
    // For example, a<b "c" becomes a\<b \"c\". A ">" needs no backslash, because without an active
    // "<" there is no tag for it to close.
    std::basic_string<Char> out;
    for (const Char c : text) {
        if (c == '<' || c == '"' || c == '\\') out += static_cast<Char>('\\');
        out += c;
    }
    return out;
}
std::string escapeMarkup(const std::string& text) {
    return escapeMarkup(std::string_view(text));
}

const char* typeText(uint32_t type) {
    switch (type) {
    case 0:
        return "STUCK<BR>";
    case 1:
        return "OTHER<BR>";
    case 2:
        return "HARASSMENT<BR>";
    case 3:
        return "ADVICE<BR>";
    case 4:
        return "TRANSFER<BR>";
    case 8:
        return "HELPME<BR>";
    default:
        return "UNKNOWN<BR>";
    }
}

// Facets 0 to 2 index the table; the bound check keeps a larger number from the server from
// reading past it.
const char* facetName(uint16_t facet) {
    static constexpr const char* kNames[] = {"Durnhal", "Veylen", "Othmire"};
    return facet < std::size(kNames) ? kNames[facet] : "Unknown";
}

// Output beyond 511 characters is cut, since the buffer also holds the terminating zero. Long free
// text should therefore be appended outside this helper, as HelpCallHtml does with the call's
// text.
template <typename... Args> std::string format(const char* pattern, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

void speech(const std::string& text) {
    if (g_services.speech != nullptr) g_services.speech(text.c_str());
}

void systemText(const std::string& text) {
    if (g_services.systemText != nullptr) g_services.systemText(text.c_str());
}

uint32_t playerSerial() {
    return g_services.playerSerial != nullptr ? g_services.playerSerial() : 0;
}

void deleteQueueBox() {
    if (g_pQueueBox == nullptr) return;
    // The next queue box opens where this one was left.
    CHTMLBox::LastPlace() = {g_pQueueBox->GetX(), g_pQueueBox->GetY(), g_pQueueBox->GetWidth(),
                             g_pQueueBox->GetHeight()};
    // The global is cleared before the close, so code that runs during it finds no queue box
    // instead of one that is going away.
    CHTMLBox* box = g_pQueueBox;
    g_pQueueBox = nullptr;
    CloseGumpCallback(box);
}

// The id is what RunGMMenuCommand switches on, so rows can be reordered freely, but an id can only
// change together with that method.
struct MenuItem {
    const char* label;
    int32_t id;
};
// The menu's items in order, the submenus flattened under their headings.
constexpr MenuItem kMenu[] = {
    {"Player: Find Player", 20},
    {"Player: Goto Scene", 21},
    {"Player: Transfer", 5},
    {"Player: Jail", 3},
    {"Player: See Skills", 38},
    {"Player: Follow", 39},
    {"Player: Stop Follow", 40},
    {"Done: Valid Counselor Call", 23},
    {"Done: Harassment", 24},
    {"Done: Stuck In Map", 25},
    {"Done: Improper Counselor Call", 26},
    {"Done: Lag", 27},
    {"Done: Repeat Caller", 28},
    {"Done: Done without Response", 29},
    {"Done: Macroer - Done", 30},
    {"Done: Macroer - Not Macroing", 31},
    {"Done: Macroer - Busted", 32},
    {"Done: Improper Housing", 33},
    {"Done: Treasure Chest", 34},
    {"Done: Unreachable Corpse", 35},
    {"Done: Escalate", 37},
    {"Close", 1},
};

class GMMenuGump;
GMMenuGump* g_menu = nullptr;

// The popup listens to its own choices and passes the picked row's id to RunGMMenuCommand. Its
// height follows the table: 22 items give 35 + 22 * 18 = 431.
class GMMenuGump final : public CPopupChoiceGump, public ChoiceListener {
public:
    GMMenuGump() : CPopupChoiceGump(nullptr, 3500, 240, 35 + static_cast<int32_t>(std::size(kMenu)) * 18) {
        debugName = "gm menu";
        listener = this;
        g_menu = this;
        for (const MenuItem& item : kMenu) AddChoice(static_cast<uint32_t>(item.id), item.label, 0);
    }
    ~GMMenuGump() override {
        // The test keeps an older menu, destroyed after a newer one has registered itself, from
        // clearing the newer one's pointer.
        if (g_menu == this) g_menu = nullptr;
    }
    void OnChoice(int32_t) override {
        // The row comes from picked rather than from the argument; a negative or too large value
        // means there is no entry to run.
        if (picked < 0 || picked >= count) return;
        RunGMMenuCommand(static_cast<int32_t>(entries[static_cast<size_t>(picked)].id));
    }
};

} // namespace

bool SameServerName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts to unsigned
    // char. Only names of equal length get here, so one index serves both, and two empty names
    // match.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void SetHelpQueueServices(const HelpQueueServices& services) {
    g_services = services;
}

std::string HelpQueueCountText(uint32_t count) {
    if (count == 0) return "There are currently 0 calls in the global queue that you can answer.";
    if (count == 1) return "There is currently 1 call in the global queue that you can answer.";
    return format("There are currently %u calls in the global queue that you can answer.", count);
}

void ShowGlobalQueueCount(uint32_t count) {
    systemText(HelpQueueCountText(count));
}

// The 8-bit part is built first and widened in one go; the call's own text is already 16-bit, so
// it is escaped separately and appended last.
std::u16string HelpCallHtml(const HelpCall& call) {
    std::string html;
    html += format("Customer: %s %u (%u) %s<BR>", escapeMarkup(call.customerName).c_str(), call.firstNumber,
                   call.secondNumber, call.customer == kCustomerOffline ? "Offline" : "");
    html += format("Coords: %s (%u,%u,%d) map %s<BR>", escapeMarkup(call.serverName).c_str(), call.x, call.y,
                   call.z, facetName(call.facet));
    html += format("ID: %u  Rank: %u  Volume: %u<BR>", call.callId, call.rank, call.volume);
    html += "Type: ";
    html += typeText(call.type);
    // Works on a copy and leaves out parts that are not needed: 3725 seconds give "1h 2m 5s", 3605
    // give "1h 5s" and 42 give "42s".
    uint32_t age = call.age;
    std::string time;
    if (age > 3600) {
        time += format("%uh ", age / 3600);
        age %= 3600;
    }
    if (age > 60) {
        time += format("%um ", age / 60);
        age %= 60;
    }
    time += format("%us", age);
    html += format("Call Time: %s<BR>", time.c_str());
    html += format("<BR>[%s] ", escapeMarkup(call.language).c_str());
    std::u16string out;
    // The cast to unsigned char keeps bytes from 0x80 up at their own value instead of
    // sign-extending them.
    for (const char c : html) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out + escapeMarkup(std::u16string_view(call.text));
}

void ShowHelpCall(const HelpCall& call) {
    // An empty answer leaves the open box, the current call and the selection as they were.
    if (call.callId == kNoHelpCall) {
        systemText("There is nothing in the queue available to you at this time.");
        return;
    }
    const std::u16string html = HelpCallHtml(call);
    // An open box is reused and only gets new text, so it keeps the place and size the game master
    // gave it.
    if (g_pQueueBox == nullptr) {
        g_pQueueBox = new CHTMLBox(nullptr, 0, kQueueBoxStyle, 0, false);
        const CHTMLBox::Place& place = CHTMLBox::LastPlace();
        g_pQueueBox->SetRect(place.x, place.y, place.width, place.height);
        g_pQueueBox->queueBox = true;
        g_pQueueBox->movable = true;
        g_pQueueBox->resizable = true;
        CGumpManager::AddGump(g_pQueueBox, nullptr, 0);
    }
    g_pQueueBox->SetText(html.c_str(), 0);
    // Stored before the server check, so the menu acts on this call even when the method returns
    // early below.
    g_CurrentHelpCall = call;
    const std::string current =
        g_services.currentServer != nullptr ? g_services.currentServer() : std::string();
    // Either the flag or a matching name is enough to count as the same server. Otherwise a
    // connection to the named server is needed first, and a missing service counts as having none.
    if (call.sameServer == 0 && !SameServerName(call.serverName, current)) {
        if (g_services.saveAndFindServer == nullptr || !g_services.saveAndFindServer(call.serverName)) {
            systemText(format("You are not connected to %s!", call.serverName.c_str()));
            return;
        }
        speech(format("=tp (%u %u) f", 6000 + static_cast<uint32_t>(plat::crtRand() % 15),
                      2000 + static_cast<uint32_t>(plat::crtRand() % 15)));
        return;
    }
    // Reached only for a call on the current server. An offline customer has the same value as
    // kNoHelpQueueSelection, so such a call leaves no mobile selected.
    HelpQueueSelection = call.customer;
}

// Ids 1 to 21 and 38 to 40 run one command and return. The "Done" ids go on below the switch,
// where they close the call; an id that is neither does nothing.
void RunGMMenuCommand(int32_t item) {
    const HelpCall& call = g_CurrentHelpCall;
    // An offline customer is no customer: following falls back to the game master himself.
    const bool noCustomer = call.customer == 0 || call.customer == kCustomerOffline;
    switch (item) {
    case 1:
        deleteQueueBox();
        return;
    case 3:
        speech(format("=ip #%u", call.customer));
        return;
    case 5:
        speech(format("=tr #%u", call.customer));
        return;
    case 20:
        speech(format("=go #%u", call.customer));
        return;
    case 21:
        // Every facet goes by the same letter.
        speech(format("=tp (%u %u %d) i", call.x, call.y, call.z));
        return;
    case 38:
        speech(format("=ss %u", call.customer));
        return;
    case 39:
        speech(format("=fl #%u", noCustomer ? playerSerial() : call.customer));
        return;
    case 40:
        speech(format("=fl #%u", playerSerial()));
        return;
    default:
        break;
    }
    if (!((item >= 23 && item <= 35) || item == 37)) return;
    // Ids 23 to 35 map to codes 0 to 12, so "Done: Lag" (27) sends 4. Id 37 is set apart because
    // the subtraction would give 14 only by coincidence of the numbering.
    const int32_t code = item == 37 ? kEscalateCode : item - 23;
    // Sent for the escalation too: following the player's own serial is the same command as "Stop
    // Follow".
    speech(format("=fl #%u", playerSerial()));
    // The escalation keeps the box open until its text is sent.
    if (code == kEscalateCode) {
        new CEscalateGump(code, g_pQueueBox);
        return;
    }
    if (g_services.textCommand != nullptr) g_services.textCommand(kVisList, "vislist 0");
    // The serial is handed to the redraw before the reset overwrites it; without a selection there
    // is nothing to redraw.
    if (HelpQueueSelection != kNoHelpQueueSelection) {
        if (g_services.redrawObject != nullptr) g_services.redrawObject(HelpQueueSelection);
        HelpQueueSelection = kNoHelpQueueSelection;
    }
    if (g_services.textCommand != nullptr) g_services.textCommand(kDone, format("%d", code).c_str());
    deleteQueueBox();
}

void OpenGMMenu() {
    // At most one menu is kept: an open one is closed before its replacement is made.
    if (g_menu != nullptr) CloseGumpCallback(g_menu);
    MouseManager::SetCapture(nullptr);
    auto* menu = new GMMenuGump();
    int32_t x = 0, y = 0;
    MouseManager::GetMousePos(&x, &y);
    menu->SetPosition(x, y);
    CGumpManager::AddGump(menu, nullptr, 0);
    // Opened near a screen edge the menu could reach past it, so it is clamped once its position
    // is set.
    menu->ClampToScreen();
    // The rows are drawn into the frame once they are all in.
    menu->Redraw();
}
