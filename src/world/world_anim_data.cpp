/*
 * Holds the animation record of each item graphic and steps the animated objects through their
 * frames. LoadAnimData builds the table with default records, registers it for version patches and
 * then fills it from the data file. On each call animCrap::Update raises a tick counter, walks the
 * object manager's animated list and gives the objects that are due the next frame offset of their
 * graphic. Records belong to graphics, not objects, so all objects with one graphic share a
 * current frame.
 */
#include "world/world_anim_data.h"

#include "core/byte_reader.h"
#include "core/file_manager.h"
#include "core/memory_manager.h"
#include "core/report_log.h"
#include "core/version_patch.h"
#include "world/world_object.h"
#include "world/world_object_manager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kAnimDataFile = "animdata.mul";
constexpr uint32_t kGroupHeaderSize = 4;

struct State {
    std::unique_ptr<std::array<AnimDataRecord, kAnimDataRecords>> table;
    uint32_t tick = 0;
};

// Made before main: it outlives the exit operations that reset it, however late it is first used.
State g_State;

State& state() {
    return g_State;
}

// Null before the table is loaded, after a reset and for a graphic outside it. Callers must test
// the result unless they know the index is good.
AnimDataRecord* recordForUpdate(int32_t graphic) {
    auto& table = state().table;
    if (!table || graphic < 0 || graphic >= kAnimDataRecords) return nullptr;
    return &(*table)[static_cast<size_t>(graphic)];
}

// A record holds 64 offsets while its counts are bytes: the frame count and the current frame are
// kept inside them.
AnimDataRecord makeRecord(std::span<const int8_t, kAnimDataMaxFrames> offsets, uint8_t firstFrame,
                          uint8_t frameCount, uint8_t interval, uint8_t startDelay) {
    // With 64 offsets, a frame count of 80 becomes 64, and a first frame of 70 then falls back to
    // 0. This keeps currentFrame a valid index into frameOffsets, even with a count of 0.
    AnimDataRecord r;
    std::copy(offsets.begin(), offsets.end(), r.frameOffsets.begin());
    r.frameCount = std::min(frameCount, kAnimDataMaxFrames);
    r.currentFrame = firstFrame < r.frameCount ? firstFrame : 0;
    r.interval = interval;
    r.startDelay = startDelay;
    return r;
}

// Entry i belongs to graphic first + i. Entries beyond the table are dropped, and a stored one
// replaces the whole record, its current frame included.
void storePatchBlock(uint32_t first, std::span<const AnimDataPatchEntry, kVersionBlockEntries> entries) {
    for (uint32_t i = 0; i < entries.size(); ++i) {
        AnimDataRecord* r = recordForUpdate(static_cast<int32_t>(first + i));
        const AnimDataPatchEntry& e = entries[i];
        if (r != nullptr)
            *r = makeRecord(e.frameOffsets, e.initialFrame, e.frameCount, e.frameInterval, e.startInterval);
    }
}

// The whole records of the file, group headers skipped; a record cut by the end is not used.
void readRecords(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    for (int32_t n = 0; n < kAnimDataRecords; ++n) {
        // A header stands before the first record of each group, so it is skipped at record 0 and
        // at every multiple of the group size.
        if (n % static_cast<int32_t>(kAnimDataGroupRecords) == 0) r.Skip(kGroupHeaderSize);
        std::array<int8_t, kAnimDataMaxFrames> offsets;
        for (int8_t& offset : offsets) offset = static_cast<int8_t>(r.ReadU8());
        const uint8_t firstFrame = r.ReadU8();
        const uint8_t frameCount = r.ReadU8();
        const uint8_t interval = r.ReadU8();
        const uint8_t startDelay = r.ReadU8();
        // Tested once after all fields are read, before the record is stored: a cut record leaves
        // its default in the table.
        if (r.Failed()) return;
        *recordForUpdate(n) = makeRecord(offsets, firstFrame, frameCount, interval, startDelay);
    }
}

// Several objects may share the record, so only the first one in a tick moves it on and the others
// show the same frame. With 3 frames the order is 0, 1, 2, 0; with none it stays at 0.
void advance(AnimDataRecord& r, uint32_t tick) {
    if (r.lastTick == tick) return;
    ++r.currentFrame;
    if (r.currentFrame >= r.frameCount) r.currentFrame = 0;
    r.lastTick = tick;
}

} // namespace

void LoadAnimData() {
    State& s = state();
    s.table = std::make_unique<std::array<AnimDataRecord, kAnimDataRecords>>();
    for (AnimDataRecord& r : *s.table) r.interval = kAnimDataDefaultInterval;
    // The table must exist by now, as storePatchBlock drops entries while there is none. If the
    // file is missing, the default records remain in use.
    RegisterAnimDataTable({static_cast<uint32_t>(kAnimDataRecords), storePatchBlock});

    std::FILE* f = FileManager::open(kAnimDataFile, "rb");
    if (f == nullptr) return;
    // A negative size becomes 0, and anything longer than the known groups is not read.
    const int64_t size = FileManager::getOpenFileSize(f);
    std::vector<uint8_t> bytes(
        static_cast<size_t>(std::clamp<int64_t>(size, 0, int64_t{kAnimDataGroupSize} * kAnimDataGroups)));
    const size_t got = FileManager::read(bytes.data(), 1, bytes.size(), f);
    FileManager::close(f);
    // Cut to what was really read, or the zeros left in the buffer would be taken for records.
    bytes.resize(got);
    readRecords(bytes);
}

void ResetAnimData() {
    RegisterAnimDataTable({});
    state() = State{};
}

// An unknown graphic gives an empty record instead of an error. The reference points into the
// table, so it must not be kept across a load or a reset.
const AnimDataRecord& GetAnimData(int32_t graphic) {
    static const AnimDataRecord kNone{};
    const AnimDataRecord* r = recordForUpdate(graphic);
    return r != nullptr ? *r : kNone;
}

namespace animCrap {

void Update() {
    State& s = state();
    ++s.tick;
    for (CObj* obj = CObjectManager::AnimatedListHead(); obj != nullptr;) {
        if (!MemoryManager::validateObject(obj, __FILE_NAME__, __LINE__)) {
            VHReport::error(
                "animCrap::Update: either pointer 'pObj' is not valid, or the data it points to is "
                "not valid. breaking out of loop.\n");
            break;
        }
        // Taken before the object leaves and re-enters the draw list below.
        CObj* next = obj->animated.next;
        AnimDataRecord* r = recordForUpdate(obj->GetGraphic());
        // The interval is tested for zero before it divides. With a start delay of 1 and an
        // interval of 4, the frame changes at ticks 3, 7 and 11.
        if (!obj->IsHidden() && r != nullptr && r->interval != 0 &&
            (r->startDelay + s.tick) % r->interval == 0) {
            // The object is out of the draw list while its graphic changes, and is then added
            // again with the new frame.
            obj->RemoveFromDrawList();
            advance(*r, s.tick);
            obj->SetGraphicIncrement(r->frameOffsets[r->currentFrame]);
            obj->AddToDrawList();
        }
        obj = next;
    }
}

uint32_t CurrentTick() {
    return state().tick;
}

} // namespace animCrap
