/*
 * Tests a case-insensitive name set, both how a prefix completes to a newline-joined list without
 * a final line feed and how the build callback runs again only after the set has been cleared.
 */
#include "Remote/ConsoleParamNames.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::WrapperLib::ConsoleParamNames;

ConsoleParamNames Names()
{
    ConsoleParamNames names;
    names.BuildIfEmpty([](ConsoleParamNames& set) {
        // "CUTOFF" differs from "Cutoff" only in case, so these seven inserts leave six names, and
        // the spelling inserted first is the one kept.
        for (const char* name : {"Resonance", "Cutoff", "cutoff Env", "CUTOFF", "Attack", "Cut", "Wave"})
            set.Insert(name);
    });
    return names;
}

TEST(ConsoleParamNames, CompletionIgnoresCaseAndKeepsTheSetOrder)
{
    const ConsoleParamNames names = Names();
    EXPECT_EQ(names.Complete("cut"), "Cut\nCutoff\ncutoff Env");
    EXPECT_EQ(names.Complete("CUT"), names.Complete("cut"));
    EXPECT_EQ(names.Complete("cutoff "), "cutoff Env");
    EXPECT_EQ(names.Complete(""), "Attack\nCut\nCutoff\ncutoff Env\nResonance\nWave");
    EXPECT_EQ(names.Complete("zzz"), "");
    EXPECT_EQ(names.Complete("b"), "");
    EXPECT_EQ(names.Complete("Cutoffs"), "");
}

TEST(ConsoleParamNames, TheSetIsBuiltOnceUntilCleared)
{
    ConsoleParamNames names;
    int builds = 0;
    const auto build = [&](ConsoleParamNames& set) {
        ++builds;
        set.Insert("Cutoff");
    };
    testing::internal::CaptureStdout();
    names.BuildIfEmpty(build);
    names.BuildIfEmpty(build);
    // One message for two calls, since the second finds the set filled and skips the callback.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Creating param names set.");
    names.Clear();
    names.BuildIfEmpty(build);
    EXPECT_EQ(builds, 2);
}

} // namespace
