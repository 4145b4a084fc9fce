/*
 * Follows passwords through saving and reading the configuration, and checks where they end up: in
 * the secret store or in memory, never newly written to a file. Tests put files into the install
 * folder, read them with CApp::readConfig, save directives, and then inspect the user's copy, the
 * store and g_ConfigOptions. A reset between two reads plays the part of a new run, so a value
 * that is still there afterwards must have come from the store or a file. The digest and the
 * desktop store are also tested by themselves.
 */
#include "app/app_option_tables.h"
#include "core/config_file.h"
#include "core/secret_digest.h"
#include "core/secret_store.h"

#include "core/core_test_hooks.h"
#include "fixtures/config_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using ConfigPasswords = vhtest::FileManagerSandbox;

// Serves as search text in the saved files, so it must not occur in the other lines that the tests
// write.
constexpr const char* kSecret = "s3cret!pw";

// The encoding keeps the length and yields no tab, carriage return, line feed or form feed, as
// those would end the value or the line when the file is read.
TEST(StoredPasswordEncoding, DecodesWhatOldFilesHold) {
    const std::string plains[] = {"", "a", "pass word", "~!\"#$%&'()*+,-./0123456789:;<=>?@",
                                  std::string(31, 'z')};
    for (const std::string& plain : plains) {
        const std::string encoded = EncodeStoredPassword(plain);
        EXPECT_EQ(encoded.size(), plain.size());
        // The empty password encodes to itself, so it cannot be expected to differ from its
        // encoding.
        if (!plain.empty()) {
            EXPECT_NE(encoded, plain);
        }
        EXPECT_EQ(encoded.find_first_of("\t\r\n\f"), std::string::npos);
        EXPECT_EQ(DecodeStoredPassword(encoded), plain);
    }
}

// Runs every combination of three password directives, remembered or not, with or without a shard,
// and saved globally or not: 24 rounds. Both install files start with an old password line, so a
// round shows that no new secret is written and that the old line is dropped from the file saved
// to.
TEST_F(ConfigPasswords, NoPasswordIsEverWritten) {
    const fs::path perCharacter = fs::path("Desktop") / "acct" / "Shard" / "Bob" / "vh.cfg";
    for (const Directive directive :
         {Directive::AcctPassword, Directive::Password, Directive::FilterPassword}) {
        const std::string key = directiveName(directive);
        for (const bool remember : {true, false}) {
            for (const bool character : {false, true}) {
                for (const bool global : {false, true}) {
                    // The user's copy from the round before would otherwise be read in place of
                    // the fresh install file.
                    fs::remove_all(user());
                    const std::string legacy = vhtest::legacyPasswordLine(key, "old");
                    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", legacy, "ClientLogin=4"});
                    vhtest::writeConfig(hd() / perCharacter, {legacy, "Sound=on"});
                    // The reset has to come before the assignments below, which would be lost if
                    // it followed them.
                    resetConfigForTests();
                    g_ConfigOptions.acctId = "acct";
                    g_ConfigOptions.rememberAcctPW = remember;
                    g_ConfigOptions.doNotStorePasswords = !remember;
                    // An empty shard name makes saveConfigDirective fall back to the global file;
                    // with a shard, it saves to the file under Desktop.
                    g_ConfigOptions.shardName = character ? "Shard" : "";
                    g_ConfigOptions.playerName = "Bob";
                    if (global) {
                        saveGlobalConfigDirective(directive, kSecret);
                    } else {
                        saveConfigDirective(directive, kSecret);
                    }
                    for (const fs::path& file :
                         {hd() / "vh.cfg", hd() / perCharacter, user() / "vh.cfg", user() / perCharacter}) {
                        const std::string text = vhtest::readFile(file);
                        const std::string where = key + (remember ? " remembered" : " not remembered") +
                                                  (global ? " global " : " ") + file.string();
                        EXPECT_EQ(text.find(kSecret), std::string::npos) << where;
                        // Looking for the plain text is not enough, since an encoded password
                        // would pass that check; the encoded form and the digest prefix are
                        // therefore searched for as well.
                        EXPECT_EQ(text.find(EncodeStoredPassword(kSecret)), std::string::npos) << where;
                        EXPECT_EQ(text.find("pbkdf2"), std::string::npos) << where;
                    }
                    // Only the file saved to loses its old line, in the user's copy; nothing replaces it.
                    const fs::path target = character && !global ? perCharacter : fs::path("vh.cfg");
                    // The global file is the target unless a shard is set and the save is not
                    // global. For example, character true with global true still ends in vh.cfg.
                    EXPECT_EQ(vhtest::readFile(user() / target).find(key), std::string::npos) << key;
                    EXPECT_NE(vhtest::readFile(hd() / target).find(key), std::string::npos)
                        << "install untouched";
                }
            }
        }
    }
}

// Covers the life of the account password across runs: it is stored under the account name, found
// again by the next read, and removed once passwords are not to be kept.
TEST_F(ConfigPasswords, RememberedAccountPasswordLivesInTheSecretStore) {
    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", "RememberAcctPW=on", "ClientLogin=4"});
    CApp::readConfig("vh.cfg", true);
    saveConfigDirective(Directive::AcctPassword, kSecret);
    EXPECT_EQ(secrets().lookup({SecretKind::AccountPassword, "acct"}), kSecret);
    // Saving to the store leaves the install file exactly as it was, without a password line.
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"),
              vhtest::configText({"AcctID=acct", "RememberAcctPW=on", "ClientLogin=4"}));

    // The next run finds it there.
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, kSecret);

    // The player no longer wants it remembered: it is forgotten.
    g_ConfigOptions.doNotStorePasswords = true;
    // The same non-empty password is passed again, yet the flag turns this save into a removal
    // from the store.
    saveConfigDirective(Directive::AcctPassword, kSecret);
    EXPECT_EQ(secrets().lookup({SecretKind::AccountPassword, "acct"}), std::nullopt);
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "");
}

// An old file's character and filter passwords move into the secret store when it is read, so the
// first save, which drops every password line, loses neither.
TEST_F(ConfigPasswords, LegacyPasswordsMoveToTheSecretStoreAndOutlastSaves) {
    const std::string text = vhtest::configText(
        {"AcctID=acct", "PlayerName=Bob", vhtest::legacyPasswordLine("AcctPassword", "acct pw"),
         vhtest::legacyPasswordLine("Password", "char pw"),
         vhtest::legacyPasswordLine("FilterPassword", "filter"), "RememberAcctPW=on", "ClientLogin=4"});
    vhtest::writeFile(hd() / "vh.cfg", text);
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "acct pw");
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
    EXPECT_TRUE(IsFilterPassword("filter"));
    EXPECT_FALSE(IsFilterPassword("filtre"));
    EXPECT_FALSE(IsFilterPassword(""));

    EXPECT_EQ(secrets().lookup({SecretKind::CharacterPassword, "acct", "Bob"}), "char pw");
    // The filter password is filed under the install path, not under an account or character, and
    // is kept as a digest. It can therefore be checked with IsFilterPassword but not read back.
    const std::optional<std::string> digest =
        secrets().lookup({SecretKind::FilterPassword, FileManager::getHDPath()});
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->rfind("pbkdf2-sha256:", 0), 0u) << *digest;
    EXPECT_EQ(digest->find("filter"), std::string::npos);
    // The account password is treated differently from the other two: reading takes it into the
    // options, but its line stays in the file and nothing goes into the store.
    EXPECT_EQ(secrets().lookup({SecretKind::AccountPassword, "acct"}), std::nullopt);
    // Moved means gone from the file: the user's copy no longer holds them; the install is not touched.
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"),
              vhtest::configText({"AcctID=acct", "PlayerName=Bob",
                                  vhtest::legacyPasswordLine("AcctPassword", "acct pw"), "RememberAcctPW=on",
                                  "ClientLogin=4"}));
    EXPECT_EQ(vhtest::readFile(hd() / "vh.cfg"), text);

    // Saved (as every display switch does) and read again in a new run: both are still there.
    SaveConfigOptions();
    resetConfigForTests();
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
    EXPECT_TRUE(IsFilterPassword("filter"));
    // This text is also the end of AcctPassword= and FilterPassword=, so one search covers all
    // three kinds of line.
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg").find("Password="), std::string::npos);

    // While passwords are not to be stored, the account password of the file is not taken.
    resetConfigForTests();
    vhtest::writeFile(user() / "vh.cfg", text);
    g_ConfigOptions.doNotStorePasswords = true;
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.acctPassword, "");
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
}

// Remembers nothing, as the program is without a secret service.
class RefusingStore : public SecretStore {
public:
    bool store(const SecretName&, std::string_view) override { return false; }
    std::optional<std::string> lookup(const SecretName&) override { return std::nullopt; }
    void forget(const SecretName&) override {}
};

TEST_F(ConfigPasswords, WithoutASecretServiceOldPasswordsStayInTheirFile) {
    // The store is replaced before the first read, because that read is where old passwords would
    // be moved.
    useSecretStore(std::make_unique<RefusingStore>());
    const std::string password = vhtest::legacyPasswordLine("Password", "char pw");
    const std::string filter = vhtest::legacyPasswordLine("FilterPassword", "filter");
    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", password, filter, "ClientLogin=4"});
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
    EXPECT_TRUE(IsFilterPassword("filter"));
    SaveConfigOptions();
    const std::string saved = vhtest::readFile(user() / "vh.cfg");
    // The line end is part of the search, so the old line must have survived whole and not just as
    // the start of a longer one.
    EXPECT_NE(saved.find(password + "\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(filter + "\r\n"), std::string::npos) << saved;

    // A new filter password replaces the old one; it is kept for the run only and its line goes.
    SetFilterPassword("new");
    EXPECT_TRUE(IsFilterPassword("new"));
    EXPECT_FALSE(IsFilterPassword("filter"));
    SaveConfigOptions();
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg").find(filter), std::string::npos);
}

// Here no file holds a password: the values are saved from the running program, stored under the
// current account and character names, and found again after a reset through the names in the
// file.
TEST_F(ConfigPasswords, SavedCharacterAndFilterPasswordsGoToTheSecretStore) {
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.playerName = "Bob";
    saveConfigDirective(Directive::Password, "char pw");
    saveConfigDirective(Directive::FilterPassword, "guard");
    EXPECT_EQ(secrets().lookup({SecretKind::CharacterPassword, "acct", "Bob"}), "char pw");
    // The character's name is part of the key, so another character on the same account finds
    // nothing.
    EXPECT_EQ(secrets().lookup({SecretKind::CharacterPassword, "acct", "Other"}), std::nullopt);
    EXPECT_EQ(secrets().lookup({SecretKind::AccountPassword, "acct"}), std::nullopt)
        << "each under its own name";
    EXPECT_TRUE(IsFilterPassword("guard"));

    resetConfigForTests();
    vhtest::writeConfig(hd() / "vh.cfg", {"AcctID=acct", "PlayerName=Bob", "ClientLogin=4"});
    CApp::readConfig("vh.cfg", true);
    EXPECT_EQ(g_ConfigOptions.password, "char pw");
    EXPECT_TRUE(IsFilterPassword("guard"));
    EXPECT_FALSE(IsFilterPassword("Guard"));

    // Empty values forget them.
    saveConfigDirective(Directive::Password, "");
    saveConfigDirective(Directive::FilterPassword, "");
    EXPECT_EQ(secrets().lookup({SecretKind::CharacterPassword, "acct", "Bob"}), std::nullopt);
    EXPECT_EQ(secrets().lookup({SecretKind::FilterPassword, FileManager::getHDPath()}), std::nullopt);
    // With no filter password set, the empty string counts as a match; while one is set, as in the
    // test of old files above, the empty string is refused.
    EXPECT_TRUE(IsFilterPassword(""));
}

// A digest is a text of four fields separated by colons: method, iteration count, salt in hex and
// hash in hex. Matching reads the count and salt back from the record, so two digests of one
// password differ and still both match.
TEST(PasswordDigest, IsSaltedAndChecksOnlyWhatItWasMadeOf) {
    const std::optional<std::string> a = MakePasswordDigest("guard");
    const std::optional<std::string> b = MakePasswordDigest("guard");
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b) << "each digest has a salt of its own";
    EXPECT_TRUE(MatchesPasswordDigest(*a, "guard"));
    EXPECT_TRUE(MatchesPasswordDigest(*b, "guard"));
    EXPECT_FALSE(MatchesPasswordDigest(*a, "guarD"));
    EXPECT_FALSE(MatchesPasswordDigest(*a, ""));
    // Known answer: PBKDF2-HMAC-SHA256 of "password" with the salt "salt", one iteration.
    EXPECT_TRUE(MatchesPasswordDigest(
        "pbkdf2-sha256:1:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "password"));
    // The password tested is the right one throughout, so each refusal is due to the record's
    // form: nothing at all, an unknown method, zero iterations, an oversized count, a salt that is
    // not hex, a hash one byte short, and an extra field at the end.
    const char* damaged[] = {
        "",
        "md5:1:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "pbkdf2-sha256:0:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "pbkdf2-sha256:99999999999:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "pbkdf2-sha256:1:7361zz74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b",
        "pbkdf2-sha256:1:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be1",
        "pbkdf2-sha256:1:73616c74:120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b:",
    };
    for (const char* record : damaged) EXPECT_FALSE(MatchesPasswordDigest(record, "password")) << record;
}

// Saving an account-wide key to a per-character file does not write it there and also removes any
// such line already present. Both keys vanish from Bob's copy and only Sound stays, whereas a
// global save does write the key.
TEST_F(ConfigPasswords, AccountKeysStayOutOfPerCharacterFiles) {
    const fs::path perCharacter = hd() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg";
    vhtest::writeConfig(perCharacter, {"RememberAcctPW=off", "NumPassTries=2", "Sound=on"});
    g_ConfigOptions.acctId = "acct";
    g_ConfigOptions.shardName = "Shard";
    g_ConfigOptions.playerName = "Bob";
    saveConfigDirective(Directive::RememberAcctPW, "on");
    saveConfigDirective(Directive::NumPassTries, "3");
    EXPECT_EQ(vhtest::readFile(user() / "Desktop" / "acct" / "Shard" / "Bob" / "vh.cfg"),
              vhtest::configText({"Sound=on"}));

    saveGlobalConfigDirective(Directive::RememberAcctPW, "on");
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), vhtest::configText({"RememberAcctPW=on"}));
    // With this flag set, saving "off" removes the line instead of writing it, which leaves the
    // user's global file empty.
    g_ConfigOptions.doNotStorePasswords = true;
    saveGlobalConfigDirective(Directive::RememberAcctPW, "off");
    EXPECT_EQ(vhtest::readFile(user() / "vh.cfg"), "");
    // Saving goes to the user's folder and must not create a file in the install folder.
    EXPECT_FALSE(fs::exists(hd() / "vh.cfg"));
}

// Restores one environment variable when it goes.
class ScopedEnv {
public:
    // The old value is copied before the variable changes, as the pointer from getenv may no
    // longer be valid after setenv. A null value removes the variable for the lifetime of the
    // object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again, not left behind as an empty one.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable did not exist, which is different from having existed with an empty
    // value.
    std::optional<std::string> old_;
};

// Without a reachable session bus the store must report failure or find nothing, and its calls
// must still return normally.
TEST(DesktopSecretStore, RemembersNothingWhenNoServiceAnswers) {
    vhtest::TempDir runtime;
    // An empty runtime folder keeps the D-Bus library from finding the real session bus at its
    // usual place when no address is given. The folder is declared first, so the variable is
    // restored before the folder goes.
    ScopedEnv runtimeDir("XDG_RUNTIME_DIR", runtime.path().c_str());
    const std::string deadBus = "unix:path=" + (runtime / "no-bus").string();
    // The cast gives both list elements the same type; a bare nullptr next to a const char* would
    // not form a list. The first round has no address at all, the second one names a socket that
    // does not exist.
    for (const char* bus : {static_cast<const char*>(nullptr), deadBus.c_str()}) {
        // Set before the store is made and restored after the store is destroyed, so the store
        // never meets the real address.
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus);
        std::unique_ptr<SecretStore> store = makeDesktopSecretStore();
        EXPECT_FALSE(store->store({SecretKind::AccountPassword, "acct"}, kSecret)) << (bus ? bus : "no bus");
        EXPECT_EQ(store->lookup({SecretKind::AccountPassword, "acct"}), std::nullopt);
        store->forget({SecretKind::AccountPassword, "acct"});
    }
}

} // namespace
