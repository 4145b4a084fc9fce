// Tile data on any file: "tiledata.mul", the update file of the server's changes, and a server
// group, each read without a read past its bytes, every name then readable.
// Input: byte 0 picks the source (0: "tiledata.mul", 1: "tiledata.upd", 2: a server group whose
// number bytes 1 and 2 give); the rest is the file or the group.
#include "core/file_manager.h"
#include "fuzz_check.h"
#include "install_sandbox.h"
#include "world/world_tile_data.h"

#include <cstring>
#include <vector>

namespace {

void readEveryName() {
    size_t chars = 0;
    for (int32_t graphic = -1; graphic <= kTileDataRecords; graphic += 7) {
        chars += std::strlen(GetTileDataName(graphic, 0)) + std::strlen(GetTileDataName(graphic, 1));
        chars += std::strlen(GetLandTileData(graphic).name);
    }
    FUZZ_CHECK(chars < (size_t{1} << 30));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const std::vector<uint8_t> bytes(data + 3, data + size);
    fuzzinstall::RemoveFile(kTileDataUpdateFile);
    switch (data[0] % 3) {
    case 0:
        fuzzinstall::WriteFile("tiledata.mul", bytes);
        CObjectManager::LoadTileData();
        break;
    case 1:
        fuzzinstall::WriteFile("tiledata.mul", {});
        fuzzinstall::WriteFile(kTileDataUpdateFile, bytes);
        CObjectManager::LoadTileData();
        break;
    default: {
        CObjectManager::AllocateTileData();
        const uint32_t group = data[1] | uint32_t{data[2]} << 8;
        if (group < kFirstItemMessageGroup)
            CObjectManager::SetLandTileData(group, bytes);
        else
            CObjectManager::SetItemTileData(group, bytes);
        // The change is kept for the next run; this run starts each input afresh.
        std::remove(FileManager::writePath(kTileDataUpdateFile).c_str());
        break;
    }
    }
    readEveryName();
    CObjectManager::FreeTileData();
    return 0;
}
