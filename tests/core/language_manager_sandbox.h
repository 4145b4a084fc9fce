// The language manager's tests: an install of their own with a "language" folder, a locale set by the
// test (C unless it says otherwise), and the manager shut down again afterwards.
#pragma once

#include "core/language_manager.h"
#include "core/wide_string.h"
#include "fixtures/iff_writer.h"
#include "fixtures/langcode_writer.h"
#include "support/file_manager_sandbox.h"
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vhtest {

class LanguageManagerSandbox : public FileManagerSandbox {
protected:
    static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        FileManagerSandbox::SetUp();
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            savedLocale_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setLocale("C");
        std::filesystem::create_directories(hd() / "language");
    }

    void TearDown() override {
        LanguageManager::shutdown();
        for (size_t i = 0; i < savedLocale_.size(); ++i) {
            if (savedLocale_[i])
                setenv(kLocaleVariables[i], savedLocale_[i]->c_str(), 1);
            else
                unsetenv(kLocaleVariables[i]);
        }
        FileManagerSandbox::TearDown();
    }

    // Empty values are left unset, as a shell without them would.
    static void setLocale(const std::string& all, const std::string& messages = "",
                          const std::string& lang = "") {
        const std::string* values[] = {&all, &messages, &lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i]->empty())
                unsetenv(kLocaleVariables[i]);
            else
                setenv(kLocaleVariables[i], values[i]->c_str(), 1);
        }
    }

    // relative to the install folder
    void put(const std::string& path, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories((hd() / path).parent_path());
        writeFile(hd() / path, std::string(bytes.begin(), bytes.end()));
    }

    void putCodes(const std::vector<fixtures::LanguageCodeEntry>& entries,
                  const std::string& path = "language/langcode.iff") const {
        put(path, fixtures::writeLanguageCodes(entries));
    }

    // "language/<file>.<language>", with the file name as section name.
    void putSection(const std::string& file, const std::string& language,
                    const std::vector<std::u16string>& strings) const {
        fixtures::SectionDescription d;
        d.language = language;
        d.name = file;
        d.charSize = 2;
        d.strings = strings;
        put("language/" + file + "." + language, fixtures::writeLanguageSection(d));
    }

    void putConfig(const std::string& text) const { writeFile(hd() / "vh.cfg", text); }

    static std::vector<fixtures::LanguageCodeEntry> usualCodes() {
        return {{"enu", 'e', "English", "United States"},
                {"deu", 'g', "Deutsch", "Deutschland"},
                {"fra", 'f', "Francais", "France"}};
    }

    // Test texts are ASCII, so failures print readably.
    static std::string narrow(const WideString& text) {
        std::string out;
        for (const char16_t* p = text.c_str(); p && *p; ++p) out += static_cast<char>(*p);
        return out;
    }

    static std::string textOf(int32_t id) {
        WideString out;
        LanguageManager::GetString(out, id);
        return narrow(out);
    }

private:
    std::vector<std::optional<std::string>> savedLocale_;
};

} // namespace vhtest
