// What the application state, the speech services and the walk send, built here and queued on the
// main connection.
#include "app/app_state.h"
#include "core/language_manager.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"

#include <string_view>

// Checks the connection for itself instead of trusting the installed receiver: ResetNet clears
// g_pClientSock without touching the receiver, so a call can still arrive here with no connection.
// The message is then reported by its id, which reads as 0 if Begin never ran.
void SendOnMain(const MessageBuffer& message) {
    if (g_pClientSock == nullptr) {
        ReportUnsent(message.Id());
        return;
    }
    g_pClientSock->Send(message);
}

namespace {

constexpr int32_t kEmoteMode = 2;

// The overrides share one pattern: build into a fresh local buffer, then hand it to SendOnMain.
// The buffer holds 65535 bytes on the stack and ends with the call, so no reference to it may be
// kept.
class MainConnectionMessages final : public OutgoingMessages {
public:
    void DeathAction(uint8_t action) override {
        MessageBuffer message;
        PacketManager::SendDeathAction(message, action);
        SendOnMain(message);
    }

    void WarMode(uint8_t mode, std::array<uint8_t, 3> style) override {
        MessageBuffer message;
        // Any nonzero mode counts as war.
        PacketManager::SendWarMode(message, mode != 0, style);
        SendOnMain(message);
    }

    void TextCommand(uint8_t type, std::string_view text) override {
        MessageBuffer message;
        PacketManager::SendTextCommand(message, type, text);
        SendOnMain(message);
    }

    void UnicodeSpeech(int32_t mode, std::u16string_view text) override {
        // One test picks both hue and font, so an emote never mixes its hue with the normal speech
        // font. Both are read at the moment of sending.
        const bool emote = mode == kEmoteMode;
        // The code may be null, and a string_view cannot be made from a null pointer, so an empty
        // text takes its place below.
        const char* language = LanguageManager::getUserLanguageCodeString();
        MessageBuffer message;
        PacketManager::SendUnicodeSpeechPlain(
            message, static_cast<uint8_t>(mode), emote ? CApp::g_EmoteHue : CApp::g_SpeechHue,
            static_cast<uint16_t>(emote ? CApp::g_EmoteFont : CApp::g_SpeechFont),
            language != nullptr ? language : "", text);
        SendOnMain(message);
    }

    void WalkRequest(uint8_t direction, uint8_t sequence, uint32_t walkKey) override {
        MessageBuffer message;
        PacketManager::SendWalkRequest(message, direction, sequence, walkKey);
        SendOnMain(message);
    }

    void ResyncRequest() override {
        MessageBuffer message;
        PacketManager::SendResyncRequest(message);
        SendOnMain(message);
    }

    void UpdateRange(uint8_t range) override {
        MessageBuffer message;
        PacketManager::SendUpdateRange(message, range);
        SendOnMain(message);
    }

    void ObjectHelpRequest(uint32_t serial, uint8_t flag) override {
        const char* language = LanguageManager::getUserLanguageCodeString();
        MessageBuffer message;
        PacketManager::SendObjectHelpRequest(message, serial, flag, language != nullptr ? language : "");
        SendOnMain(message);
    }
};

// Holds no connection of its own and looks up g_pClientSock on each send. One object therefore
// serves successive connections and, being static, outlives its installation as SetOutgoing
// requires.
MainConnectionMessages g_MainConnectionMessages;

} // namespace

// Changes the connection and the receiver together, so HasOutgoing agrees with g_pClientSock
// afterwards. Null brings back the reporter. The previous connection is neither closed nor freed
// here.
void SetMainConnection(CClientSock* connection) {
    g_pClientSock = connection;
    SetOutgoing(connection != nullptr ? &g_MainConnectionMessages : nullptr);
}
