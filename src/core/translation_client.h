// The client of the local translation server, as far as the rest of the program calls it. Until the
// connection to the server exists nothing is ever sent: the client is installed with the user's
// language, and every request is refused, so speech is shown as it was spoken.
#pragma once

#include "platform/msgbox.h"

#include <cstdint>
#include <string>

namespace LanguageTranslationServer {

// (argument 1, argument 2, speaker name or null, translated text)
using Callback = void (*)(uint32_t, uint32_t, const char16_t*, const char16_t*);

namespace detail {
struct State {
    bool installed = false;
    char userLanguageCode[4] = {};
    // The settings the configuration gives it; nothing in the client reads the four texts.
    bool enabled = false;
    uint32_t address = 0x7F000001;
    uint16_t port = 28888;
    std::string translatorName = "Parlex";
    std::string nfwMarker = ">?>";
    std::string topicalGlossary = "S";
    std::string documentType = "S";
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

inline void install() {
    detail::state().installed = true;
}

inline bool isInstalled() {
    return detail::state().installed;
}

// Three letters are kept: the language texts are translated into.
inline void setUserLanguageCode(const char* code) {
    if (code == nullptr) {
        plat::messageBox(nullptr, "! ul. not setting user language code",
                         "LanguageTranslationServer::setUserLanguageCode:", plat::MB_OK);
        return;
    }
    char* target = detail::state().userLanguageCode;
    int i = 0;
    for (; i < 3 && code[i] != '\0'; ++i) target[i] = code[i];
    target[i] = '\0';
}

inline const char* getUserLanguageCode() {
    return detail::state().userLanguageCode;
}

// The request id, or -1 when nothing was sent: always, while no server is running.
inline int32_t requestTranslation([[maybe_unused]] const char16_t* speakerName,
                                  [[maybe_unused]] const char16_t* text, [[maybe_unused]] Callback callback,
                                  [[maybe_unused]] uint32_t argument1, [[maybe_unused]] uint32_t argument2) {
    return -1;
}

// Called after every window message; without a connection there is no answer to take.
inline void poll() {}

inline void shutdown() {
    detail::State& s = detail::state();
    if (!s.installed) return;
    s.userLanguageCode[0] = '\0';
    s.installed = false;
}

} // namespace LanguageTranslationServer
