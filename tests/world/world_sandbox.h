// A world-table test in its own install (the file manager sandbox's HD folder), with every table
// of the world back at its start state afterwards, and placed objects that record what the tables
// do to them.
#pragma once

#include "core/report_log.h"
#include "fixtures/def_writer.h"
#include "fixtures/le_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"
#include "world/world_anim_data.h"
#include "world/world_defs.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"
#include "world/world_regions.h"
#include "world/world_seasons.h"
#include "world/world_test_hooks.h"
#include "world/world_tile_data.h"

#include <string>
#include <vector>

namespace vhtest {

class WorldSandbox : public FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        InstallWorldServices();
    }
    void TearDown() override {
        CObjectManager::shutdown();
        ResetAnimData();
        RegionManager::shutdown();
        DefManager::Free();
        SetSeasonForTest(1);
        UninstallWorldServices();
        FileManagerSandbox::TearDown();
    }

    // The nine remap files in the HD folder, then the tables from them.
    void loadDefs(const fixtures::DefFilesDescription& description = {{}, {}}) {
        ASSERT_TRUE(fixtures::writeDefFiles(hd(), description));
        ASSERT_TRUE(DefManager::Load());
    }

    void writeHd(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(fixtures::writeBytes(hd() / name, bytes));
    }

    static std::string lastReport() { return std::string(VHReport::lastText()); }
};

// An object placed in the world (ground list), recording its trips through the draw list.
class PlacedObject : public CObj {
public:
    explicit PlacedObject(uint16_t graphic, int8_t increment = 0) : CObj(graphic, increment) {
        CObjectManager::AppendToGroundList(this);
    }
    bool IsHidden() const override { return hidden; }
    void AddToDrawList() override { ++added; }
    void RemoveFromDrawList() override { ++removed; }

    bool hidden = false;
    int added = 0;
    int removed = 0;
};

// The members of a list from its head.
template <typename Next> std::vector<const CObj*> members(const CObj* head, Next next) {
    std::vector<const CObj*> out;
    for (const CObj* obj = head; obj != nullptr && out.size() < 1000; obj = next(obj)) out.push_back(obj);
    return out;
}

inline std::vector<const CObj*> lightList() {
    return members(CObjectManager::LightListHead(), [](const CObj* o) { return o->light.next; });
}

inline std::vector<const CObj*> animatedList() {
    return members(CObjectManager::AnimatedListHead(), [](const CObj* o) { return o->animated.next; });
}

} // namespace vhtest
