// The translation server's client: the server's process, the connection to it on 127.0.0.1, the
// requests and their answers. Messages are little-endian both ways.
#include "session/translation_client.h"

#include "core/file_manager.h"
#include "core/language_manager.h"
#include "core/report_log.h"
#include "core/time_source.h"
#include "net/socket_lib.h"
#include "platform/msgbox.h"
#include "platform/named_object.h"
#include "platform/process.h"
#include "windows/windows_journal.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace LanguageTranslationServer {
namespace {

// Four bytes of id and the eight that takeAnswers skips; the text starts at offset 12.
constexpr size_t kAnswerHeaderBytes = 12;
constexpr uint16_t kUnknownAnswerHue = 946;
constexpr int32_t kUnknownAnswerFont = 3;
constexpr uint16_t kNoticeHue = 0;
constexpr int32_t kNoticeFont = 3;

// A request stays listed after its answer. The id ties an answer to it, and the translated flag
// tells serverGone to pass it over and requestTranslation that it may be dropped.
struct Request {
    Callback callback = nullptr;
    uint32_t argument1 = 0;
    uint32_t argument2 = 0;
    std::string source;
    std::string target;
    std::u16string text;
    std::u16string translatedText;
    bool hasName = false;
    std::u16string speakerName;
    int32_t id = 0;
    bool translated = false;
};

// While connected is true the socket is not null; send and update rely on this and do not test the
// pointer. Code that resets the socket must clear connected too.
struct Runtime {
    bool installed = false;
    bool running = false;
    bool connected = false;
    // Stays -1 unless startServer launched the process, which is how shutdown knows whether there
    // is one to end.
    int serverPid = -1;
    uint32_t connectStarted = 0;
    bool unavailableSaid = false;
    char target[4] = {};
    char source[4] = {};
    std::unique_ptr<CTcpSocket> socket;
    // Newest first.
    std::deque<Request> requests;
    std::vector<uint8_t> sendBuffer;
    std::vector<uint8_t> received;
    int32_t nextId = 1;
};

// Made before main, so that the language manager's shut-down at exit finds it whole.
Runtime g_Runtime;

Runtime& runtime() {
    return g_Runtime;
}

// Copies at most three characters and always terminates, so "ENUX" is kept as "ENU".
void copyCode(char (&to)[4], const char* code) {
    int i = 0;
    for (; i < 3 && code[i] != '\0'; ++i) to[i] = code[i];
    to[i] = '\0';
}

// Compares the first two letters without regard to case, so "ENU" and "eng" count as the same
// language. A code that ends early ends the comparison, so nothing is read past its zero.
bool sameLanguage(const char* a, const char* b) {
    for (int i = 0; i < 2; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, and putU16 puts the low byte first: 0x01020304 goes out as 04 03 02 01.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, static_cast<uint16_t>(v));
    putU16(out, static_cast<uint16_t>(v >> 16));
}

// Four bytes for each language: the translation letter, then the third character of the code as a
// unit, or zero for a shorter code. The "U" of "ENU" goes out as 55 00.
void putLanguage(std::vector<uint8_t>& out, const std::string& code) {
    putU16(out, LanguageManager::getTranslationLetter(code.c_str()));
    putU16(out, static_cast<uint16_t>(code.size() > 2 ? static_cast<unsigned char>(code[2]) : 0));
}

// Told once per run, when translation is wanted and cannot be had; the world goes on untranslated.
void sayUnavailable() {
    Runtime& r = runtime();
    if (r.unavailableSaid) return;
    r.unavailableSaid = true;
    VHReport::warning("LanguageTranslationServer: %s\n", kUnavailableText);
    ShowSystemText(kNoticeHue, kNoticeFont, kUnavailableText);
}

// The program as the settings name it: a bare name lives in the install folder.
std::string serverProgram() {
    const std::string& program = detail::state().program;
    // A slash of either kind marks a path, which is used as it stands.
    if (program.find_first_of("/\\") != std::string::npos) return program;
    const char* hd = FileManager::getHDPath();
    return std::string(hd != nullptr ? hd : "") + program;
}

bool startServer() {
    const detail::State& s = detail::state();
    const char* hd = FileManager::getHDPath();
    const std::vector<std::string> arguments = {serverProgram(), "-p=" + std::to_string(s.port),
                                                "-d=" + std::string(hd != nullptr ? hd : "")};
    const plat::LaunchResult started = plat::launchArguments(arguments, "");
    if (started.pid < 0) {
        VHReport::warning("LanguageTranslationServer::install: cannot start \"%s\" (error %u).\n",
                          arguments[0].c_str(), static_cast<unsigned>(started.win32Error));
        return false;
    }
    runtime().serverPid = started.pid;
    return true;
}

// One attempt for each call: install makes the first, and poll repeats it until it succeeds or the
// time runs out.
void connect() {
    Runtime& r = runtime();
    if (r.connected) return;
    const detail::State& s = detail::state();
    // An open socket is kept for the next attempt; a missing or closed one is replaced.
    if (r.socket == nullptr || !r.socket->IsOpen())
        r.socket = std::make_unique<CTcpSocket>(s.address, s.port);
    if (r.socket->Connect()) {
        r.connected = true;
        return;
    }
    // The time counts from install, not from this attempt. Clearing running ends the retries,
    // since poll connects only while it is set, and makes the next request say that translation is
    // unavailable.
    if (g_TimeSource() - r.connectStarted >= kConnectTimeoutMs) {
        VHReport::warning("LanguageTranslationServer::connect: no server on port %u.\n",
                          static_cast<unsigned>(s.port));
        r.running = false;
        r.socket.reset();
    }
}

// Ids start at 1, which leaves -1 free as the failure value of requestTranslation. After
// 2147483647 is given out, nextId turns negative; the next call then warns, returns 1 and leaves 2
// for the one after.
int32_t generateId() {
    Runtime& r = runtime();
    const int32_t id = r.nextId;
    if (id <= 0) {
        plat::messageBox(nullptr, "Warning. Text Id has wrapped. Restarting at id=1.",
                         "LanguageTranslationServer::Packet::generateId:", plat::MB_OK);
        r.nextId = 2;
        return 1;
    }
    // Counted unsigned, so that the wrap shows as a value below 1 instead of overflowing.
    r.nextId = static_cast<int32_t>(static_cast<uint32_t>(id) + 1);
    return id;
}

// The message is the id, the two languages at four bytes each, the text units and a zero unit.
// "Hi" makes 12 + 4 + 2 = 18 bytes.
bool send(const Request& request) {
    Runtime& r = runtime();
    if (!r.connected) return false;
    std::vector<uint8_t>& out = r.sendBuffer;
    out.clear();
    putU32(out, static_cast<uint32_t>(request.id));
    putLanguage(out, request.source);
    putLanguage(out, request.target);
    for (const char16_t unit : request.text) putU16(out, unit);
    putU16(out, 0);
    return r.socket->Send(out);
}

// The answer to a request the server lost sight of is still shown, as a system text.
void answer(int32_t id, const std::u16string& text) {
    Runtime& r = runtime();
    const auto it =
        std::find_if(r.requests.begin(), r.requests.end(), [id](const Request& q) { return q.id == id; });
    if (it == r.requests.end()) {
        ShowUnicodeSystemText(kUnknownAnswerHue, kUnknownAnswerFont, text.c_str(), "ENU");
        return;
    }
    if (it->translated)
        VHReport::warning("LanguageTranslationServer::Packet::update: Packet already translated!\n");
    // The stored text has the speaker's name in front, while the callback gets name and
    // translation apart.
    it->translatedText = it->hasName ? it->speakerName + text : text;
    it->translated = true;
    if (it->callback != nullptr)
        it->callback(it->argument1, it->argument2, it->hasName ? it->speakerName.c_str() : nullptr,
                     text.c_str());
}

// Whole answers out of what has arrived: the id, eight bytes, then units up to a zero unit. A
// kMaxAnswerBytes run without one is taken as one answer, as a single receive would be.
void takeAnswers() {
    std::vector<uint8_t>& in = runtime().received;
    for (;;) {
        if (in.size() < kAnswerHeaderBytes) return;
        // The scan starts at an even offset and moves by two, so it tests whole units and a zero
        // byte inside a unit does not end the text. For "Hi" it stops at 16, and 18 bytes are used
        // up.
        size_t end = kAnswerHeaderBytes;
        while (end + 1 < in.size() && end < kMaxAnswerBytes && (in[end] != 0 || in[end + 1] != 0)) end += 2;
        const bool terminated = end + 1 < in.size() && end < kMaxAnswerBytes;
        // An unfinished answer stays in the buffer, and the scan starts over when more bytes have
        // arrived.
        if (!terminated && in.size() < kMaxAnswerBytes) return;
        // The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 would
        // not fit an int.
        const int32_t id =
            static_cast<int32_t>(in[0] | in[1] << 8 | in[2] << 16 | static_cast<uint32_t>(in[3]) << 24);
        std::u16string text;
        for (size_t i = kAnswerHeaderBytes; i + 1 < in.size() && i < end; i += 2)
            text.push_back(static_cast<char16_t>(in[i] | in[i + 1] << 8));
        const size_t used = terminated ? end + 2 : std::min(in.size(), kMaxAnswerBytes);
        // Removed before the callback runs, so that the buffer already begins with the next answer
        // by then.
        in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(used));
        answer(id, text);
    }
}

// The speech that waits for a server that has gone is shown as it was spoken.
void serverGone() {
    Runtime& r = runtime();
    VHReport::warning("LanguageTranslationServer::Packet::update: the translation server has gone.\n");
    // The state is cleared before the callbacks run. A callback that asks for another translation
    // then gets -1 and leaves the request list alone while it is being walked.
    r.connected = false;
    r.running = false;
    r.socket.reset();
    r.received.clear();
    // The newest request is at the front, so walking backwards shows the speech in the order it
    // was spoken.
    for (auto it = r.requests.rbegin(); it != r.requests.rend(); ++it) {
        if (it->translated) continue;
        it->translated = true;
        if (it->callback != nullptr)
            it->callback(it->argument1, it->argument2, it->hasName ? it->speakerName.c_str() : nullptr,
                         it->text.c_str());
    }
    sayUnavailable();
}

void update() {
    Runtime& r = runtime();
    if (!r.connected) return;
    const int32_t n = r.socket->Recv();
    // Tested before the count, because the receive itself can find the connection closed.
    if (!r.socket->IsOpen()) {
        serverGone();
        return;
    }
    if (n <= 0) return;
    const std::span<const uint8_t> bytes = r.socket->Received(n);
    r.received.insert(r.received.end(), bytes.begin(), bytes.end());
    takeAnswers();
}

} // namespace

// Takes effect once until shutdown. The installed flag is set even when translation is disabled or
// the server cannot be started, so it says nothing about whether requests will work.
void install() {
    Runtime& r = runtime();
    if (r.installed) return;
    r.installed = true;
    detail::State& s = detail::state();
    if (!s.enabled) return;
    // Address and port are replaced as a pair: if either is zero, both take the defaults.
    if (s.address == 0 || s.port == 0) {
        s.address = kLocalAddress;
        s.port = kDefaultPort;
    }
    if (s.translatorName.empty()) s.translatorName = kDefaultTranslator;
    if (s.address != kLocalAddress) {
        plat::messageBox(nullptr,
                         "currently no support for translationServerIPAddress != 0x7f000001 (127.0.0.1)",
                         "LanguageTranslationServer::install:", plat::MB_OK);
        return;
    }
    // Taken before the server is launched, so its start-up time counts towards the connect
    // timeout.
    r.connectStarted = g_TimeSource();
    // A server that another client started is used as it is.
    const bool alreadyRunning = r.running || plat::NamedObject::exists(kServerMutexName);
    if (!alreadyRunning && !startServer()) return;
    r.running = true;
    // A failure here is not final; poll goes on trying.
    connect();
}

bool isInstalled() {
    return runtime().installed;
}

bool isRunning() {
    return runtime().running;
}

bool isConnected() {
    return runtime().connected;
}

void setUserLanguageCode(const char* code) {
    if (code == nullptr) {
        plat::messageBox(nullptr, "! ul. not setting user language code",
                         "LanguageTranslationServer::setUserLanguageCode:", plat::MB_OK);
        return;
    }
    copyCode(runtime().target, code);
}

const char* getUserLanguageCode() {
    return runtime().target;
}

// Compares with the user's language, so that has to be set first. On false the earlier source code
// stays in force.
bool setSourceLanguageCode(const char* code) {
    Runtime& r = runtime();
    if (code == nullptr || code[0] == '\0' || sameLanguage(code, r.target)) return false;
    copyCode(r.source, code);
    return true;
}

// Returns the request's id, or -1 when nothing was sent and no callback will follow. The callback
// never runs inside this call; it comes from a later poll, with the answer or, if the server goes,
// with the original text.
int32_t requestTranslation(const char16_t* speakerName, const char16_t* text, Callback callback,
                           uint32_t argument1, uint32_t argument2) {
    Runtime& r = runtime();
    if (!r.installed || !detail::state().enabled || text == nullptr) return -1;
    // Compared again here because the user's language can change after the source was accepted.
    if (r.source[0] == '\0' || sameLanguage(r.source, r.target)) return -1;
    // Nothing sent is nothing answered: the caller shows the text as it is.
    if (!r.running || !r.connected) {
        if (!r.running) sayUnavailable();
        return -1;
    }
    Request request;
    request.callback = callback;
    request.argument1 = argument1;
    request.argument2 = argument2;
    // Both codes are copied, so a later language change does not touch a request already made.
    request.source = r.source;
    request.target = r.target;
    request.text = text;
    request.hasName = speakerName != nullptr;
    if (speakerName != nullptr) request.speakerName = speakerName;
    request.id = generateId();
    // A request that fails to send is not listed, though its id is used up.
    if (!send(request)) {
        VHReport::warning("LanguageTranslationServer::send: request %d not sent (error %d).\n", request.id,
                          r.socket->LastError());
        return -1;
    }
    // Listed only once sent. The trimming that follows works from the oldest end and stops at the
    // first unanswered request, so the list can grow past kKeptRequests while that one waits.
    r.requests.push_front(std::move(request));
    while (r.requests.size() > kKeptRequests && r.requests.back().translated) r.requests.pop_back();
    return r.requests.front().id;
}

void poll() {
    Runtime& r = runtime();
    if (!r.installed || !detail::state().enabled) return;
    // A connection made here is read by update in the same call.
    if (r.running && !r.connected) connect();
    update();
}

// Requests still waiting are dropped without their callbacks.
void shutdown() {
    Runtime& r = runtime();
    if (!r.installed) return;
    r.socket.reset();
    // A server that was already running when install looked has no pid here and is left alone.
    if (r.serverPid >= 0) plat::terminate(r.serverPid);
    // Clears the language codes and the id counter as well, and lets install run again.
    r = Runtime{};
}

void setNextRequestIdForTests(int32_t id) {
    runtime().nextId = id;
}

} // namespace LanguageTranslationServer
