/*
 * Keeps one process-wide table of translation callbacks, replaced whole by each set call.
 */
#include "core/language_translation.h"

namespace {
TranslationClientServices g_client;
} // namespace

void SetTranslationClientServices(const TranslationClientServices& services) {
    g_client = services;
}

const TranslationClientServices& TranslationClient() {
    return g_client;
}
