// The texts of the preset validator's result codes.
#include <gtest/gtest.h>

#include <cctype>

#include "Catalogue/PresetValidation.h"

using namespace Ondrel;

TEST(PresetValidation, Messages)
{
    const PresetValidation::Texts& messages = PresetValidation::Messages();
    EXPECT_EQ(47U, messages.size());
    for (int32_t code = 0; code <= 47; ++code)
        EXPECT_EQ(code != 41, messages.count(code) == 1) << code;
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Comment shoud start with a capital letter "},
        {15, "Invalid param __STATE__RESERVED__ on the preset"},
        {27, "Invalid PresetName for file (does not match the filesystem)"},
        {47, "Preset contains negative parameter values"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(text, messages.at(code)) << code;

    const std::string& word = PresetValidation::ForbiddenWord();
    ASSERT_FALSE(word.empty());
    for (const char c : word)
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << "compared with lower-cased names: " << word;
    EXPECT_EQ("The preset name shouldn't contain the word \"" + word + "\"", messages.at(29));
}

TEST(PresetValidation, Fixes)
{
    const PresetValidation::Texts& fixes = PresetValidation::Fixes();
    EXPECT_EQ(5U, fixes.size());
    for (int32_t code = 10; code <= 14; ++code)
        EXPECT_EQ(1U, fixes.count(code)) << code;
    EXPECT_EQ("Force the type according to the subtype.", fixes.at(11));
    EXPECT_EQ("Set Parts to Active.", fixes.at(14));
}
