// The map-block check the server can switch on: one nibble of each block's MD5 digest against the
// table of expected digests of its map file, once per block per run, with a report to the server
// for a block that disagrees.
#include "core/file_manager.h"
#include "core/report_log.h"
#include "net/client_sock.h"
#include "net/outgoing.h"
#include "net/packet_send.h"
#include "world/world_map_state.h"

#include <nettle/md5.h>

namespace MapManager::detail {

namespace {

constexpr const char* kDigestFiles[kMapFileCount] = {"mapdigest0.mul", "mapdigest2.mul"};
// The digest bytes whose low nibbles are compared: one for even block numbers, one for odd ones.
constexpr size_t kEvenBlockDigestByte = 0;
constexpr size_t kOddBlockDigestByte = 15;
constexpr uint8_t kMismatchMessage = 0xC5;

// A table too short for its map is as good as none: the check would read past it.
void loadDigests(MapDigests& d, MapFileIndex map) {
    d.looked = true;
    const size_t blocks = static_cast<size_t>(GetBlocksWide()) * static_cast<size_t>(GetBlocksHigh());
    std::vector<uint8_t> bytes;
    FileManager::load(kDigestFiles[map], &bytes);
    if (bytes.size() < (blocks + 1) / 2) {
        VHReport::warning(
            "MapManager: no table of map digests in '%s' (%zu bytes, %zu needed); the map-block "
            "check is off for this map.",
            kDigestFiles[map], bytes.size(), (blocks + 1) / 2);
        return;
    }
    d.expected = std::move(bytes);
    d.checked.assign(blocks, false);
}

void sendMismatch(uint32_t block, std::span<const uint8_t, kBlockBytes> bytes) {
    MessageBuffer message;
    PacketManager::SendBlockChecksumMismatch(message, block, 0, bytes);
    if (g_pClientSock == nullptr) {
        ReportUnsent(kMismatchMessage);
        return;
    }
    g_pClientSock->Send(message);
}

} // namespace

void CheckBlock(uint32_t block, std::span<const uint8_t, kBlockBytes> bytes) {
    const MapFileIndex map = geometry().map;
    MapDigests& d = state().digests[map];
    if (!d.looked) loadDigests(d, map);
    if (d.expected.empty() || block >= d.checked.size() || d.checked[block]) return;
    d.checked[block] = true;

    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), bytes.data());
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);

    const uint8_t entry = d.expected[block / 2];
    const bool even = block % 2 == 0;
    const uint8_t got = digest[even ? kEvenBlockDigestByte : kOddBlockDigestByte] & 0x0F;
    const uint8_t expected = even ? entry >> 4 : entry & 0x0F;
    if (got != expected) sendMismatch(block, bytes);
}

} // namespace MapManager::detail
