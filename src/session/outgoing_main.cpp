// What the application state and the speech services send, built here and queued on the main
#include "session/session_services.h"
// connection.
#include "core/language_manager.h"
#include "gump/gump_macros.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"

#include <string_view>

namespace {

// The one speech mode that UnicodeSpeech gives the emote hue and font.
constexpr int32_t kEmoteMode = 2;

// The object holds no state: each method builds its message in a local buffer and passes it to
// SendOnMainConnection, so a message goes to the connection that is set at the moment of the call.
class MainConnectionMessages final : public OutgoingMessages {
public:
    void DeathAction(uint8_t action) override {
        MessageBuffer message;
        PacketManager::SendDeathAction(message, action);
        SendOnMainConnection(message);
    }

    void WarMode(uint8_t mode, std::array<uint8_t, 3> style) override {
        MessageBuffer message;
        // The mode byte is narrowed to a yes or no here, so 1 and 2 both ask for war.
        PacketManager::SendWarMode(message, mode != 0, style);
        SendOnMainConnection(message);
    }

    void TextCommand(uint8_t type, std::string_view text) override {
        // Runs before the send and does not depend on it, so the macro side gets the command even
        // when there is no connection.
        NoteMacroTextCommand(type, text);
        MessageBuffer message;
        PacketManager::SendTextCommand(message, type, text);
        SendOnMainConnection(message);
    }

    void UnicodeSpeech(int32_t mode, std::u16string_view text) override {
        const bool emote = mode == kEmoteMode;
        uint16_t hue = 0;
        int32_t font = 0;
        SessionApp().speechStyle(emote, &hue, &font);
        // The language code may be null; an empty string goes into the message then.
        const char* language = LanguageManager::getUserLanguageCodeString();
        MessageBuffer message;
        PacketManager::SendUnicodeSpeechPlain(message, static_cast<uint8_t>(mode), hue,
                                              static_cast<uint16_t>(font),
                                              language != nullptr ? language : "", text);
        SendOnMainConnection(message);
    }

    void UnicodeSpeechKeywords(int32_t mode, std::span<const uint16_t> keywords,
                               std::string_view utf8Text) override {
        uint16_t hue = 0;
        int32_t font = 0;
        // Asks for the ordinary speech style whatever the mode is, so mode 2 gets no emote hue
        // here, unlike in UnicodeSpeech.
        SessionApp().speechStyle(false, &hue, &font);
        const char* language = LanguageManager::getUserLanguageCodeString();
        MessageBuffer message;
        PacketManager::SendUnicodeSpeechKeywords(message, static_cast<uint8_t>(mode), hue,
                                                 static_cast<uint16_t>(font),
                                                 language != nullptr ? language : "", keywords, utf8Text);
        SendOnMainConnection(message);
    }

    void WalkRequest(uint8_t direction, uint8_t sequence, uint32_t walkKey) override {
        MessageBuffer message;
        PacketManager::SendWalkRequest(message, direction, sequence, walkKey);
        SendOnMainConnection(message);
    }

    void ResyncRequest() override {
        MessageBuffer message;
        PacketManager::SendResyncRequest(message);
        SendOnMainConnection(message);
    }

    void UpdateRange(uint8_t range) override {
        MessageBuffer message;
        PacketManager::SendUpdateRange(message, range);
        SendOnMainConnection(message);
    }

    void ObjectHelpRequest(uint32_t serial, uint8_t flag) override {
        const char* language = LanguageManager::getUserLanguageCodeString();
        MessageBuffer message;
        PacketManager::SendObjectHelpRequest(message, serial, flag, language != nullptr ? language : "");
        SendOnMainConnection(message);
    }
};

// Static storage keeps the pointer given to SetOutgoing valid while connections come and go.
MainConnectionMessages g_MainConnectionMessages;

} // namespace

// Without a main connection the message is dropped, not kept for later; only its id is reported.
void SendOnMainConnection(const MessageBuffer& message) {
    if (g_pClientSock == nullptr) {
        ReportUnsent(message.Id());
        return;
    }
    g_pClientSock->Send(message);
}

// Sets the pointer and the outgoing interface together, so that senders are installed exactly
// while there is a connection. The previous connection is neither closed nor deleted here.
void SetMainConnection(CClientSock* connection) {
    g_pClientSock = connection;
    SetOutgoing(connection != nullptr ? &g_MainConnectionMessages : nullptr);
}
