// The client of the local translation server: it starts the server program when the settings ask
// for it, talks to it on a local TCP port, and hands each translated text to the callback of its
// request. Without a server every request is refused, so speech is shown as it was spoken.
#pragma once

#include <cstdint>
#include <string>

namespace LanguageTranslationServer {

// (argument 1, argument 2, speaker name or null, translated text)
using Callback = void (*)(uint32_t, uint32_t, const char16_t*, const char16_t*);

constexpr uint32_t kLocalAddress = 0x7F000001;
constexpr uint16_t kDefaultPort = 28888;
constexpr const char* kDefaultTranslator = "Parlex";
// Held by a running server, so that a second client does not start another.
constexpr const char* kServerMutexName = "Varenholt Local Translation Server";
// The server's program in the install folder, unless the settings name another.
constexpr const char* kDefaultProgram = "Parlex";
// A server that accepts no connection in this time counts as absent.
constexpr uint32_t kConnectTimeoutMs = 10000;
// An answer is at most one receive of this size.
constexpr size_t kMaxAnswerBytes = 1024;
// Answered requests are kept for their late duplicates; the oldest go beyond this many.
constexpr size_t kKeptRequests = 256;
// Said once, when translation is wanted and no server answers.
constexpr const char* kUnavailableText = "Translation is not available: no translation server is running.";

namespace detail {
// The settings the configuration gives it; nothing in the client reads the four texts.
struct State {
    bool enabled = false;
    uint32_t address = kLocalAddress;
    uint16_t port = kDefaultPort;
    std::string translatorName = kDefaultTranslator;
    std::string nfwMarker = ">?>";
    std::string topicalGlossary = "S";
    std::string documentType = "S";
    std::string program = kDefaultProgram;
};
inline State& state() {
    static State s;
    return s;
}
inline std::string leading(const char* text, size_t count) {
    return text == nullptr ? std::string() : std::string(text).substr(0, count);
}
} // namespace detail

inline void enable() {
    detail::state().enabled = true;
}
inline void setAddress(uint32_t address) {
    detail::state().address = address;
}
inline void setPort(uint16_t port) {
    detail::state().port = port;
}
inline void setTranslatorName(const char* name) {
    detail::state().translatorName = detail::leading(name, std::string::npos);
}
inline void setNFWMarker(const char* marker) {
    detail::state().nfwMarker = detail::leading(marker, 15);
}
inline void setTopicalGlossary(const char* glossary) {
    detail::state().topicalGlossary = detail::leading(glossary, 1);
}
inline void setDocumentType(const char* type) {
    detail::state().documentType = detail::leading(type, 1);
}
// An empty name keeps the default.
inline void setProgram(const char* program) {
    const std::string p = detail::leading(program, std::string::npos);
    detail::state().program = p.empty() ? kDefaultProgram : p;
}

// Once: when enabled, starts the server program (unless one runs) and connects to it.
void install();
bool isInstalled();
bool isRunning();
bool isConnected();

// Three letters are kept: the language texts are translated into.
void setUserLanguageCode(const char* code);
const char* getUserLanguageCode();
// True, keeping the code for the next request, when the code's language differs from the user's
// (by its first two letters, ignoring case).
bool setSourceLanguageCode(const char* code);

// The request id, or -1 when nothing was sent (no server, no connection, the same language).
int32_t requestTranslation(const char16_t* speakerName, const char16_t* text, Callback callback,
                           uint32_t argument1, uint32_t argument2);

// Called after every window message: connects while the server starts, takes its answers.
void poll();
// Ends the server this client started.
void shutdown();

// The id the next request gets, for tests of the wrap.
void setNextRequestIdForTests(int32_t id);

} // namespace LanguageTranslationServer

// The configuration and the language manager reach this client.
void InstallTranslationClientServices();
