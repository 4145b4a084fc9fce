/*
 * Takes a hardware profile through its whole path: gathered from registry and system, written to
 * the registry, read back and compared with a fresh one. The fixture points VH_REGISTRY at a file
 * in the sandbox folder, so keys start out absent and nothing outlives the test. Reading is all or
 * nothing: one missing or wrongly sized value refuses the profile. Matching is looser than
 * equality, since it allows some clock difference and ignores the processor count.
 */
#include "core/system_profile.h"

#include "platform/process.h"
#include "platform/registry.h"
#include "support/report_sandbox.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr const char* kProfileKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0\\HWProfile";
constexpr const char* kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
// A prefix: the tests append the device class and a numbered subkey.
constexpr const char* kClasses = "System\\CurrentControlSet\\Services\\Class\\";

// A registry of the test's own.
class SystemProfile : public vhtest::ReportSandbox {
protected:
    void SetUp() override {
        // The base goes first because dir() is used right after it; TearDown undoes the two steps
        // in reverse order.
        ReportSandbox::SetUp();
        setenv("VH_REGISTRY", (dir() / "registry.cfg").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VH_REGISTRY");
        ReportSandbox::TearDown();
    }

    // Also used for keys that do not exist yet. The check is an EXPECT because the ASSERT macros
    // return without a value and cannot be used in a function that returns a key.
    static plat::RegKey writable(const std::string& path) {
        plat::RegKey key;
        EXPECT_EQ(plat::RegKey::open(plat::RegRoot::LocalMachine, path, true, &key), plat::ERROR_SUCCESS);
        return key;
    }

    static SysInfo::HardwareProfile sample() {
        SysInfo::HardwareProfile p;
        p.processorType = 3;
        p.processorClock = 450;
        p.processorCount = 2;
        p.videoCard1 = "Frame buffer";
        // 31 characters is one less than the length that the other tests expect to be refused. The
        // empty description and the negative bias below must survive the round trip too.
        p.videoCard2 = std::string(31, 'v');
        p.modemManufacturer = "Acme";
        p.modemDescription = "";
        p.totalRamMB = 4096;
        p.largestPartitionMB = 65535;
        p.timeZoneBias = -120;
        return p;
    }
};

TEST_F(SystemProfile, StoredReadBackAndCompared) {
    SysInfo::HardwareProfile stored;
    EXPECT_FALSE(SysInfo::ReadHardwareProfile(stored)); // nothing stored yet

    SysInfo::HardwareProfile gathered;
    ASSERT_TRUE(SysInfo::GatherHardwareProfile(gathered));
    ASSERT_TRUE(SysInfo::WriteHardwareProfile(gathered));
    ASSERT_TRUE(SysInfo::ReadHardwareProfile(stored));
    EXPECT_EQ(stored, gathered);
    EXPECT_TRUE(SysInfo::Matches(stored, gathered));

    // The next run of the client on this machine finds it unchanged and sends nothing again.
    SysInfo::HardwareProfile again;
    ASSERT_TRUE(SysInfo::GatherHardwareProfile(again));
    // Compared with Matches and not with ==, so a small clock difference between two gatherings is
    // no change.
    EXPECT_TRUE(SysInfo::Matches(stored, again));

    ASSERT_TRUE(SysInfo::WriteHardwareProfile(sample()));
    ASSERT_TRUE(SysInfo::ReadHardwareProfile(stored));
    EXPECT_EQ(stored, sample());
}

TEST_F(SystemProfile, StoredValuesOfAnotherSizeOrMissingAreNoProfile) {
    ASSERT_TRUE(SysInfo::WriteHardwareProfile(sample()));
    plat::RegKey key = writable(kProfileKey);
    // The stored value fails by its size of four bytes, not by what it holds.
    const std::array<uint8_t, 4> wide{1, 0, 0, 0};
    ASSERT_EQ(key.setBinary("processorClock", wide), plat::ERROR_SUCCESS);
    SysInfo::HardwareProfile read = SysInfo::HardwareProfile{};
    EXPECT_FALSE(SysInfo::ReadHardwareProfile(read));
    EXPECT_EQ(read, SysInfo::HardwareProfile{}); // left as it was

    // Writing the sample again makes the profile complete, so the next refusal can come only from
    // the 32-character description.
    ASSERT_TRUE(SysInfo::WriteHardwareProfile(sample()));
    ASSERT_EQ(key.setString("szModemDescrip", std::string(32, 'm')), plat::ERROR_SUCCESS);
    EXPECT_FALSE(SysInfo::ReadHardwareProfile(read));

    // The variable must change before the key is opened, so that the key goes to the new file,
    // where this single value is all there is.
    setenv("VH_REGISTRY", (dir() / "partial.cfg").c_str(), 1);
    plat::RegKey partial = writable(kProfileKey);
    const std::array<uint8_t, 1> type{3};
    ASSERT_EQ(partial.setBinary("processorType", type), plat::ERROR_SUCCESS);
    EXPECT_FALSE(SysInfo::ReadHardwareProfile(read));
}

TEST_F(SystemProfile, GatheredFromTheRegistryAndTheSystem) {
    // Spelled ~mhz here and ~MHz further down; the clock lookup must find the value either way.
    writable(kProcessorKey).setDword("~mhz", 1000);
    writable(std::string(kClasses) + "Modem\\0000").setString("Manufacturer", "Acme");
    writable(std::string(kClasses) + "Modem\\0000").setString("Model", std::string(32, 'x')); // too long
    // The subkey number picks the slot: 0001 fills the second card and leaves the first one empty.
    writable(std::string(kClasses) + "Display\\0001").setString("DriverDesc", "Second screen");

    SysInfo::HardwareProfile p;
    ASSERT_TRUE(SysInfo::GatherHardwareProfile(p));
    // These figures depend on the machine, so they are compared with what the platform reports and
    // not with constants.
    const plat::SystemInfo info = plat::systemInfo();
    EXPECT_EQ(GetCpuMhz(), 1000u);
    EXPECT_EQ(p.processorClock, 0); // above 750 MHz
    EXPECT_EQ(p.processorType, info.processorClass);
    EXPECT_EQ(p.processorCount, info.processorCount);
    EXPECT_EQ(p.modemManufacturer, "Acme");
    // A model name that is too long is dropped, not cut, while the manufacturer from the same key
    // is kept.
    EXPECT_EQ(p.modemDescription, "");
    EXPECT_EQ(p.videoCard1, "");
    EXPECT_EQ(p.videoCard2, "Second screen");
    EXPECT_EQ(p.totalRamMB, info.totalRamMB);
    EXPECT_EQ(p.largestPartitionMB, info.largestFixedDiskMB);
    EXPECT_EQ(p.timeZoneBias, info.timeZoneBias);
    EXPECT_EQ(SysInfo::GetTimeZoneHours(), info.timeZoneBias / 60);

    writable(kProcessorKey).setDword("~MHz", 450);
    // The same profile object is filled again, so the 0 from the first gathering must be replaced.
    ASSERT_TRUE(SysInfo::GatherHardwareProfile(p));
    EXPECT_EQ(p.processorClock, 450);
}

TEST_F(SystemProfile, MatchingToleratesSmallClockChanges) {
    const struct {
        const char* name;
        // Each row changes at most one field of the sample, so a result can be traced to that
        // field. The lambdas capture nothing and therefore convert to plain function pointers.
        void (*change)(SysInfo::HardwareProfile&);
        bool matches;
    } rows[] = {
        {"the same", [](SysInfo::HardwareProfile&) {}, true},
        {"450 and 500 MHz", [](SysInfo::HardwareProfile& p) { p.processorClock = 500; }, true},
        {"450 and 0 MHz", [](SysInfo::HardwareProfile& p) { p.processorClock = 0; }, false},
        {"another processor count", [](SysInfo::HardwareProfile& p) { p.processorCount = 8; }, true},
        {"another processor type", [](SysInfo::HardwareProfile& p) { p.processorType = 4; }, false},
        {"more memory", [](SysInfo::HardwareProfile& p) { p.totalRamMB = 8192; }, false},
        {"another drive", [](SysInfo::HardwareProfile& p) { p.largestPartitionMB = 100; }, false},
        {"another time zone", [](SysInfo::HardwareProfile& p) { p.timeZoneBias = 0; }, false},
        {"another display", [](SysInfo::HardwareProfile& p) { p.videoCard2 = "x"; }, false},
        {"another modem", [](SysInfo::HardwareProfile& p) { p.modemDescription = "x"; }, false},
    };
    for (const auto& row : rows) {
        SysInfo::HardwareProfile changed = sample();
        row.change(changed);
        EXPECT_EQ(SysInfo::Matches(sample(), changed), row.matches) << row.name;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(SysInfo::Matches(changed, sample()), row.matches) << row.name;
    }

    // These pairs narrow the clock tolerance: 512 and 750, 238 apart, still match, while 300 and
    // 600 do not.
    SysInfo::HardwareProfile a = sample(), b = sample();
    a.processorClock = 300;
    b.processorClock = 600;
    EXPECT_FALSE(SysInfo::Matches(a, b));
    a.processorClock = 512;
    b.processorClock = 750;
    EXPECT_TRUE(SysInfo::Matches(a, b));
}

} // namespace
