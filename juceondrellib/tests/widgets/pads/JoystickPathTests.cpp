// The joystick path built through the GUI builder over fake parameters: its
// parameter table, adding and removing points, snapping, the edited point,
// the feedback dot, the two slots and its painting.
#include "GuiFixtures.h"
#include "PadTestSupport.h"
#include "PaintProbe.h"

#include "widgets/pads/JoystickPath.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::JoystickPath;

// Must agree with nb-points='4' in PathBench::Xml and with the four step names PathBench gives its
// index parameters. Changing it alone shifts the expected ids away from what the widget is built
// with.
constexpr uint32_t kPoints = 4;

// Ids: X 0-3, Y 4-7, synced rates 8-11, unsynced rates 12-15, then the singles from 16.
const std::vector<std::pair<std::string, std::string>> kRoles{
    {"First Point X", "x0"},           {"First Point Y", "y0"},        {"First Point Rate Synced", "rs0"},
    {"First Point Rate UnSynced", "ru0"}, {"Last Active Point Index", "last"}, {"Edited Point", "edited"},
    {"Edited X", "ex"},                {"Edited Y", "ey"},             {"Edited Rate Synced", "ers"},
    {"Edited Rate UnSynced", "eru"},   {"Feedback Next Point", "next"}, {"Feedback Position In Segment", "pos"}};

// The position of a name in this list becomes its id, because PadBench adds the fakes in order and
// PathBench::Find returns that index. The ids written out in the expected strings depend on it, so
// a new name belongs at the end.
std::vector<std::string> ParameterNames()
{
    std::vector<std::string> names;
    // The block loop is the outer one, so the four values of a block lie side by side: x2 is id 2,
    // y2 is 4 + 2 = 6 and ru2 is 12 + 2 = 14.
    for (const char* block : {"x", "y", "rs", "ru"})
        for (uint32_t i = 0; i < kPoints; ++i)
            names.push_back(block + std::to_string(i));
    // The singles continue at 16 in this order, so "last" is 16, "edited" 17 and "pos" 23.
    for (const char* single : {"last", "edited", "ex", "ey", "ers", "eru", "next", "pos"})
        names.emplace_back(single);
    return names;
}

// A test sets starting values with Parameter(), builds the path with Make(), plays the host with
// Set() and reads what the path wrote with TakeWrites(). Values set after Make() on the fake
// parameters do not go through UpdateViewFromModel, which is why later changes use Set().
class PathBench : public PadBench {
public:
    PathBench() : PadBench(ParameterNames())
    {
        // These three choose a point, so they get one step per point. With four steps, index i has
        // the value i / 3: 1/3 is the second point, 2/3 the third and 1.0 the fourth.
        for (const char* name : {"last", "edited", "next"})
            Parameter(name).items = {"1", "2", "3", "4"};
    }
    // Roles listed in skip get no parameter element, which is how a test leaves out a mandatory
    // one. The attributes text must not repeat one already in the tag, since XML forbids
    // duplicates.
    std::string Xml(const std::string& attributes, const std::vector<std::string>& skip = {})
    {
        std::string xml = "<joystick-path title='J' x='0' y='0' w='300' h='300' nb-points='4' " + attributes + ">";
        for (const auto& [role, parameter] : kRoles)
            if (std::find(skip.begin(), skip.end(), role) == skip.end())
                xml += "<multiple_params title='Path " + role + "' param='" + parameter + "'/>";
        return xml + "</joystick-path>";
    }
    // The default keeps at least two points, a limit the removal test runs into.
    JoystickPath& Make(const std::string& attributes = "min-points='2'")
    {
        return BuildOrThrow<JoystickPath>(Xml(attributes), "J");
    }
    int Id(const std::string& name) { return Find(name); }
    // Gives -1 for an unknown name, unlike Parameter(), which throws. A misspelt name therefore
    // shows up as a failed comparison and not as an exception.
    int Find(const std::string& name) const
    {
        for (std::size_t i = 0; i < mParameters.size(); ++i)
            if (mParameters[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // Makes a parameter read value (and step index) through the path's controller, then tells the path.
    void Set(JoystickPath& path, uint32_t position, float value, int index = 0)
    {
        // Here position is a place in the path's table, as SingleAt() returns it, and not a
        // parameter id. The cast to a reference throws std::bad_cast if the controller isn't a
        // fake.
        auto& controller = dynamic_cast<FakeController&>(path.GetParameterControllerAt(static_cast<int>(position)));
        controller.SetValueFromHost(value);
        controller.SetIndexFromHost(index);
        // The notification takes the parameter id, so the position is translated through the
        // table. It comes last because the path has to find the new value and index already in
        // place.
        path.UpdateViewFromModel(static_cast<uint32_t>(path.GetTable()[position]));
    }
};

// The default position is the centre of the 300 x 300 pad that PathBench builds.
juce::MouseEvent Press(juce::Component& c, juce::ModifierKeys mods, int x = 150, int y = 150)
{
    return MouseAt(c, mods, static_cast<float>(x), static_cast<float>(y));
}

TEST(JoystickPath, TableFromRoleNames)
{
    PathBench bench;
    JoystickPath& path = bench.Make();
    const std::vector<int>& table = path.GetTable();
    // Four blocks of four points plus eight singles make 24 entries.
    ASSERT_EQ(table.size(), 4 * kPoints + 8);
    for (uint32_t i = 0; i < 4 * kPoints; ++i)
        EXPECT_EQ(table[i], static_cast<int>(i)) << "blocks of consecutive ids";
    EXPECT_EQ(table[path.SingleAt(JoystickPath::kLastActive)], bench.Id("last"));
    EXPECT_EQ(table[path.SingleAt(JoystickPath::kFeedbackPosition)], bench.Id("pos"));
    EXPECT_EQ(table[path.SingleAt(JoystickPath::kEditedRateUnSynced)], bench.Id("eru"));

    // Each case drops one mandatory role and names the message expected for it.
    struct Case {
        std::string skipped;
        std::string error;
    };
    for (const Case& c : {Case{"First Point Y", "JoystickPath mandatory X or Y param missing"},
                          Case{"Feedback Next Point", "JoystickPath mandatory feedback param missing"}}) {
        PathBench failing;
        // EXPECT_THROW can check the type but not the text, so the inner catch compares the
        // message and rethrows. Without the rethrow the outer check would see no exception and
        // fail.
        EXPECT_THROW(
            {
                try {
                    std::vector<std::string> names;
                    std::vector<uint32_t> ids;
                    // Names and ids are filled in step, so entry i of one belongs to entry i of
                    // the other. The role names go in bare here, whereas the XML titles carry the
                    // prefix "Path ".
                    for (const auto& [role, parameter] : kRoles)
                        if (role != c.skipped) {
                            names.push_back(role);
                            ids.push_back(static_cast<uint32_t>(failing.Id(parameter)));
                        }
                    JoystickPath::BuildTable(kPoints, names, ids);
                } catch (const std::logic_error& e) {
                    EXPECT_EQ(std::string(e.what()), c.error);
                    throw;
                }
            },
            std::logic_error);
        // The same omission has to fail through the builder too, and not just in a direct call of
        // BuildTable.
        EXPECT_FALSE(failing.Build(failing.Xml("", {c.skipped}))) << c.skipped;
    }
    // No parameters are declared here either, so the message also shows that the point count is
    // refused before missing parameters are reported.
    PathBench tooMany;
    EXPECT_FALSE(tooMany.Build("<joystick-path title='J' w='10' h='10' nb-points='100000'/>"));
    EXPECT_EQ(tooMany.Error(), "JoystickPath J: nb-points must be between 0 and 128.");
}

TEST(JoystickPath, ClicksAddAndRemovePointsWithinTheLimits)
{
    PathBench bench;
    JoystickPath& path = bench.Make();
    // Index 1 is the second point, so the path starts with two active points, exactly the minimum.
    // GetLastActivePoint() counts from zero as well.
    bench.Set(path, path.SingleAt(JoystickPath::kLastActive), 1.0f / 3.0f, 1);
    ASSERT_EQ(path.GetLastActivePoint(), 1u);
    // Drops whatever building and Set() recorded, so that the next comparison sees the click
    // alone.
    bench.TakeWrites();

    path.mouseDown(Press(path, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE(bench.TakeWrites().empty()) << "two points is the minimum";

    // The points' area runs from pixel 40 to 260. The click gives x = (40 - 40) / 220 = 0 and, as
    // y grows upwards, y = 1 - (260 - 40) / 220 = 0, written to ids 2 and 6 of the third point.
    path.mouseDown(Press(path, juce::ModifierKeys::leftButtonModifier, 40, 260));
    const std::string last = std::to_string(bench.Id("last"));
    const std::string edited = std::to_string(bench.Id("edited"));
    // The order of the writes is compared too. Adding writes the edited point before the last
    // active one, while the removal below writes them the other way round.
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{edited + "=0.6667!", last + "=0.6667!", "2=0.0000!",
                                                            "6=0.0000!"}))
        << "the new point at the click (clamped)";
    EXPECT_EQ(path.GetLastActivePoint(), 2u);

    path.mouseDown(Press(path, juce::ModifierKeys::leftButtonModifier, 150, 150));
    bench.TakeWrites();
    EXPECT_EQ(path.GetLastActivePoint(), 3u);
    path.mouseDown(Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(bench.TakeWrites().empty()) << "four points is the most";

    // Ctrl with the left button removes a point. The last active index drops from 3 to 2, so both
    // index parameters get 2/3.
    path.mouseDown(Press(path, juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{last + "=0.6667!", edited + "=0.6667!"}));
    path.mouseDown(Press(path, juce::ModifierKeys::middleButtonModifier));
    EXPECT_TRUE(bench.TakeWrites().empty());
}

TEST(JoystickPath, DraggedPointsSnapToTheFirstPoint)
{
    PathBench bench;
    // Point 0 must be in the centre before the path is built, since it is the target the other
    // points snap to.
    bench.Parameter("x0").value = 0.5f;
    bench.Parameter("y0").value = 0.5f;
    JoystickPath& path = bench.Make();
    bench.TakeWrites();
    // s = 80: the centre (150, 150) is (0.5, 0.5); 10 pixels are 10 / 220 of the range.
    path.OnPointDragged(&path.GetPoint(3), 3, {160, 145}, Press(path, juce::ModifierKeys::leftButtonModifier));
    // Unsnapped, the drag would give x = 120 / 220 = 0.5455 and y = 1 - 105 / 220 = 0.5227. Both
    // lie within 0.05 of point 0, so both become 0.5.
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"3=0.5000!", "7=0.5000!"}));
    path.OnPointDragged(&path.GetPoint(3), 3, {160, 145},
                        Press(path, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"3=0.5455!", "7=0.5227!"})) << "shift: no snapping";
    // x = 130 / 220 = 0.5909 is 0.0909 away from point 0 and keeps its value.
    path.OnPointDragged(&path.GetPoint(3), 3, {170, 150}, Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"3=0.5909!", "7=0.5000!"})) << "beyond 0.05";
    // The drag that snapped point 3 moves point 0 freely. If it snapped to itself, a small drag
    // could not move it.
    path.OnPointDragged(&path.GetPoint(0), 0, {160, 145}, Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5455!", "4=0.5227!"})) << "point 0 itself";
    // The raw values are -40 / 220 for x and 1 - 260 / 220 for y, both below zero, so both are
    // written as 0.
    path.OnPointDragged(&path.GetPoint(2), 2, {0, 300}, Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"2=0.0000!", "6=0.0000!"})) << "clamped";

    // A double click on another point writes nothing, while on point 0 it brings back 0.5 for x
    // and y after the drag above.
    path.OnPointDoubleClicked(&path.GetPoint(2), 2, Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE(bench.TakeWrites().empty());
    path.OnPointDoubleClicked(&path.GetPoint(0), 0, Press(path, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5000!", "4=0.5000!"}));
}

TEST(JoystickPath, EditedPointFollowsTheActivePoints)
{
    PathBench bench;
    // Four different values, so that a copy from the wrong block or to the wrong edit parameter
    // shows up.
    bench.Parameter("x2").value = 0.25f;
    bench.Parameter("y2").value = 0.75f;
    bench.Parameter("rs2").value = 0.125f;
    bench.Parameter("ru2").value = 0.375f;
    JoystickPath& path = bench.Make();
    // Index 2 makes points 0 to 2 active, which leaves point 3 hidden.
    bench.Set(path, path.SingleAt(JoystickPath::kLastActive), 2.0f / 3.0f, 2);
    EXPECT_TRUE(path.GetPoint(2).isVisible());
    EXPECT_FALSE(path.GetPoint(3).isVisible());
    bench.TakeWrites();
    const uint32_t edited = path.SingleAt(JoystickPath::kEditedPoint);
    // Point 3 is not active, so the path answers with a notified write of 2/3, the last active
    // point. Its own edited point stays 0 until the host reports a valid index, as the next Set()
    // does.
    bench.Set(path, edited, 1.0f, 3);
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{std::to_string(bench.Id("edited")) + "=0.6667!"}))
        << "set back to the last active point";
    EXPECT_EQ(path.GetEditedPoint(), 0u);

    bench.Set(path, edited, 2.0f / 3.0f, 2);
    EXPECT_EQ(path.GetEditedPoint(), 2u);
    EXPECT_EQ(bench.TakeWrites(),
              (std::vector<std::string>{std::to_string(bench.Id("ex")) + "=0.2500",
                                        std::to_string(bench.Id("ey")) + "=0.7500",
                                        std::to_string(bench.Id("ers")) + "=0.1250",
                                        std::to_string(bench.Id("eru")) + "=0.3750"}))
        << "copied without notification";

    // The edit parameter is bound to whichever point is being edited: with point 2 selected, its x
    // value goes on to id 2 and is notified.
    bench.Set(path, path.SingleAt(JoystickPath::kEditedX), 0.9f);
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"2=0.9000!"})) << "the knob edits the point";
    bench.Set(path, edited, 1.0f, 1000);
    EXPECT_EQ(path.GetEditedPoint(), 2u) << "an index beyond the points is limited first";
}

TEST(JoystickPath, FeedbackDotAndSegmentsPaint)
{
    PathBench bench;
    // The first segment runs along the diagonal from the top left (0, 1) to the bottom right (1,
    // 0).
    bench.Parameter("x0").value = 0.0f;
    bench.Parameter("y0").value = 1.0f;
    bench.Parameter("x1").value = 1.0f;
    bench.Parameter("y1").value = 0.0f;
    JoystickPath& path = bench.Make();
    path.LayoutChildren();
    bench.Set(path, path.SingleAt(JoystickPath::kLastActive), 1.0f / 3.0f, 1);
    // Index 1 means the dot travels towards point 1, on the segment that starts at point 0.
    bench.Set(path, path.SingleAt(JoystickPath::kFeedbackNext), 1.0f / 3.0f, 1);
    EXPECT_FALSE(path.FeedbackDotCentre()) << "position 0 on the first segment";
    bench.Set(path, path.SingleAt(JoystickPath::kFeedbackPosition), 0.5f);
    ASSERT_TRUE(path.FeedbackDotCentre());
    // Value 0 lies at pixel 40 and value 1 at 40 + 220 = 260, with y turned round, so the halfway
    // dot is at (40 + 260) / 2 = 150 on both axes.
    EXPECT_EQ(path.PointCentre(0), juce::Point<float>(40.0f, 40.0f));
    EXPECT_EQ(path.PointCentre(1), juce::Point<float>(260.0f, 260.0f));
    EXPECT_EQ(*path.FeedbackDotCentre(), juce::Point<float>(150.0f, 150.0f)) << "halfway";

    PaintProbe probe(300, 300, juce::Colours::black, "path");
    probe.PaintComponent(path);
    // The samples are chosen apart: (100, 100) is on the diagonal away from the dot, (150, 20) is
    // on the vertical centre line above the segment, and (100, 20) is on neither.
    EXPECT_TRUE(NearColour(probe.At(150, 150), path.GetSegmentColour(), 3)) << "the dot";
    EXPECT_TRUE(NearColour(probe.At(100, 100), path.GetSegmentColour(), 3)) << "the segment";
    EXPECT_TRUE(NearColour(probe.At(150, 20), juce::Colour(0xFF4A4A4A), 3)) << "the centre cross";
    EXPECT_EQ(probe.At(100, 20), juce::Colours::black);
}

TEST(JoystickPath, ResetAndRandomSlots)
{
    PathBench bench;
    // Just the defaults change, not the values, so 0.25 and 0.75 in the writes can only have come
    // from the defaults.
    for (uint32_t i = 0; i < kPoints; ++i) {
        bench.Parameter("rs" + std::to_string(i)).defaultValue = 0.25f;
        bench.Parameter("ru" + std::to_string(i)).defaultValue = 0.75f;
    }
    JoystickPath& path = bench.Make();
    bench.TakeWrites();
    path.ResetPath();
    const auto writes = bench.TakeWrites();
    // One write for the last active point, then a synced and an unsynced rate for each of the four
    // points: 1 + 2 x 4 = 9.
    ASSERT_EQ(writes.size(), 1u + 2 * kPoints);
    // 1/3 is index 1, so the reset path has two active points.
    EXPECT_EQ(writes[0], std::to_string(bench.Id("last")) + "=0.3333!");
    EXPECT_EQ(writes[1], "12=0.7500") << "unsynced rates first, without notification";
    EXPECT_EQ(writes[5], "8=0.2500");

    path.GenerateRandomPath();
    int points = 0;
    // The records are read directly, since the checks need the id, value and flag separately.
    // TakeWrites() above has emptied the list, so they all stem from the random path.
    for (const ControllerCalls::Write& write : bench.Calls().values) {
        EXPECT_TRUE(write.notify);
        // The last active point may be index 3, whose value is 1.0 and would break the upper bound
        // below.
        if (write.id == bench.Id("last"))
            continue;
        EXPECT_GE(write.value, 0.0f);
        EXPECT_LT(write.value, 1.0f);
        EXPECT_NE(write.id, 0) << "point 0 is kept";
        EXPECT_NE(write.id, 4);
        // Ids 1 to 3 are the x values of points 1 to 3, so a point is counted by its x alone. The
        // outcome is random, hence a lower bound and no exact number.
        points += write.id >= 1 && write.id < 4 ? 1 : 0;
    }
    EXPECT_GE(points, 1);
}

} // namespace
