// Velocity-curve profiles in temporary folders: the file a save writes and
// reads back, the listing's order and filters, the loads that change
// nothing, load and fail, and the deletion through the resources' look-up.
#include "GuiFixtures.h"
#include "LogLines.h"

#include "widgets/curves/VelocityCurveProfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::VelocityCurveProfiles;
using Outcome = VelocityCurveProfiles::LoadOutcome;

// Returns the whole file as text. A file that cannot be opened gives an empty string, so the
// searches made on the result fail instead of throwing.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A log line of that category whose message ends with the text.
bool Logged(const LogLines& log, const std::string& category, const std::string& end)
{
    // The sizes are compared before the subtraction because they are unsigned: a message shorter
    // than the ending would wrap to a huge offset and compare would throw std::out_of_range.
    // Matching only the end leaves whatever precedes it in the message free.
    for (const LogLines::Line& line : log.Lines())
        if (line.category == category && line.message.size() >= end.size() &&
            line.message.compare(line.message.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

// The attributes go in verbatim, so a case can reorder them, leave one out or give text that is no
// number.
std::string Point(const std::string& attributes)
{
    return "<velocity-curve-point " + attributes + "/>";
}

// With no points this is still a well-formed document with an empty root, which loads as a profile
// of zero points.
std::string Profile(const std::string& points)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>" + points + "</rootnode>";
}

class VelocityCurveProfilesTest : public ::testing::Test {
protected:
    VelocityCurveProfilesTest() : mLog({"description", "midi"}), mProfiles(mFolder.Path() + "/vel") {}
    // Writes below the same "vel" folder that mProfiles was given as its base; User does the same
    // for the other subfolder.
    std::string Factory(const std::string& file, const std::string& text = Profile(""))
    {
        return mFolder.WriteFile("vel/Factory/" + file, text);
    }
    std::string User(const std::string& file, const std::string& text = Profile(""))
    {
        return mFolder.WriteFile("vel/User/" + file, text);
    }
    // Each call rewrites the same Shape.vel, so one test can run a whole table of texts through
    // it.
    VelocityCurveProfiles::Loaded LoadUser(const std::string& text, std::size_t maxPoints = 8)
    {
        Factory("Any.vel");
        User("Shape.vel", text);
        return mProfiles.Load({"Shape", true}, maxPoints);
    }

    // Declared before mProfiles because members are initialised in declaration order and the path
    // of mProfiles is built from this folder.
    TemporaryFolder mFolder;
    LogLines mLog;
    VelocityCurveProfiles mProfiles;
};

TEST_F(VelocityCurveProfilesTest, ASavedProfileReadsBackWithSixDecimalsInPointOrder)
{
    // All these values are exact both in binary and in six decimals, so the points read back can
    // be compared for equality without a tolerance.
    const VelocityCurveProfiles::Points points{{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}};
    // This creates the base folder, without which a save fails. The user folder is left for Save
    // to make.
    Factory("Any.vel");
    ASSERT_TRUE(mProfiles.Save("Mine", points));
    const std::string text = FileText(mProfiles.UserFolder() + "/Mine.vel");
    EXPECT_NE(text.find("version=\"1.0\""), std::string::npos) << text;
    EXPECT_NE(text.find("encoding=\"utf-8\""), std::string::npos) << text;
    EXPECT_NE(text.find("<velocity-curve-point x=\"0.500000\" y=\"0.250000\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<velocity-curve-point x=\"1.000000\" y=\"1.000000\"/>"), std::string::npos) << text;
    EXPECT_LT(text.find("<rootnode>"), text.find("velocity-curve-point"));

    const VelocityCurveProfiles::Loaded loaded = mProfiles.Load({"Mine", true}, 8);
    EXPECT_EQ(loaded.outcome, Outcome::kLoaded);
    EXPECT_EQ(loaded.points, points);
    // Saving again under the name replaces the file without asking.
    ASSERT_TRUE(mProfiles.Save("Mine", {{0.25f, 0.75f}}));
    // One point comes back, not four: the second save leaves nothing of the first.
    EXPECT_EQ(mProfiles.Load({"Mine", true}, 8).points, (VelocityCurveProfiles::Points{{0.25f, 0.75f}}));
}

TEST_F(VelocityCurveProfilesTest, TheListHoldsFactoryThenUserProfilesOfTheExactExtension)
{
    // The user file comes first on purpose, so that the list is read once while no factory folder
    // exists.
    User("Soft.vel");
    EXPECT_TRUE(mProfiles.List().empty()) << "no user profile without the factory folder";
    Factory("Soft.vel");
    Factory("Soft.VEL");
    Factory("notes.txt");
    // Of the four files written, the upper-case extension and the text file drop out. The two left
    // share a name, and only the user flag tells them apart.
    const std::vector<VelocityCurveProfiles::Entry> entries = mProfiles.List();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Soft");
    EXPECT_FALSE(entries[0].user);
    EXPECT_EQ(entries[1].name, "Soft");
    EXPECT_TRUE(entries[1].user);
    EXPECT_TRUE(VelocityCurveProfiles(mFolder.Path() + "/none").List().empty());
}

TEST_F(VelocityCurveProfilesTest, LoadsThatChangeNothingLoadOrFail)
{
    struct Case {
        std::string text;
        Outcome outcome;
        VelocityCurveProfiles::Points points;
    };
    // Numbers are read leniently: leading blanks and trailing letters pass, so " 0.25ab" gives
    // 0.25, and 1.7 or -0.2 is not clamped to 0..1. A point without y discards the valid point
    // before it too, and the outcome is kUnchanged, not kFailed.
    const std::vector<Case> cases = {
        {Profile(Point("y='0.5' x='0.25' extra='1'")), Outcome::kLoaded, {{0.25f, 0.5f}}},
        {Profile(Point("x=' 0.25ab' y='1'")), Outcome::kLoaded, {{0.25f, 1.0f}}},
        {Profile(Point("x='1.7' y='-0.2'")), Outcome::kLoaded, {{1.7f, -0.2f}}},
        {Profile(""), Outcome::kLoaded, {}},
        {Profile(Point("x='0' y='0'") + Point("x='1'")), Outcome::kUnchanged, {}},
        {Profile(Point("x='abc' y='0'")), Outcome::kFailed, {}},
        {"", Outcome::kUnchanged, {}},
    };
    for (const Case& c : cases) {
        const VelocityCurveProfiles::Loaded loaded = LoadUser(c.text);
        EXPECT_EQ(loaded.outcome, c.outcome) << c.text;
        EXPECT_EQ(loaded.points, c.points) << c.text;
    }
    // The log is not cleared between cases, so both checks search the lines of the whole table.
    EXPECT_TRUE(Logged(mLog, "description", mProfiles.UserFolder() + "/Shape.vel : stof"));
    EXPECT_TRUE(Logged(mLog, "midi", " Error on opening XML file : filename_plug_prefmidi = " + mProfiles.UserFolder() +
                                         "/Shape.vel"));

    // More points than the editor holds.
    mLog.Clear();
    // Two points against a limit of one: the load fails as a whole and does not keep the first
    // point.
    const VelocityCurveProfiles::Loaded tooMany = LoadUser(Profile(Point("x='0' y='0'") + Point("x='1' y='1'")), 1);
    EXPECT_EQ(tooMany.outcome, Outcome::kFailed);
    EXPECT_TRUE(Logged(mLog, "description",
                       "[XML] Error on parse midi config file " + mProfiles.UserFolder() +
                           "/Shape.vel : Velocity curve editor - Trying to load too many points"))
        << mLog.Dump();
    // A profile whose file is gone.
    EXPECT_EQ(mProfiles.Load({"Gone", true}, 8).outcome, Outcome::kUnchanged);
}

TEST_F(VelocityCurveProfilesTest, AFileThatCannotBeWrittenFailsTheSave)
{
    Factory("Any.vel");
    // A directory already holds the file's name, so opening it for writing fails whatever the
    // permissions of the user running the test.
    std::filesystem::create_directories(mProfiles.UserFolder() + "/Blocked.vel");
    EXPECT_FALSE(mProfiles.Save("Blocked", {{0.0f, 0.0f}}));
    EXPECT_TRUE(Logged(mLog, "midi", " Failed to save midi config pref on file " + mProfiles.UserFolder() +
                                         "/Blocked.vel"))
        << mLog.Dump();
    // No base folder: the user folder cannot be made.
    EXPECT_FALSE(VelocityCurveProfiles(mFolder.Path() + "/none/vel").Save("Any", {}));
}

TEST(VelocityCurveProfiles, AUserProfileIsDeletedThroughTheResourcesLookUp)
{
    // The static calls below take no folder and find it through the resources, so this fixture has
    // to outlive them.
    ResourceFolderFixture resources;
    const std::string path = resources.Write("resources/vel_profiles/User/Mine.vel", Profile(""));
    // A name with no file behind it returns false and leaves Mine.vel in place for the next call.
    EXPECT_FALSE(VelocityCurveProfiles::DeleteUserProfile("Other"));
    EXPECT_TRUE(VelocityCurveProfiles::DeleteUserProfile("Mine"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(VelocityCurveProfiles::FromResources().UserFolder(),
              resources.Path() + "resources/vel_profiles/User");
}

} // namespace
