/*
 * Shows a message box through the backend, or prints it to stderr when the backend cannot, and
 * keeps a record of each that can be read back and cleared. The answer is always IDOK.
 */
#include "platform/msgbox.h"

#include "platform/backend.h"
#include "platform/codepage.h"

#include <cstdio>
#include <mutex>

namespace plat {
namespace {

std::mutex g_mutex;
std::vector<MessageBoxRecord> g_records;

} // namespace

int messageBox(HWND, const char* text, const char* caption, UINT flags) {
    MessageBoxRecord rec{text ? text : "", caption ? caption : "Error", flags};
    {
        // Held only while recording, so an open box does not block other threads that read the
        // records.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_records.push_back(rec);
    }
    const std::string utf8Text = cp1252ToUtf8(rec.text);
    const std::string utf8Caption = cp1252ToUtf8(rec.caption);
    if (!detail::backendMessageBox(utf8Text, utf8Caption, flags)) {
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
        std::fflush(stderr);
    }
    return IDOK;
}

std::vector<MessageBoxRecord> recordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_records;
}

void clearRecordedMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_records.clear();
}

} // namespace plat
