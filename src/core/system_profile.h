// The hardware profile the client reports to the server, the copy of the last one sent (kept in the
// registry), and the test that decides whether the machine changed since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace SysInfo {

// Each text fills a 32-byte field of the record with its terminator, so it holds at most 31 bytes.
constexpr size_t kTextFieldBytes = 32;

struct HardwareProfile {
    uint8_t processorType = 0;   // 1, 2, 3 for the 386, 486 and 586 families, 4 for anything else
    uint16_t processorClock = 0; // MHz; 0 above 750 or when unknown
    uint8_t processorCount = 0;
    std::string videoCard1;
    std::string videoCard2;
    std::string modemManufacturer;
    std::string modemDescription;
    uint16_t totalRamMB = 0;
    uint16_t largestPartitionMB = 0;
    int32_t timeZoneBias = 0; // minutes, UTC = local time + bias

    bool operator==(const HardwareProfile&) const = default;
};

// From the platform's system facts and the device descriptions in the registry, which stay the same
// from run to run on one machine. False only when the time zone cannot be read.
bool GatherHardwareProfile(HardwareProfile& profile);
// The stored profile; false when the key or any value is missing or not of its stored size.
bool ReadHardwareProfile(HardwareProfile& profile);
bool WriteHardwareProfile(const HardwareProfile& profile);
// The same processor type, clocks within a quarter of each other in steps of 256 MHz, and equal memory,
// drive, time zone and texts.
bool Matches(const HardwareProfile& a, const HardwareProfile& b);

// The time-zone bias of the last gathering in whole hours.
int GetTimeZoneHours();

} // namespace SysInfo

// The processor's clock as the registry gives it; 0 when it does not.
uint32_t GetCpuMhz();
