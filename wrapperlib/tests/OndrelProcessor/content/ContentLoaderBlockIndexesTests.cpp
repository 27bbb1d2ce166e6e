/*
 * Runs rows of text, parameter name and offset through ReplaceBlockIndexes: each IDX_ token
 * becomes the number that follows the block's name in the parameter name, plus the offset.
 */
#include "OndrelProcessor/content/ContentLoader.h"

#include <gtest/gtest.h>

#include <string>

using Ondrel::WrapperLib::ContentLoader;

namespace {

TEST(ContentLoaderBlockIndexesTest, TokensTakeTheBlockNumberFromTheName)
{
    struct Case {
        const char* text;
        const char* param;
        int offset;
        const char* expected;
    };
    const Case cases[] = {
        {"Osc IDX_Osc of voice IDX_Voice", "Voice2_Osc3_Wave", 0, "Osc 3 of voice 2"},
        {"IDX_VoiceIDX_Osc", "Voice2_Osc3_Wave", 0, "23"},
        {"IDX_Voice_IDX_Osc", "Voice12_Osc3_Wave", -1, "11_2"},
        {"IDX_Osc", "OscA1_Osc2", 0, "2"},
        {"Voice 1", "Voice2", 0, "Voice 1"},
        {"", "Voice2", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand to show that the result replaces the old text instead of being
        // appended.
        std::string out = "stale";
        ContentLoader::ReplaceBlockIndexes(out, c.text, c.param, c.offset);
        EXPECT_EQ(out, c.expected);
    }
}

} // namespace
