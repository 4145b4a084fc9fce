// What the configuration and the language manager tell the translation client, which sits in the
// session above them; the session installs it at start-up. Until then the settings go nowhere and
// no server is started.
#pragma once

#include <cstdint>

struct TranslationClientServices {
    void (*enable)() = [] {};
    void (*setAddress)(uint32_t address) = [](uint32_t) {};
    void (*setPort)(uint16_t port) = [](uint16_t) {};
    void (*setTranslatorName)(const char* name) = [](const char*) {};
    void (*setNFWMarker)(const char* marker) = [](const char*) {};
    void (*setTopicalGlossary)(const char* glossary) = [](const char*) {};
    void (*setDocumentType)(const char* type) = [](const char*) {};
    void (*setProgram)(const char* program) = [](const char*) {};
    void (*install)() = [] {};
    void (*setUserLanguageCode)(const char* code) = [](const char*) {};
    void (*shutdown)() = [] {};
    // The settings back to their start, for the configuration's reset in tests.
    void (*resetSettings)() = [] {};
};
void SetTranslationClientServices(const TranslationClientServices& services);
const TranslationClientServices& TranslationClient();
