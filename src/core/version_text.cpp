/*
 * Formats the version text on the first request into a static buffer that later calls return
 * again, and denies client privileges with a constant.
 */
#include "core/version_text.h"

#include "core/report_log.h"

#include <cstdio>

namespace CVersionManager {

void startup() {
    VHReport::message("CVersionManager::startup: begin.\n");
}

const char* GetVersionString() {
    static char text[32];
    static const bool built = std::snprintf(text, sizeof text, "%d.%d.%d%s", 3, 0, 3, "a") > 0;
    return built ? text : "";
}

void CheckEditServer() {}

} // namespace CVersionManager

bool IsPrivilegedClient() {
    return false;
}
