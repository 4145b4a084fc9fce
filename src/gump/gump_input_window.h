// The speech line at the foot of the game view: the typed text, the speech mode its first
// characters choose, the last line for recall, and the answer to a pending server prompt. Enter
// turns the line into speech, a prompt answer, a party command or a shard command.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CInputGump;

// Speech modes: the speech type sent for say, emote, whisper and yell.
constexpr int kSpeechModeSay = 0;
constexpr int kSpeechModeEmote = 2;
constexpr int kSpeechModeCommand = 5;
constexpr int kSpeechModeWhisper = 8;
constexpr int kSpeechModeYell = 9;
constexpr int kSpeechModeParty = 11;

// The body of a game master, whose "." and "=" lines are commands.
constexpr uint16_t kCommandBody = 987;
constexpr int kMaxSpeechLineUnits = 128;
constexpr int kMaxSpeechLineWidth = 600;
// A text prompt's 8-bit answer is widened for a unicode prompt up to this many characters.
constexpr size_t kMaxPromptAnswerUnits = 255;

// What the speech line needs of the application, which installs it at start-up; until then the
// line speaks to no one and knows no other shard.
struct SpeechLook {
    uint16_t speechHue = 0;
    uint16_t emoteHue = 0;
    int32_t speechFont = 3;
};
struct SpeechLineServices {
    // The throttled speech of the 8-bit and the unicode line.
    void (*speak)(const char* text, int32_t length, int32_t mode) = nullptr;
    void (*speakUnicode)(const char16_t* text, int32_t length, int32_t mode) = nullptr;
    void (*connectToShard)(const char* name) = nullptr;
    void (*disconnectShard)() = nullptr;
    void (*switchShard)(int socketHandle) = nullptr;
    SpeechLook (*look)() = nullptr;
    // A party line went out: the party's chat window opens to show the talk.
    void (*openPartyChat)() = nullptr;
};
void SetSpeechLineServices(const SpeechLineServices& services);

// The prompt the server is waiting for an answer to.
struct PendingPrompt {
    bool pending = false;
    bool unicode = false;
    uint32_t serial = 0;
    uint32_t id = 0;
};

// One row of the command table: the word after "/" (or "." for a game master) and its code.
struct SpeechCommand {
    int32_t code;
    const char* word;
};
// The 34 rows and the end row of code -1.
extern const std::array<SpeechCommand, 35> kSpeechCommands;

class CInputWindow {
public:
    CInputWindow();
    virtual ~CInputWindow() = default;
    CInputWindow(const CInputWindow&) = delete;
    CInputWindow& operator=(const CInputWindow&) = delete;

    // Typing, editing and Enter of the speech line.
    virtual void OnChar(int character);
    // Non-zero when the speech line used the key.
    virtual int OnKeyDown(int key, int flags);
    // Answers a pending server prompt; type 0 with an empty text cancels it.
    virtual void SendPromptResponse(int type, const char* text);
    // The same from the unicode line.
    void SendUnicodePromptResponse(int type, const char16_t* text);
    // Draws the line again: the focus moved, or what it shows changed.
    virtual void Redraw();
    void SetMode(int mode);
    // A line begun for the player (the party window's tell buttons), cut to the line's length; the
    // next character is not swallowed.
    void SetText(std::u16string_view text);

    // Enter in party mode and in command mode; the second is false for a line it does not take.
    void ParsePartyCommand();
    bool HandleShardCommand();

    bool IsPromptPending() const { return prompt_.pending; }
    void SetPromptPending(bool pending) { prompt_.pending = pending; }
    // The prompt handlers: the next line answers this prompt.
    void SetPrompt(uint32_t serial, uint32_t id, bool unicode);
    const PendingPrompt& Prompt() const { return prompt_; }

    int Mode() const { return mode_; }
    // The typed units (8-bit characters in their low byte on the 8-bit line).
    std::u16string Text() const { return std::u16string(text_.data(), static_cast<size_t>(length_)); }
    // The prefix, hue and text as the line shows them, caret included.
    struct Shown {
        std::u16string text;
        uint16_t hue = 0;
    };
    Shown Showing() const;

private:
    bool unicodeLine() const;
    void enter();
    void append(char16_t unit);
    void clearLine();
    void speakLine(const std::u16string& line, int mode);
    void answerPrompt(int type, const std::u16string& text);

    int length_ = 0;
    std::array<char16_t, kMaxSpeechLineUnits + 1> text_{};
    int mode_ = kSpeechModeSay;
    CInputGump* inputGump_ = nullptr;
    std::u16string lastLine_;
    int lastMode_ = kSpeechModeSay;
    bool swallowOne_ = false;
    PendingPrompt prompt_;
};

extern std::unique_ptr<CInputWindow> g_pInputWindow;

// Skips blanks, copies one word in lower case into word, and returns the position after the word
// and one blank behind it.
const char* GetNextWord(const char* source, std::string* word);
