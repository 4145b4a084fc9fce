// The game masters' help queue: the count of waiting calls, the current call shown in the queue box,
// and the commands of the game master's menu on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CHTMLBox;

constexpr uint32_t kNoHelpQueueSelection = 0xFFFFFFFF;
constexpr uint32_t kNoHelpCall = 0xFFFFFFFF;
constexpr uint32_t kCustomerOffline = 0xFFFFFFFF;

// The mobile whose help call the game master picked on the queue's page; kNoHelpQueueSelection for
// none. The world view draws that mobile highlighted.
extern uint32_t HelpQueueSelection;

// One call of the queue as the server sent it (0xC3), names already cut to their fields.
struct HelpCall {
    uint32_t callId = kNoHelpCall;
    uint32_t secondNumber = 0;
    uint32_t firstNumber = 0;
    uint32_t customer = kCustomerOffline;
    std::string customerName;
    uint16_t kept = 0;
    std::string serverName;
    uint32_t age = 0;
    uint16_t facet = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    int32_t z = 0;
    uint32_t volume = 0;
    uint32_t rank = 0;
    uint32_t keptToo = 0;
    uint32_t type = 0;
    uint8_t sameServer = 0;
    std::string language;
    std::u16string text;
};
extern HelpCall g_CurrentHelpCall;
extern CHTMLBox* g_pQueueBox;

// What the queue reaches above its room; installed at start-up, harmless until then.
struct HelpQueueServices {
    void (*systemText)(const char* text) = nullptr;
    void (*speech)(const char* text) = nullptr;
    void (*textCommand)(uint8_t type, const char* text) = nullptr;
    uint32_t (*playerSerial)() = nullptr;
    // The server name of the current connection.
    std::string (*currentServer)() = nullptr;
    // Keeps the player's state in the current connection's record, then true when a connection to
    // the named server is open.
    bool (*saveAndFindServer)(const std::string& server) = nullptr;
    void (*redrawObject)(uint32_t serial) = nullptr;
};
void SetHelpQueueServices(const HelpQueueServices& services);
// Server names compare without regard to case.
bool SameServerName(std::string_view a, std::string_view b);

// The system text for a count of waiting calls.
std::string HelpQueueCountText(uint32_t count);
// The count as a system text (0xCB).
void ShowGlobalQueueCount(uint32_t count);
// The call as the queue box shows it; names and texts from the server have their markup escaped.
std::u16string HelpCallHtml(const HelpCall& call);
// 0xC3 once read: the box shows the call, which becomes the current one.
void ShowHelpCall(const HelpCall& call);

// The menu's items by their ids (1 Close, 3 Jail, ... 37 Escalate).
void RunGMMenuCommand(int32_t item);
// The menu at the pointer over the queue box.
void OpenGMMenu();
