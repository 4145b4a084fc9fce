// A log-in test in its own folder: the configuration files go there, the flow and its screens start
// clean and are put back afterwards, and the catalogue's handlers are installed.
#pragma once

#include "app/app_state.h"
#include "core/file_manager.h"
#include "net/client_sock.h"
#include "net/net_test_hooks.h"
#include "net/shard_record.h"
#include "platform/net.h"
#include "session/handlers_catalogue.h"
#include "session/login_confirm.h"
#include "session/login_flow.h"
#include "session/session_test_hooks.h"
#include "support/file_manager_sandbox.h"
#include "windows/windows_login_screens.h"
#include "world/world_object_manager.h"
#include "world/world_test_hooks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vhtest {

class LoginSandbox : public FileManagerSandbox {
protected:
    void SetUp() override {
        FileManagerSandbox::SetUp();
        FileManager::startup();
        ASSERT_EQ(plat::wsaStartup(), 0);
        ResetNet();
        ResetSession();
        Login::Reset();
        Login::InstallLoginScreenServices();
        CApp::InstallSessionServices();
        PacketManager::startup();
    }
    void TearDown() override {
        // The flow's reset frees a main connection outside the list, as a log-out does.
        Login::Reset();
        ResetNet();
        ResetSession();
        ResetWorld();
        while (plat::wsaStartupCount() > 0) plat::wsaCleanup();
        FileManagerSandbox::TearDown();
    }

    // Runs the id's installed handler on exactly these bytes.
    static void dispatch(const std::vector<uint8_t>& message) { GetPacketHandler(message[0])(message); }

    static std::string boxText() {
        const WaitingBox* box = LoginScreens::CurrentBox();
        return box != nullptr ? box->text : std::string();
    }
};

// A message of the given id whose length word (for a variable id) is its size.
inline std::vector<uint8_t> withLength(std::vector<uint8_t> bytes) {
    if (bytes.size() >= 3) {
        bytes[1] = uint8_t(bytes.size() >> 8);
        bytes[2] = uint8_t(bytes.size());
    }
    return bytes;
}

inline void putText(std::vector<uint8_t>& bytes, size_t offset, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) bytes[offset + i] = uint8_t(text[i]);
}

// 0xA8 with this count word and `entries` entries, entry i named "Shard number twenty<i>" in time
// zone i.
inline std::vector<uint8_t> serverList(uint16_t count, size_t entries) {
    std::vector<uint8_t> m(6 + 40 * entries);
    m[0] = 0xA8;
    m[3] = 0x05;
    m[4] = uint8_t(count >> 8);
    m[5] = uint8_t(count);
    for (size_t i = 0; i < entries; ++i) {
        m[6 + 40 * i + 1] = uint8_t(i);
        putText(m, 8 + 40 * i, "Shard number twenty" + std::to_string(i));
        m[6 + 40 * i + 35] = uint8_t(i); // time zone
    }
    return withLength(m);
}

// 0xA9 with the names in the first slots, the start count, and `starts` start locations in
// "Solmarch"; cut to `size` bytes when that is not 0.
inline std::vector<uint8_t> characterList(std::vector<std::string> names, uint8_t startCount, size_t starts,
                                          size_t size = 0) {
    std::vector<uint8_t> m(305 + 63 * starts);
    m[0] = 0xA9;
    m[3] = uint8_t(names.size());
    for (size_t i = 0; i < names.size(); ++i) putText(m, 4 + 60 * i, names[i]);
    m[304] = startCount;
    for (size_t j = 0; j < starts; ++j) {
        m[305 + 63 * j] = uint8_t(j);
        putText(m, 306 + 63 * j, "Solmarch");
        putText(m, 337 + 63 * j, "Gate " + std::to_string(j));
    }
    if (size != 0) m.resize(size);
    return withLength(m);
}

} // namespace vhtest
