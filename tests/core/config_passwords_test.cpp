#include "core/config_file.h"
#include "core/secret_store.h"

#include "core/core_test_hooks.h"
#include "fixtures/config_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using ConfigPasswords = vhtest::FileManagerSandbox;

constexpr const char* kSecret = "s3cret!pw";

TEST(StoredPasswordEncoding, DecodesWhatOldFilesHold) {
    const std::string plains[] = {"", "a", "pass word", "~!\"#$%&'()*+,-./0123456789:;<=>?@",
                                  std::string(31, 'z')};
    for (const std::string& plain : plains) {
        const std::string encoded = EncodeStoredPassword(plain);
        EXPECT_EQ(encoded.size(), plain.size());
        if (!plain.empty()) {
            EXPECT_NE(encoded, plain);
        }
        EXPECT_EQ(encoded.find_first_of("\t\r\n\f"), std::string::npos);
        EXPECT_EQ(DecodeStoredPassword(encoded), plain);
    }
}

TEST_F(ConfigPasswords, NoPasswordIsEverWritten) {
    const fs::path perCharacter = hd() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg";
    for (const Directive directive :
         {Directive::AcctPassword, Directive::Password, Directive::FilterPassword}) {
        const std::string key = directiveName(directive);
        for (const bool remember : {true, false}) {
            for (const bool character : {false, true}) {
                for (const bool global : {false, true}) {
                    const std::string legacy = vhtest::legacyPasswordLine(key, "old");
                    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", legacy, "ClientLogin=4"});
                    vhtest::writeConfig(perCharacter, {legacy, "Sound=on"});
                    resetConfigForTests();
                    g_ConfigOptions.acctId = "acct";
                    g_ConfigOptions.rememberAcctPW = remember;
                    g_ConfigOptions.doNotStorePasswords = !remember;
                    g_ConfigOptions.shardName = character ? "Shard" : "";
                    g_ConfigOptions.playerName = "Bob";
                    if (global) {
                        saveGlobalConfigDirective(directive, kSecret);
                    } else {
                        saveConfigDirective(directive, kSecret);
                    }
                    for (const fs::path& file : {hd() / "vh.cfg", perCharacter}) {
                        const std::string text = vhtest::readFile(file);
                        const std::string where = key + (remember ? " remembered" : " not remembered") +
                                                  (global ? " global " : " ") + file.string();
                        EXPECT_EQ(text.find(kSecret), std::string::npos) << where;
                        EXPECT_EQ(text.find(EncodeStoredPassword(kSecret)), std::string::npos) << where;
                    }
                    // Only the file saved to loses its old line; nothing replaces it.
                    const fs::path target = character && !global ? perCharacter : hd() / "vh.cfg";
                    EXPECT_EQ(vhtest::readFile(target).find(key), std::string::npos) << key;
                }
            }
        }
    }
}

TEST_F(ConfigPasswords, RememberedAccountPasswordLivesInTheSecretStore) {
    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", "RememberAcctPW=on", "ClientLogin=4"});
    CApp::readConfig("vh.cfg", true);
    saveConfigDirective(Directive::AcctPassword, kSecret);
    EXPECT_EQ(secrets().lookup("acct"), kSecret);
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"),
              vhtest::configText({"AcctID=acct", "RememberAcctPW=on", "ClientLogin=4"}));

    // The next run finds it there.
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, kSecret);

    // The player no longer wants it remembered: it is forgotten.
    g_ConfigOptions.doNotStorePasswords = true;
    saveConfigDirective(Directive::AcctPassword, kSecret);
    EXPECT_EQ(secrets().lookup("acct"), std::nullopt);
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "");
}

TEST_F(ConfigPasswords, LegacyEncodedPasswordsAreReadButNotWrittenBack) {
    const std::string text = vhtest::configText(
        {"AcctID=acct", vhtest::legacyPasswordLine("AcctPassword", "acct pw"),
         vhtest::legacyPasswordLine("Password", "char pw"),
         vhtest::legacyPasswordLine("FilterPassword", "filter"), "RememberAcctPW=on", "ClientLogin=4"});
    vhtest::writeFile(hd() / "vh.cfg", text);
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "acct pw");
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
    EXPECT_EQ(g_ConfigOptions.filterPassword, "filter");
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), text);
    EXPECT_EQ(secrets().lookup("acct"), std::nullopt);

    // While passwords are not to be stored, the account password of the file is not taken.
    resetConfigForTests();
    g_ConfigOptions.doNotStorePasswords = true;
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "");
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
}

TEST_F(ConfigPasswords, AccountKeysStayOutOfPerCharacterFiles) {
    const fs::path perCharacter = hd() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg";
    vhtest::writeConfig(perCharacter, {"RememberAcctPW=off", "NumPassTries=2", "Sound=on"});
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Shard";
    g_ConfigOptions.playerName = "Bob";
    saveConfigDirective(Directive::RememberAcctPW, "on");
    saveConfigDirective(Directive::NumPassTries, "3");
    EXPECT_EQ(vhtest::readFile(perCharacter), vhtest::configText({"Sound=on"}));

    saveGlobalConfigDirective(Directive::RememberAcctPW, "on");
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), vhtest::configText({"RememberAcctPW=on"}));
    g_ConfigOptions.doNotStorePasswords = true;
    saveGlobalConfigDirective(Directive::RememberAcctPW, "off");
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), "");
}

// Restores one environment variable when it goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DesktopSecretStore, RemembersNothingWhenNoServiceAnswers) {
    vhtest::TempDir runtime;
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().c_str());
    const std::string deadBus = "unix:path=" + (runtime / "no-bus").string();
    for (const char* bus : {static_cast<const char*>(nullptr), deadBus.c_str()}) {
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus);
        std::unique_ptr<SecretStore> store = makeDesktopSecretStore();
        EXPECT_FALSE(store->store("acct", kSecret)) << (bus ? bus : "no bus");
        EXPECT_EQ(store->lookup("acct"), std::nullopt);
        store->forget("acct");
    }
}

} // namespace
