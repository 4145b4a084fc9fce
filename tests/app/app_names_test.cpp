#include "app/app_state.h"

#include <gtest/gtest.h>

namespace {

TEST(AppNames, CharacterNameRule) {
    const struct {
        const char* name;
        bool rejected;
    } rows[] = {
        {"Mr Smith", false},
        {"Anne-Marie O'Hara", false},
        {"J.R Ewing", false},
        {"Mr. Smith", true}, // a full stop followed by a blank
        {"Mr..Smith", true},
        {"Mr  Smith", true},
        {"-Smith", true},
        {"'Smith", true},
        {"", true},
        {"R2D2", true},
        {"Smith_", true},
        {"Bj\xF6rn", true},
        // Staff titles at the start, whatever their case.
        {"Lordship", true},
        {"gm fred", true},
        {"LADY Jane", true},
        {"Seer", true},
        {"Fred the Counselor", false},
        // List words as whole words, case ignored; inside a longer word they are fine.
        {"Varenholt", true},
        {"Jo varenholt", true},
        {"Smith-TAMBERLINE", true},
        {"Varenholtson", false},
        {"King Arno", true},
        {"Kingsley", false},
        {"Janus", false},
        {"Cumberland", false},
        {"Ann.Vh", true},
        {"Ravh", false},
        // A word inside a longer word does not hide the same word standing alone later on.
        {"Avh vh", true},
        {"Tamberlinex Tamberline", true},
    };
    for (const auto& row : rows) EXPECT_EQ(IsCharacterNameRejected(row.name), row.rejected) << row.name;
    EXPECT_TRUE(IsCharacterNameRejected(nullptr));
}

TEST(AppNames, NameCharacters) {
    for (char c : {'-', '.', ' ', '\''}) {
        EXPECT_TRUE(IsNamePunctuation(c)) << c;
        EXPECT_FALSE(IsInvalidNameChar(c)) << c;
    }
    for (char c : {'a', 'Z'}) {
        EXPECT_FALSE(IsNamePunctuation(c)) << c;
        EXPECT_FALSE(IsInvalidNameChar(c)) << c;
    }
    for (char c : {'0', '_', ',', '\t', '\xE9', '\0'}) EXPECT_TRUE(IsInvalidNameChar(c)) << int(c);
}

} // namespace
