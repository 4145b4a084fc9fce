/*
 * Moves UTF-16 lines between one non-blocking socket and the chat above it. Received bytes gather
 * in receive_ until a 16-bit zero completes a line for g_services; queued lines wait in send_
 * until the socket takes them. SelectPoll drives both directions, reading first, then flushing,
 * then splitting lines. A failed socket is closed before Reconnect is called, and Reconnect works
 * on the global g_pGMSSock, not on the object that called it.
 */
#include "net/gms_sock.h"

#include "core/report_log.h"
#include "net/client_sock.h"
#include "platform/app.h"
#include "platform/time.h"

#include <algorithm>
#include <cstring>

std::unique_ptr<CGMSSock> g_pGMSSock;
// Shared by every connection object, so Renew does not shorten the wait between tries.
int64_t g_GMSLastAttempt = 0;

namespace {

GMSSockServices g_services;

} // namespace

void SetGMSSockServices(const GMSSockServices& services) {
    g_services = services;
}

CGMSSock::CGMSSock() {
    VHReport::message("CGMSSock::CGMSSock(): begin.\n");
    localAddress_ = FirstLocalAddress();
}

CGMSSock::~CGMSSock() {
    Close();
}

bool CGMSSock::Connect(uint16_t) {
    return true;
}

void CGMSSock::Reconnect(const char*) {
    g_services.clearMessengerLists();
    if (g_pClientSock == nullptr || !g_pClientSock->IsOpen()) return;
    if (g_services.messengerId() < 0) return;
    const int64_t now = plat::wallTime();
    // The bound itself still waits: after a try at 1000 the next one passes at 1061, not at 1060.
    if (now - g_GMSLastAttempt <= kReconnectSeconds) return;
    if (g_pGMSSock == nullptr) g_pGMSSock = std::make_unique<CGMSSock>();
    g_pGMSSock->Connect(kPort);
    g_GMSLastAttempt = now;
}

void CGMSSock::Renew() {
    // The old connection closes before the new one exists.
    g_pGMSSock.reset();
    g_pGMSSock = std::make_unique<CGMSSock>();
}

void CGMSSock::SelectPoll() {
    if (!IsOpen()) {
        if (!g_Quitting) Reconnect("dunno, select with invalid socket");
        return;
    }
    const plat::SelectResult ready = plat::select0(m_sock, sendCount_ > 0);
    if (!ready.ok) return;
    if (ready.exception) {
        Close();
        Reconnect("exception state on socket");
        return;
    }
    if (ready.readable) {
        // With no room left recv must not be called: its zero for an empty span would look like a
        // closed connection.
        while (receiveCount_ < kBufferSize) {
            const int n = plat::recv(m_sock, {receive_.data() + receiveCount_, kBufferSize - receiveCount_});
            // Tested before n <= 0, because SOCKET_ERROR is negative and would otherwise close a
            // healthy socket that has no data.
            if (n == plat::SOCKET_ERROR && plat::lastWsaError() == plat::WSAEWOULDBLOCK) break;
            if (n <= 0) {
                Close();
                Reconnect("Exiting due to closed connection.");
                return;
            }
            receiveCount_ += static_cast<uint32_t>(n);
            m_received.bytes.Add(static_cast<uint32_t>(n));
            if (receiveCount_ < kBufferSize) break;
        }
    }
    if (ready.writable) {
        FlushSend();
        if (!IsOpen()) return;
    }
    if (receiveCount_ >= 1) SplitLines();
}

bool CGMSSock::FlushSend() {
    if (!IsOpen()) {
        if (!g_Quitting) Reconnect("dunno, select with invalid socket");
        return false;
    }
    if (sendCount_ == 0) return false;
    const int sent = plat::send(m_sock, {send_.data(), sendCount_});
    if (sent == plat::SOCKET_ERROR) {
        if (plat::lastWsaError() == plat::WSAEWOULDBLOCK) return true;
        Close();
        Reconnect("socket error in send");
        return false;
    }
    // A send may take only part: of 100 bytes with 60 taken, the last 40 move to the front and the
    // result is true.
    const auto n = static_cast<uint32_t>(sent);
    std::memmove(send_.data(), send_.data() + n, sendCount_ - n);
    sendCount_ -= n;
    m_sent.bytes.Add(n);
    return sendCount_ > 0;
}

void CGMSSock::SplitLines() {
    // The line handler may queue or even replace this connection; each line is copied out first.
    std::u16string line;
    uint32_t start = 0;
    // Bytes 41 00 00 00 42 00 give the line "A" at pos 2; start becomes 4 and the last two bytes
    // stay for the next call.
    for (uint32_t pos = 0; pos + 1 < receiveCount_; pos += 2) {
        if (receive_[pos] != 0 || receive_[pos + 1] != 0) continue;
        line.clear();
        for (uint32_t i = start; i + 1 < pos + 1; i += 2)
            line.push_back(static_cast<char16_t>(receive_[i] | (receive_[i + 1] << 8)));
        // Runs of zeros between lines are skipped.
        uint32_t next = pos + 2;
        while (next + 1 < receiveCount_ && receive_[next] == 0 && receive_[next + 1] == 0) next += 2;
        start = next;
        // The loop adds 2 again, so scanning resumes exactly at next.
        pos = next - 2;
        g_services.handleLine(line);
    }
    if (start == 0) return;
    std::memmove(receive_.data(), receive_.data() + start, receiveCount_ - start);
    receiveCount_ -= start;
}

bool CGMSSock::QueueString(std::u16string_view text) {
    // Cut at an embedded zero, which the receiver would take for the end of the line.
    const size_t units = std::min(text.find(u'\0'), text.size());
    const size_t bytes = (units + 1) * 2;
    // The two bytes of the ending zero are included, so "hi" needs 6.
    if (bytes > kBufferSize - sendCount_) {
        VHReport::warning("CGMSSock::QueueString: a line of %zu bytes does not fit; dropped.\n", bytes);
        return false;
    }
    for (size_t i = 0; i < units; ++i) {
        send_[sendCount_++] = static_cast<uint8_t>(text[i] & 0xFF);
        send_[sendCount_++] = static_cast<uint8_t>(text[i] >> 8);
    }
    send_[sendCount_++] = 0;
    send_[sendCount_++] = 0;
    return true;
}
