/*
 * Compares the host number returned for each path in a table with the expected one, and checks
 * that the running test process gets 0.
 */
#include "VST3/host/HostDetection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostDetection, KindFromTheExecutablePath)
{
    struct Case {
        std::string path;
        int kind;
    };
    // Matches can fall anywhere in the path and in either letter case: "OLIVER" gives 4 because it
    // contains "live", and the WaveLab row matches on its folder, as the file is only "engine".
    // Version digits matter too: "Live 8.2.2" gives 3 but "Live 8 beta" gives 4.
    const std::vector<Case> cases = {
        {"/Applications/Live 8.2.2.app/Contents/MacOS/Live", 3},
        {"/Applications/Ableton Live 9 Suite.app/Contents/MacOS/Live", 4},
        {"/Applications/Live 8 beta.app/Contents/MacOS/Live", 4},
        {"/Applications/Live 6.0.app/Contents/MacOS/Live", 1},
        {"/opt/Live 7.1/bin/live", 2},
        {"/usr/bin/Cubase 7.5", 26},
        {"/usr/bin/Cubase 10", 27},
        {"/usr/bin/Nuendo 4", 29},
        {"/Applications/WaveLab 7/bin/engine", 34},
        {"/usr/bin/Reflector", 15},
        {"/usr/bin/MyReaperTool", 21},
        {"/usr/local/bin/OLIVER", 4},
        {"/usr/bin/bitwig-studio", 10},
        {"/opt/PreSonus/Studio One 5/studioone", 38},
        {"/usr/bin/Komplete Kontrol", 45},
        {"/usr/bin/Waveform 12", 47},
        {"/usr/bin/Logic Pro X", 7},
        {"/opt/Orvex V3/Orvex V3", 9},
        {"/usr/bin/ardour7", 0},
        {"", 0},
        {"/", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ondrel::WrapperLib::HostDetection::GetHostTypeForPath(c.path), c.kind) << c.path;
}

TEST(HostDetection, ThisProcessIsAnUnknownHost)
{
    EXPECT_EQ(Ondrel::WrapperLib::HostDetection::GetHostType(), 0); // "wrapperlib_unit_tests"
}

} // namespace
