// The names the export tasks give their files from pack names and typed
// parameter names: never a separator, a control character or "..", never
// longer than the bound, and never cut inside a UTF-8 character.
#include "SoundDesignManager/exports/ExportFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::SoundDesignManager::ExportFiles;

TEST(ExportFileNames, TypedTextBecomesAFileNameInsideTheFolder)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CUTOFF", "CUTOFF"},          {"Night Pack", "Night Pack"}, {"a/b\\c", "a_b_c"},
        {"..", "__"},                  {"../../etc/passwd", "______etc_passwd"},
        {"a..b", "a__b"},              {"...", "__."},              {"line\nbreak\ttab", "line_break_tab"},
        {std::string("nul\0x", 5), "nul_x"}, {"", ""},              {"1.5 Stereo", "1.5 Stereo"}};
    for (const auto& [typed, name] : cases) {
        EXPECT_EQ(ExportFiles::SafeName(typed), name) << typed;
        EXPECT_EQ(ExportFiles::PathInFolder("/export", typed, ".csv"), "/export/" + name + ".csv") << typed;
    }
}

TEST(ExportFileNames, ALongNameIsCutAtACharacterWithinTheBound)
{
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9"; // two bytes each
    const std::string cut = ExportFiles::SafeName("x" + accents);
    EXPECT_LE(cut.size(), ExportFiles::kMaxNameBytes);
    EXPECT_GE(cut.size(), ExportFiles::kMaxNameBytes - 1);
    EXPECT_EQ((cut.size() - 1) % 2, 0u) << "no half character at the end";
    EXPECT_EQ(ExportFiles::SafeName(std::string(500, 'a')), std::string(ExportFiles::kMaxNameBytes, 'a'));
}

} // namespace
