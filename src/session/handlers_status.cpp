// Handlers of status, skills and combat: the status record and the stat notices (0x11), the value
// pairs (0x2D, 0xA1-0xA3), the skill lists (0x3A), war mode (0x72), the combatant, the opponent and
// the attack target (0x30, 0x31, 0x2F, 0xAA), animations (0x6E) and death (0x2C, 0xAF).
#include "session/handlers_status.h"
#include "core/config_file.h"
#include "gump/gump_manager.h"
#include "gump/gump_skill_names.h"
#include "media/media_music_manager.h"
#include "net/message_fields.h"
#include "render/render_display.h"
#include "session/handlers_catalogue.h"
#include "session/session_services.h"
#include "windows/windows_bark_gump.h"
#include "windows/windows_journal.h"
#include "windows/windows_party_list.h"
#include "windows/windows_shop_gump.h"
#include "windows/windows_skill_gump.h"
#include "windows/windows_skill_values.h"
#include "windows/windows_status_gump.h"
#include "windows/windows_target_gump.h"
#include "world/world_movement.h"
#include "world/world_object_manager.h"
#include "world/world_player_mobile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Turns server messages about mobiles, skills and combat into changes of world objects, skill
// tables and open windows. As a rule a handler reads its fields in wire order through the bounded
// reader, checks the reader once, and only then touches shared state, so that a short message is
// reported and changes nothing. Serials go through one lookup that covers the player and the other
// mobiles. The messages that carry value pairs meet in ApplyStatusValues, which updates the
// player, the target bars and the status bar, while the full status record takes its own path and
// also feeds the party list and the stat notices.
StatusRecord g_StatusRecord;
uint32_t g_CombatantSerial = 0;

namespace {

constexpr uint16_t kStatHue = 0x170;
constexpr int32_t kStatFont = 3;
// The first byte of the skills message picks one of these four forms; HandleSkills drops a message
// with another type without a report.
constexpr uint8_t kSkillNames = 0xFE, kOneSkill = 0xFF, kPlayerList = 0, kSeparateList = 1;
constexpr uint16_t kDeathSong = 42;
// With this action the death screen handler only closes gumps; any other value starts the fade.
constexpr uint8_t kFadeEnded = 1;

// The player is compared first, so its serial resolves without asking the object manager. The cast
// holds only because IsMobile is tested before it, and the serial of an item therefore gives null
// just as an unknown serial does.
CMobile* findMobile(uint32_t serial) {
    if (g_pPlayerObject != nullptr && g_pPlayerObject->GetSerial() == serial) return g_pPlayerObject.get();
    CDynamicItem* const object = CObjectManager::FindObject(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

bool isPlayer(uint32_t serial) {
    return g_pPlayerObject != nullptr && g_pPlayerObject->GetSerial() == serial;
}

// A fixed text field: up to its first zero, never past the field.
void copyName(std::span<const uint8_t> field, char* out, size_t size) {
    // The test n + 1 < size keeps the last byte for the terminator: a field of 30 non-zero bytes
    // copied into 30 chars gives 29 characters and a zero. The terminator is written
    // unconditionally, so size must be at least 1.
    size_t n = 0;
    while (n + 1 < size && n < field.size() && field[n] != 0) {
        out[n] = static_cast<char>(field[n]);
        ++n;
    }
    out[n] = '\0';
}

// Compares the new attributes with those the player object still holds, prints a line for each
// difference, then stores the new ones. Without a player it does nothing.
void reportStats(const StatusRecord& record) {
    CPlayerMobile* const player = g_pPlayerObject.get();
    if (player == nullptr) return;
    const std::array<int32_t, 3> now{record.strength, record.dexterity, record.intelligence};
    static constexpr const char* kLines[3] = {"Your strength has changed by %d.  It is now %d.",
                                              "Your dexterity has changed by %d.  It is now %d.",
                                              "Your intelligence has changed by %d.  It is now %d."};
    const std::array<int32_t, 3>& known = player->Attributes();
    for (size_t i = 0; i < 3; ++i) {
        // A remembered value of -1 means the attribute is not known yet, so it gives no notice;
        // otherwise a first value of 60 would be announced as a change of 61. A step from 50 to 53
        // prints 3, and a step back prints -3.
        if (now[i] == known[i] || known[i] == -1 || !g_ConfigOptions.statReport) continue;
        char text[96];
        std::snprintf(text, sizeof text, kLines[i], now[i] - known[i], now[i]);
        ShowSystemText(kStatHue, kStatFont, text);
    }
    // Stored after the loop because known may refer to the player's own values, and stored even
    // when the notices are switched off, so that switching them on later does not announce old
    // changes.
    player->SetAttributes(now);
}

// Writes the name into the slot that already holds this serial, and skips empty slots. The loop
// does not stop at the first match, so a serial held twice is renamed in both places.
void renameMember(uint32_t serial, const char* name) {
    for (int i = 0; i < PartyList::kMaxMembers; ++i) {
        const PartyList::Member* const member = PartyList::GetMember(i);
        if (member == nullptr || member->serial != serial) continue;
        PartyList::SetMember(i, serial, name);
    }
}

// Each pass deletes the bar it found and searches again, so the loop relies on a deleted bar no
// longer being found by FindBySerial.
void closeTargetBars(uint32_t serial) {
    while (CTargetGump* bar = TargetGumps::FindBySerial(serial)) delete bar;
}

// Which pair a single-pair message carries.
enum class Pair : uint8_t { Hits, Mana, Stamina };

// Shared body of the three single-pair messages. The maximum precedes the current value on the
// wire while StatusPair holds them the other way round, so the two reads must stay in this order.
void applyPair(std::span<const uint8_t> message, Pair pair, const char* handler) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t maximum = fields.ReadU16BE();
    const uint16_t current = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, handler);
    CMobile* const mobile = findMobile(serial);
    if (mobile == nullptr) return;
    // Only the chosen pair gets its set flag; the other two stay unset, so their zeros never reach
    // a bar. A hits message with 100 then 45 yields hits = {45, 100, true}.
    StatusValues values;
    values.serial = serial;
    (pair == Pair::Hits   ? values.hits
     : pair == Pair::Mana ? values.mana
                          : values.stamina) = {current, maximum, true};
    ApplyStatusValues(*mobile, values);
}

// Skill entries of a list: number (from 1; 0 ends), value, base, lock, at most the table's slots.
size_t readSkillEntries(ByteReader& fields, std::array<SkillEntry, kSkillSlots>& out) {
    size_t count = 0;
    // An entry takes seven bytes: three 16-bit numbers and the lock byte. Testing for all seven
    // first keeps the reader from failing on a two-byte end mark or a cut tail: with 16 bytes
    // left, two entries are read and the last two bytes end the loop.
    while (count < out.size() && fields.Remaining() >= 7) {
        const uint16_t number = fields.ReadU16BE();
        if (number == 0) break;
        SkillEntry& entry = out[count];
        // The number is kept as sent, counting from 1; the callers subtract one to get a table
        // index.
        entry.number = number;
        entry.value.value = fields.ReadU16BE();
        entry.value.base = fields.ReadU16BE();
        entry.value.lock = fields.ReadU8();
        ++count;
    }
    return count;
}

// Overhead texts live in two places: attached to objects on the ground, and as bark gumps without
// an owner in the gump list. Both are walked; a bark gump that has an owner is not deleted by the
// second loop.
void deleteOverheadTexts() {
    for (CObj* obj = CObjectManager::GroundListOldest(); obj != nullptr; obj = obj->ground.next)
        obj->DeleteAllBarks();
    for (CGump* g = CGumpManager::GetTopGump(); g != nullptr;) {
        // The link is taken before the gump may be deleted, since it could not be read from a
        // freed gump afterwards.
        CGump* const next = g->next;
        if (g->IsBark() && g->owner == nullptr) DeleteBarkGump(static_cast<CBarkGump*>(g));
        g = next;
    }
}

} // namespace

// The mobile and values.serial must name the same object: target bars are found by serial, the
// status bar by the mobile itself. Pairs that are not set keep what the windows already show.
void ApplyStatusValues(CMobile& mobile, const StatusValues& values) {
    if (mobile.IsPlayer()) {
        auto& player = static_cast<CPlayerMobile&>(mobile);
        if (values.stamina.set) player.SetStamina(values.stamina.current, values.stamina.maximum);
    }
    if (values.hits.set) TargetGumps::SetValues(values.serial, values.hits.current, values.hits.maximum);
    CStatusGump* const bar = FindStatusGump(&mobile);
    // Having no status bar open is normal; the player's stamina and the target bars are already up
    // to date at this point.
    if (bar == nullptr) return;
    // The comma joins both assignments into one statement, so the condition covers the current
    // value and the maximum alike.
    if (values.hits.set) bar->status.hits = values.hits.current, bar->status.maxHits = values.hits.maximum;
    if (values.mana.set) bar->status.mana = values.mana.current, bar->status.maxMana = values.mana.maximum;
    if (values.stamina.set)
        bar->status.stamina = values.stamina.current, bar->status.maxStamina = values.stamina.maximum;
    bar->Redraw();
}

void PacketManager::HandleMobileStatus(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    StatusRecord record;
    const uint32_t serial = fields.ReadU32BE();
    copyName(fields.ReadBytes(sizeof record.name), record.name, sizeof record.name);
    record.hits = fields.ReadU16BE();
    record.maxHits = fields.ReadU16BE();
    const uint8_t renamable = fields.ReadU8();
    const uint8_t extended = fields.ReadU8();
    // The short form ends at this flag. The fields below then keep the defaults of StatusRecord,
    // which is why later steps test extended before using them.
    if (extended != 0) {
        record.sex = fields.ReadU8();
        record.strength = fields.ReadU16BE();
        record.dexterity = fields.ReadU16BE();
        record.intelligence = fields.ReadU16BE();
        record.stamina = fields.ReadU16BE();
        record.maxStamina = fields.ReadU16BE();
        record.mana = fields.ReadU16BE();
        record.maxMana = fields.ReadU16BE();
        record.gold = fields.ReadU32BE();
        record.armour = fields.ReadU16BE();
        record.weight = fields.ReadU16BE();
    }
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMobileStatus");
    // Replaced as a whole for any mobile, known or not, so after a short form the attributes and
    // gold in it are defaults, not those of an earlier record.
    g_StatusRecord = record;
    // Only the extended form carries attributes; reporting a short one would show the defaults as
    // changes and store them in the player.
    if (extended != 0 && isPlayer(serial)) reportStats(record);
    // Done before the mobile is looked up, so a party member the client holds no object for still
    // gets its name.
    if (PartyList::IsMember(serial)) renameMember(serial, record.name);
    CMobile* const mobile = findMobile(serial);
    // Bars of a mobile the client no longer knows have nothing to hang under.
    if (mobile == nullptr) return closeTargetBars(serial);
    TargetGumps::SetValues(serial, record.hits, record.maxHits);
    // Stamina and gold are taken from the extended form only; a short record about the player
    // would otherwise reset both to the defaults. The bills are rebuilt after the new gold is in
    // place.
    if (mobile->IsPlayer() && extended != 0) {
        static_cast<CPlayerMobile*>(mobile)->SetStamina(record.stamina, record.maxStamina);
        static_cast<CPlayerMobile*>(mobile)->SetGold(record.gold);
        RebuildBills();
    }
    SetStatusRecord(mobile, record, renamable != 0);
}

void PacketManager::HandleMobileAttributes(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    StatusValues values;
    values.serial = fields.ReadU32BE();
    values.hits.maximum = fields.ReadU16BE();
    values.hits.current = fields.ReadU16BE();
    values.mana.maximum = fields.ReadU16BE();
    values.mana.current = fields.ReadU16BE();
    values.stamina.maximum = fields.ReadU16BE();
    values.stamina.current = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleMobileAttributes");
    // The three pairs travel together here, so all are marked set and an open status bar is
    // redrawn once for them instead of three times.
    values.hits.set = values.mana.set = values.stamina.set = true;
    if (CMobile* mobile = findMobile(values.serial)) ApplyStatusValues(*mobile, values);
}

// This message and the next two share one layout; the pair decides where the values go, and the
// handler's name tells a report which message was short.
void PacketManager::HandleHits(std::span<const uint8_t> message) {
    applyPair(message, Pair::Hits, "PacketManager::HandleHits");
}
void PacketManager::HandleMana(std::span<const uint8_t> message) {
    applyPair(message, Pair::Mana, "PacketManager::HandleMana");
}
void PacketManager::HandleStamina(std::span<const uint8_t> message) {
    applyPair(message, Pair::Stamina, "PacketManager::HandleStamina");
}

void PacketManager::HandleSkills(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t type = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSkills");
    // The reader is handed on standing just behind the type byte, where the count of names begins.
    if (type == kSkillNames) return ReadSkillNames(fields, message);
    if (type == kOneSkill) {
        // In this form the index counts from 0 and is used directly, unlike the numbers of the
        // list forms, which count from 1.
        const uint16_t index = fields.ReadU16BE();
        SkillValue value;
        value.value = fields.ReadU16BE();
        value.base = fields.ReadU16BE();
        value.lock = fields.ReadU8();
        if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSkills (one skill)");
        if (index >= kSkillSlots) return;
        // Reported before the store, while g_SkillValues still holds the previous value for
        // comparison.
        ReportSkillChange(index, value.value);
        g_SkillValues[index] = value;
        SkillWindows::OnPlayerSkillChanged();
        return;
    }
    std::array<SkillEntry, kSkillSlots> entries{};
    const size_t count = readSkillEntries(fields, entries);
    // This list goes only to its window and leaves g_SkillValues untouched. Entry number 1 is
    // passed on as index 0.
    if (type == kSeparateList) {
        std::vector<std::pair<uint16_t, SkillValue>> list;
        for (size_t i = 0; i < count; ++i) list.emplace_back(entries[i].number - 1, entries[i].value);
        SkillWindows::OnSeparateList(list);
        return;
    }
    if (type != kPlayerList) return;
    // Cleared first, so a skill the message does not list falls back to its default value instead
    // of keeping an old one.
    g_SkillValues = {};
    for (size_t i = 0; i < count; ++i) {
        // Number 0 has already ended the list in readSkillEntries, so the subtraction cannot wrap;
        // a number above the table's slots is skipped.
        const uint16_t index = entries[i].number - 1;
        if (index < kSkillSlots) g_SkillValues[index] = entries[i].value;
    }
    SkillWindows::OnPlayerList();
}

// Builds the table in a local and moves it into g_SkillNames at the end, so a message too short
// for its count leaves the old names in place.
void ReadSkillNames(ByteReader& fields, std::span<const uint8_t> message) {
    const uint16_t claimed = fields.ReadU16BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleSkills (names)");
    SkillNameTable table;
    int stored = 0;
    // The count is what the message holds and the table takes, whatever it claims.
    for (uint32_t i = 0; i < claimed && fields.Remaining() >= 2; ++i) {
        const uint8_t useFlag = fields.ReadU8();
        const uint8_t length = fields.ReadU8();
        const std::span<const uint8_t> name = fields.ReadBytes(length);
        // A name running past the message ends the reading, and the entries before it are kept.
        if (!fields.Ok()) break;
        // Surplus entries are still read but not stored. A name longer than kMaxSkillNameLength is
        // cut by copyName below.
        if (stored >= kMaxSkills) continue;
        char text[kMaxSkillNameLength + 1];
        copyName(name, text, sizeof text);
        table.useFlags[stored] = useFlag;
        table.names[stored] = text;
        ++stored;
    }
    table.count = stored;
    // The sorted array holds indexes, not names: it starts as 0, 1, 2 and is ordered by the names
    // they point to, so "Mining", "Alchemy" gives 1, 0. An index is one byte, so kMaxSkills must
    // not exceed 256.
    for (int i = 0; i < stored; ++i) table.sorted[i] = static_cast<uint8_t>(i);
    std::sort(table.sorted, table.sorted + stored,
              [&](uint8_t a, uint8_t b) { return table.names[a] < table.names[b]; });
    g_SkillNames = std::move(table);
}

void PacketManager::HandleWarMode(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t mode = fields.ReadU8();
    // Braces evaluate their elements from left to right, so the three bytes land in wire order;
    // the same reads as function arguments would have no fixed order.
    const std::array<uint8_t, 3> style{fields.ReadU8(), fields.ReadU8(), fields.ReadU8()};
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleWarMode");
    SessionApp().warModeChanged(mode, style);
}

void PacketManager::HandleCombatant(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleCombatant");
    // An unknown serial clears the combatant instead of keeping the previous one.
    g_CombatantSerial = findMobile(serial) != nullptr ? serial : 0;
}

void PacketManager::HandleCombatantClear(std::span<const uint8_t>) {
    g_CombatantSerial = 0;
}

void PacketManager::HandleOpponent(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    fields.Skip(4);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleOpponent");
    // Stored without a lookup, so unlike g_CombatantSerial it can name a mobile the client does
    // not know.
    g_OpponentSerial = serial;
}

void PacketManager::HandleAttackTarget(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAttackTarget");
    CPlayerMobile* const player = g_pPlayerObject.get();
    if (player == nullptr) return;
    // The old target has to be redrawn before SetAttackTarget replaces its serial, as it could not
    // be found here afterwards.
    if (CMobile* old = findMobile(player->GetAttackTarget())) old->Invalidate();
    player->SetAttackTarget(serial);
    // Zero means no target: it is stored, and no bar is opened. A serial the client does not know
    // is stored in the same way.
    if (serial == 0) return;
    if (CMobile* target = findMobile(serial)) {
        target->Invalidate();
        TargetGumps::OpenCombatant(target);
    }
}

void PacketManager::HandleAnimation(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint16_t action = fields.ReadU16BE();
    const uint16_t frameCount = fields.ReadU16BE();
    const uint16_t repeatCount = fields.ReadU16BE();
    const uint8_t backwards = fields.ReadU8();
    const uint8_t repeat = fields.ReadU8();
    const uint8_t delay = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleAnimation");
    // PlayAction takes the delay ahead of the repeat count, although the delay comes last on the
    // wire.
    if (CMobile* mobile = findMobile(serial))
        mobile->PlayAction(action, frameCount, delay, repeatCount, backwards, repeat);
}

void PacketManager::HandleDeathScreen(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint8_t action = fields.ReadU8();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleDeathScreen");
    CGumpManager::CloseDisposableGumps();
    if (action == kFadeEnded) {
        // The modal gump is looked up only after the disposable gumps are closed, so a pointer to
        // one just closed is not used.
        if (CGump* modal = CGumpManager::GetModalGump()) delete modal;
        return;
    }
    if (CGump* drag = CObjectManager::Drag().dragGump) delete drag;
    // Looked up anew after the drag gump is gone, for the same reason as above: an earlier
    // deletion may have changed the answer.
    if (CGump* modal = CGumpManager::GetModalGump()) delete modal;
    StartDeathFade();
    deleteOverheadTexts();
    MusicManager::PlaySong(kDeathSong, true, true);
    // War mode is switched off through the session only when the player is in it, so a death in
    // peace makes no such call.
    if (g_pPlayerObject != nullptr && g_pPlayerObject->IsWarMode()) SessionApp().setWarMode(0);
}

void PacketManager::HandleDeathAnimation(std::span<const uint8_t> message) {
    ByteReader fields = Packet::Fields(message);
    const uint32_t serial = fields.ReadU32BE();
    const uint32_t corpse = fields.ReadU32BE();
    const uint32_t flag = fields.ReadU32BE();
    if (!fields.Ok()) return Packet::ReportShort(message, "PacketManager::HandleDeathAnimation");
    // The flag is inverted on its way: 0 becomes 1 and every other value becomes 0.
    if (CMobile* mobile = findMobile(serial)) mobile->StartDeath(corpse, flag == 0 ? 1 : 0);
}
