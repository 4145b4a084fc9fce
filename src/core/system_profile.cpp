/*
 * Collects facts about the machine, saves and reloads them as registry values, and judges whether
 * two such profiles describe the same machine. Gathering combines the platform's system facts with
 * device texts and the processor clock from the registry. Reading and writing share one list of
 * names and fields, so the two stay in step; each passes a visitor that treats texts and numbers
 * differently. Gathering also sets the time-zone hours that GetTimeZoneHours returns, which are 0
 * until then.
 */
#include "core/system_profile.h"

#include "platform/process.h"
#include "platform/registry.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

namespace SysInfo {
namespace {

constexpr const char* kProfileKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0\\HWProfile";
constexpr const char* kDeviceClasses = "System\\CurrentControlSet\\Services\\Class";
constexpr uint32_t kHighestReportedClock = 750;

int g_timeZoneHours = 0;

// Every stored value of the profile in the order it is written; stops at the first that fails.
template <typename Profile, typename Visit> bool forEachValue(Profile& p, Visit&& visit) {
    // The names are the stored format: renaming one makes profiles already saved unreadable. The
    // && chain gives the early stop, and Profile is deduced as const when writing.
    return visit("processorType", p.processorType) && visit("processorClock", p.processorClock) &&
           visit("nProcessors", p.processorCount) && visit("szVideoCardDescrip1", p.videoCard1) &&
           visit("szVideoCardDescrip2", p.videoCard2) && visit("szModemManufacturer", p.modemManufacturer) &&
           visit("szModemDescrip", p.modemDescription) && visit("totalRAMInMB", p.totalRamMB) &&
           visit("largestPartitionInMB", p.largestPartitionMB) && visit("timeZoneBias", p.timeZoneBias);
}

template <typename T> constexpr bool kIsText = std::is_same_v<std::remove_cvref_t<T>, std::string>;

// A description of a device of one class ("Modem", "Display"); empty when the registry has none that
// fits its field.
std::string deviceText(const char* deviceClass, const char* device, const char* value) {
    plat::RegKey key;
    const std::string path = std::string(kDeviceClasses) + "\\" + deviceClass + "\\" + device;
    std::string text;
    // The size limit makes a text too long for its field fail the query, so it comes back empty
    // and not cut short.
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, path, false, &key) != plat::ERROR_SUCCESS ||
        key.queryString(value, &text, kTextFieldBytes) != plat::ERROR_SUCCESS)
        return "";
    return text;
}

} // namespace

bool GatherHardwareProfile(HardwareProfile& profile) {
    const plat::SystemInfo info = plat::systemInfo();
    profile = HardwareProfile{};
    profile.processorType = info.processorClass;
    const uint32_t mhz = GetCpuMhz();
    // The test also keeps the cast in range: 750 is stored as 750, while 751 becomes 0.
    profile.processorClock = mhz > kHighestReportedClock ? 0 : static_cast<uint16_t>(mhz);
    profile.processorCount = info.processorCount;
    profile.timeZoneBias = info.timeZoneBias;
    // Integer division drops the part hour towards zero: a bias of -330 minutes gives -5.
    g_timeZoneHours = info.timeZoneBias / 60;
    // Only the first modem is reported.
    profile.modemManufacturer = deviceText("Modem", "0000", "Manufacturer");
    profile.modemDescription = deviceText("Modem", "0000", "Model");
    // "0000" and "0001" are the first two display entries; a machine with one card leaves the
    // second text empty.
    profile.videoCard1 = deviceText("Display", "0000", "DriverDesc");
    profile.videoCard2 = deviceText("Display", "0001", "DriverDesc");
    profile.totalRamMB = info.totalRamMB;
    profile.largestPartitionMB = info.largestFixedDiskMB;
    return true;
}

bool ReadHardwareProfile(HardwareProfile& profile) {
    plat::RegKey key;
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, kProfileKey, false, &key) != plat::ERROR_SUCCESS)
        return false;
    // Values go into a local profile first, so a failure halfway leaves the caller's profile as it
    // was.
    HardwareProfile stored;
    const bool read = forEachValue(stored, [&key](const char* name, auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        // The choice is made at compile time because each branch compiles only for its own kind of
        // field.
        if constexpr (kIsText<Field>) {
            return key.queryString(name, &field, kTextFieldBytes) == plat::ERROR_SUCCESS;
        } else {
            // A value of another size was not written by us: the profile counts as not stored.
            std::array<uint8_t, sizeof(Field)> bytes{};
            size_t size = 0;
            if (key.queryBinary(name, bytes, &size) != plat::ERROR_SUCCESS || size != bytes.size())
                return false;
            uint32_t value = 0;
            // Numbers are stored lowest byte first, whatever the machine's own order: bytes EE 02
            // give 0x02EE, which is 750. A negative bias comes back through the cast from its four
            // bytes.
            for (size_t i = 0; i < bytes.size(); ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
            field = static_cast<Field>(value);
            return true;
        }
    });
    if (read) profile = stored;
    return read;
}

bool WriteHardwareProfile(const HardwareProfile& profile) {
    plat::RegKey key;
    // With true the key is opened for writing, where the reader passes false.
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, kProfileKey, true, &key) != plat::ERROR_SUCCESS)
        return false;
    return forEachValue(profile, [&key](const char* name, const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (kIsText<Field>) {
            // One byte is left for the terminator; a longer text would not fit the limit that
            // ReadHardwareProfile sets, and the whole profile would then count as not stored.
            return key.setString(name, field.substr(0, kTextFieldBytes - 1)) == plat::ERROR_SUCCESS;
        } else {
            std::array<uint8_t, sizeof(Field)> bytes{};
            const auto value = static_cast<uint32_t>(field);
            // The mirror of the reading loop: a bias of 480 is written as E0 01 00 00. The field's
            // type fixes the number of bytes, so changing a type makes older stored values fail
            // the size test.
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
            return key.setBinary(name, bytes) == plat::ERROR_SUCCESS;
        }
    });
}

bool Matches(const HardwareProfile& a, const HardwareProfile& b) {
    // Whole steps are compared, so 300 and 500 MHz both give 1 and match, while 500 and 520 give 1
    // and 2 and do not. The allowance is a quarter of the lower step, rounded down, so it stays 0
    // until both clocks reach 1024 MHz. processorCount takes no part in the comparison.
    const int clockA = a.processorClock / 256;
    const int clockB = b.processorClock / 256;
    return a.processorType == b.processorType && std::abs(clockA - clockB) <= std::min(clockA, clockB) / 4 &&
           a.totalRamMB == b.totalRamMB && a.largestPartitionMB == b.largestPartitionMB &&
           a.timeZoneBias == b.timeZoneBias && a.videoCard1 == b.videoCard1 && a.videoCard2 == b.videoCard2 &&
           a.modemManufacturer == b.modemManufacturer && a.modemDescription == b.modemDescription;
}

int GetTimeZoneHours() {
    return g_timeZoneHours;
}

} // namespace SysInfo

uint32_t GetCpuMhz() {
    plat::RegKey key;
    uint32_t mhz = 0;
    // Value names match ignoring case, which covers "~Mhz" and "~mhz" as well.
    if (plat::RegKey::open(plat::RegRoot::LocalMachine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                           false, &key) != plat::ERROR_SUCCESS ||
        key.queryDword("~MHz", &mhz) != plat::ERROR_SUCCESS)
        return 0;
    return mhz;
}
