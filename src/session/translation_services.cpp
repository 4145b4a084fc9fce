// What the configuration and the language manager hand the translation client.
#include "core/language_translation.h"
#include "session/translation_client.h"

// Hands the translation client's functions over as one table, so that whoever holds the table can
// enable, configure, install and shut down the client without naming it.
void InstallTranslationClientServices() {
    namespace T = LanguageTranslationServer;
    // resetSettings assigns a fresh State: the port is 28888 again and enabled is false. It
    // touches the settings alone, not a running connection.
    SetTranslationClientServices({.enable = T::enable,
                                  .setAddress = T::setAddress,
                                  .setPort = T::setPort,
                                  .setTranslatorName = T::setTranslatorName,
                                  .setNFWMarker = T::setNFWMarker,
                                  .setTopicalGlossary = T::setTopicalGlossary,
                                  .setDocumentType = T::setDocumentType,
                                  .setProgram = T::setProgram,
                                  .install = T::install,
                                  .setUserLanguageCode = T::setUserLanguageCode,
                                  .shutdown = T::shutdown,
                                  .resetSettings = [] { T::detail::state() = {}; }});
}
