// A test inside its own folder with an install registration of its own: the HD folder "hd/" and
// the CD folder "cd/" (files of the CD path live in "cd/client/"), and the user's data below
// "data/". The file manager, the configuration and the secret store (in memory) start clean and are
// put back afterwards.
#pragma once

#include "core/config_file.h"
#include "core/core_test_hooks.h"
#include "core/file_manager.h"
#include "core/secret_store.h"
#include "platform/registry.h"
#include "session/translation_client.h"
#include "support/report_sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vhtest {

class FileManagerSandbox : public ReportSandbox {
protected:
    static constexpr const char* kInstallKey = "SOFTWARE\\Tamberline\\Varenholt\\1.0";

    void SetUp() override {
        ReportSandbox::SetUp();
        hd_ = dir().path() / "hd";
        cd_ = dir().path() / "cd";
        std::filesystem::create_directories(hd_);
        std::filesystem::create_directories(cd_ / "client");
        setenv("VH_REGISTRY", (dir() / "registry.cfg").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir() / "data").c_str(), 1);
        install((hd_ / "varenholt").string(), cd_.string() + "/");
        // The settings the files give reach the real translation client.
        InstallTranslationClientServices();
        resetConfigForTests();
        auto store = std::make_unique<MemorySecretStore>();
        secrets_ = store.get();
        useSecretStore(std::move(store));
    }

    void TearDown() override {
        FileManager::shutdown();
        resetConfigForTests();
        useSecretStore(nullptr);
        unsetenv("VH_REGISTRY");
        unsetenv("XDG_DATA_HOME");
        ReportSandbox::TearDown();
    }

    // Writes the install registration; a missing exePath leaves the key without "ExePath", and
    // keyExists false leaves out the key itself.
    void install(std::optional<std::string> exePath, std::optional<std::string> cdPath,
                 bool keyExists = true) {
        std::filesystem::remove(dir() / "registry.cfg");
        if (!keyExists) return;
        plat::RegKey key;
        ASSERT_EQ(plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey, true, &key), 0u);
        if (exePath) {
            ASSERT_EQ(key.setString("ExePath", *exePath), 0u);
        }
        if (cdPath) {
            ASSERT_EQ(key.setString("InstCDPath", *cdPath), 0u);
        }
    }

    const std::filesystem::path& hd() const { return hd_; }
    // The user's folder of this install, where every file the client writes goes.
    static std::filesystem::path user() { return FileManager::getUserPath(); }
    const std::filesystem::path& cd() const { return cd_; }
    MemorySecretStore& secrets() { return *secrets_; }

private:
    std::filesystem::path hd_;
    std::filesystem::path cd_;
    MemorySecretStore* secrets_ = nullptr;
};

} // namespace vhtest
