// The effect pedal board: one effect per position, the board chosen by the
// input switch, the cable pictures by the active chain, and its build errors.
#include "LogLines.h"
#include "SlotBench.h"

#include "widgets/panel/EffectPedals.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EffectPedals;

// Positions in the parameter list.
constexpr int kOutput = 0;
constexpr int kInput = 1;
// A position is the parameter's place in the ParamList that Build writes, so slot k sits at kSlot1
// + k - 1: Slot2 is 3 and Slot3 is 4. The bench lists its parameters in the same order, which is
// why the id of Slot1 is 2 as well.
constexpr int kSlot1 = 2;

// Pictures of known sizes: in 30 x 20, links 40 x 10 per distance, outs 50 x 16.
const std::pair<const char*, std::pair<int, int>> kPictures[] = {
    {"cables/in1.png", {30, 20}},         {"cables/link1.png", {40, 10}},      {"cables/link2.png", {80, 10}},
    {"cables/link3.png", {120, 10}},      {"cables/out1.png", {50, 16}},       {"cables/out2.png", {50, 16}},
    {"cables/out3.png", {50, 16}},        {"cables/out4.png", {50, 16}},       {"cables/direct1.png", {44, 16}},
    {"cables/direct2.png", {44, 16}},     {"cables/direct3.png", {44, 16}},    {"cables/direct4.png", {44, 16}},
    {"cables/nostomp.png", {200, 12}},    {"cables/nostompdirect.png", {210, 12}},
};

// The effects follow the item order of the slot parameters: item 0 is None, 1 Drive, 2 Delay and 3
// Chorus. Moving one here changes what the item numbers in the tests mean. The two boards share
// one rectangle, and the expected cable places are worked out from it.
constexpr const char* kChildren = "<smartcomponent title='Pedal Board' x='50' y='100' w='100' h='60' bg-color='ff604020'/>"
                                  "<smartcomponent title='Pedal Board Lit' x='50' y='100' w='100' h='60' bg-color='ffa08040'/>"
                                  "<smartcomponent title='Effect None' x='0' y='120' w='60' h='50'/>"
                                  "<smartcomponent title='Effect Drive' x='0' y='120' w='60' h='50' bg-color='ffd03030'/>"
                                  "<smartcomponent title='Effect Delay' x='0' y='120' w='60' h='50' bg-color='ff3030d0'/>"
                                  "<smartcomponent title='Effect Chorus' x='0' y='120' w='60' h='50' bg-color='ff30d030'/>";

// Each Build replaces the bench, and with it the board and its children. References from Board()
// or Child() are good until the next Build, so a test that builds more than once has to ask for
// them again.
class EffectPedalsTest : public ::testing::Test {
protected:
    // A fresh bench per build (a bench keeps the names of what it built): the
    // parameters, and the pictures unless prepare changes them.
    void NewBench(const std::function<void(SlotBench&)>& prepare)
    {
        mBench.reset(); // its resource folder goes before the next one is set
        mBench = std::make_unique<SlotBench>();
        mBench->mParameters = {SlotBench::Discrete("Output", 2), SlotBench::Discrete("Input", 2),
                               SlotBench::Discrete("Slot1", 4), SlotBench::Discrete("Slot2", 4),
                               SlotBench::Discrete("Slot3", 4)};
        const juce::Colour colours[] = {juce::Colours::yellow, juce::Colours::orange, juce::Colours::cyan};
        int n = 0;
        for (const auto& [path, size] : kPictures)
            mBench->Resources().Write(path, EncodePng(size.first, size.second, colours[n++ % 3]));
        // The hook runs after the default pictures are written and before anything is built, so it
        // can overwrite one of them, as the out3.png case does.
        if (prepare)
            prepare(*mBench);
    }
    // Gives the tag's attribute text with one attribute left out, to test the required ones. The
    // default empty skip equals none of the names, so all eight are written. Each entry begins
    // with a space, which lets the result follow the fixed attributes directly.
    static std::string Attributes(const std::string& skip = {})
    {
        const std::pair<const char*, const char*> attributes[] = {
            {"nb-slots", "4"},
            {"slot-width", "100"},
            {"cable-in-img-path", "cables/in"},
            {"cable-out-img-path", "cables/out"},
            {"cable-direct-out-img-path", "cables/direct"},
            {"cable-link-img-path", "cables/link"},
            {"cable-nostomp-img-path", "cables/nostomp"},
            {"cable-nostomp-direct-img-path", "cables/nostompdirect"}};
        std::string text;
        for (const auto& [name, value] : attributes)
            if (skip != name)
                text += std::string(" ") + name + "='" + value + "'";
        return text;
    }
    // A false return leaves the reason in mBench->Error(), and the failed bench stays in place so
    // that it can be read. The expected places in the tests depend on the width of 600 given here
    // and the slot width of 100.
    bool Build(const std::string& attributes, const std::string& children = kChildren,
               const std::function<void(SlotBench&)>& prepare = {})
    {
        NewBench(prepare);
        return mBench->Build("<effect-pedals title='board' x='0' y='0' w='600' h='250'" + attributes + ">" +
                            SlotBench::ParamList({"Output", "Input", "Slot1", "Slot2", "Slot3"}) + children +
                            "</effect-pedals>");
    }
    EffectPedals& Board() { return mBench->Get<EffectPedals>("board"); }
    DUI::SmartComponent& Child(const std::string& name) { return *Board().FindChild(name, false); }
    // The names of the visible cables, in build order.
    std::vector<std::string> VisibleCables()
    {
        std::vector<std::string> names;
        for (DUI::SmartComponent* cable : Board().GetCables())
            if (cable->isVisible())
                names.push_back(cable->getName().toStdString());
        return names;
    }

    std::unique_ptr<SlotBench> mBench;
};

TEST_F(EffectPedalsTest, AnEffectStandsInOnePositionAtATime)
{
    ASSERT_TRUE(Build(Attributes())) << mBench->Error();
    EffectPedals& board = Board();
    SlotBench::Choose(board, kSlot1, 1); // Drive at position 1
    EXPECT_EQ(Child("Effect Drive").getX(), 110) << "trunc(1 x 100 / 600 x 600) + 10";
    // Forgets the writes made so far, so that the count below covers the second choice alone.
    mBench->Calls().values.clear();

    // Drive already stands at position 1, so choosing it for position 2 makes the board set Slot1
    // back to item 0. That is the single write recorded: the change of Slot2 made by Choose is not
    // among them.
    SlotBench::Choose(board, kSlot1 + 1, 1); // Drive chosen for position 2
    ASSERT_EQ(mBench->Calls().values.size(), 1u);
    EXPECT_EQ(mBench->Calls().values[0].id, 2) << "Slot1";
    EXPECT_EQ(mBench->Calls().values[0].value, 0.0f);
    EXPECT_FALSE(mBench->Calls().values[0].notify) << "no second notification";
    EXPECT_EQ(SlotBench::ItemAt(board, kSlot1), 0);
    EXPECT_TRUE(Child("Effect Drive").isVisible());
    EXPECT_EQ(Child("Effect Drive").getX(), 210) << "shown at position 2 only";
    EXPECT_EQ(Child("Effect Drive").getY(), 120) << "its height on the board unchanged";

    // The input switch's item chooses the board child.
    EXPECT_TRUE(Child("Pedal Board").isVisible());
    EXPECT_FALSE(Child("Pedal Board Lit").isVisible());
    SlotBench::Choose(board, kInput, 1);
    EXPECT_FALSE(Child("Pedal Board").isVisible());
    EXPECT_TRUE(Child("Pedal Board Lit").isVisible());
}

// Node 0 is the input and nodes 1 to 3 are the slots. A node is active when its parameter is not
// at item 0. The in cable belongs to the first active node, the out cable to the last, and links
// join neighbours in the active list. With no active node one bypass cable is shown instead.
TEST_F(EffectPedalsTest, CablesFollowTheActiveChain)
{
    ASSERT_TRUE(Build(Attributes())) << mBench->Error();
    EffectPedals& board = Board();
    using Names = std::vector<std::string>;
    struct Case {
        int output, input, slot1, slot2, slot3;
        std::vector<int> active;
        Names cables;
    };
    // The rows run on one board, and each sets all five parameters, so nothing is left over from
    // the row before. In the fourth row slot 2 is empty, so the chain 0, 1, 3 links 1 directly to
    // 3. Nonzero slot items differ within a row, because a repeated effect would clear the other
    // slot.
    const Case cases[] = {
        {1, 0, 0, 0, 0, {}, {"No Stomp Cable"}},
        {0, 0, 0, 0, 0, {}, {"No Stomp Direct Cable"}},
        {1, 1, 0, 0, 0, {0}, {"In Cable 0", "Out Cable 0"}},
        {1, 1, 1, 0, 3, {0, 1, 3}, {"In Cable 0", "Out Cable 3", "Link Cable 0 to 1", "Link Cable 1 to 3"}},
        {0, 0, 0, 2, 3, {2, 3}, {"In Cable 2", "Out Cable 3", "Link Cable 2 to 3"}},
    };
    for (const Case& c : cases) {
        for (const auto& [position, item] : {std::pair{kOutput, c.output}, std::pair{kInput, c.input},
                                             std::pair{kSlot1, c.slot1}, std::pair{kSlot1 + 1, c.slot2},
                                             std::pair{kSlot1 + 2, c.slot3}})
            SlotBench::Choose(board, position, item);
        EXPECT_EQ(board.GetActiveNodes(), c.active);
        EXPECT_EQ(VisibleCables(), c.cables) << c.output << c.input << c.slot1 << c.slot2 << c.slot3;
    }
    // The last case uses the direct output: its out cable is the direct picture (44 wide).
    for (DUI::SmartComponent* cable : board.GetCables())
        if (cable->isVisible() && cable->getName() == "Out Cable 3") {
            // The normal and the direct out cable of a node share one name, so the width tells
            // them apart: 44 + 20 = 64 here, against 50 + 20 = 70 for the normal one.
            EXPECT_EQ(cable->getWidth(), 44 + 20);
        }

    SlotBench::Choose(board, kOutput, 1);
    PaintProbe probe(600, 250, juce::Colours::black, "board");
    probe.PaintComponent(board);
    probe.Save();
}

TEST_F(EffectPedalsTest, CableNamesAndPlaces)
{
    ASSERT_TRUE(Build(Attributes())) << mBench->Error();
    // 4 nodes: 4 in, 4 out, 4 direct out, 6 links, 2 bypass cables.
    const auto cables = Board().GetCables();
    // Fourteen pictures make twenty cables because some are shared: in1 serves the four in cables,
    // link1 the three pairs one apart, link2 the two pairs two apart and link3 the pair 0 to 3.
    EXPECT_EQ(cables.size(), 20u);
    // emplace keeps the first entry for a name and drops later ones; assigning through operator[]
    // would let the direct out cable replace the normal one.
    std::map<std::string, juce::Rectangle<int>> byName;
    for (DUI::SmartComponent* cable : cables)
        byName.emplace(cable->getName().toStdString(), cable->getBounds()); // the first "Out Cable k" is the normal one
    for (const char* name : {"In Cable 0", "In Cable 3", "Out Cable 0", "Out Cable 3", "Link Cable 0 to 1",
                             "Link Cable 0 to 3", "Link Cable 2 to 3", "No Stomp Cable", "No Stomp Direct Cable"})
        EXPECT_EQ(byName.count(name), 1u) << name;
    // Board P = (50, 100, 100, 60); slot width h = 100 on a 600-wide board.
    EXPECT_EQ(byName["Out Cable 2"], juce::Rectangle<int>(50 + 100 - 50, 100 - 33 - 12, 50 + 20, 16 + 10));
    EXPECT_EQ(byName["In Cable 2"], juce::Rectangle<int>(200, 100 + 16 - 20, 30, 20));
    // A link takes the picture of its distance: 3 - 1 = 2 gives link2, 80 x 10. In and link cables
    // keep their picture's size, while out and bypass cables are 20 wider and 10 higher than
    // theirs.
    EXPECT_EQ(byName["Link Cable 1 to 3"], juce::Rectangle<int>(100 + 50 + 100 - 50, 100 - 25, 80, 10));
    EXPECT_EQ(byName["No Stomp Cable"], juce::Rectangle<int>(33 + 200 + 128, 40 + 8, 220, 22));
    EXPECT_EQ(byName["No Stomp Direct Cable"], juce::Rectangle<int>(230 + 128, 48, 230, 22));
}

TEST_F(EffectPedalsTest, MissingBoardsPicturesAndAttributes)
{
    {
        // The log has to be opened before Build, since the error is raised while the board is
        // built.
        LogLines log({"init", "gui"});
        ASSERT_TRUE(Build(Attributes(), "<smartcomponent title='Effect Drive' x='0' y='0' w='10' h='10'/>"))
            << mBench->Error();
        EXPECT_TRUE(Board().GetCables().empty());
        int logged = 0;
        for (const LogLines::Line& line : log.Lines())
            logged += line.category == "init" && line.level == "error" &&
                      line.message.find("The list of pedals is empty ") != std::string::npos;
        EXPECT_EQ(logged, 1) << log.Dump();
    }
    {
        LogLines log({"init", "gui"});
        ASSERT_TRUE(Build(Attributes(), kChildren,
                          [](SlotBench& bench) { bench.Resources().Write("cables/out3.png", "not a picture"); }))
            << mBench->Error();
        EXPECT_EQ(Board().GetCables().size(), 19u) << "only the one cable is missing";
        int logged = 0;
        for (const LogLines::Line& line : log.Lines())
            logged += line.level == "error" &&
                      line.message.find("There is no background image for the out cable cables/out3.png") !=
                          std::string::npos;
        EXPECT_EQ(logged, 1) << log.Dump();
    }
    for (const char* required : {"nb-slots", "slot-width"}) {
        EXPECT_FALSE(Build(Attributes(required)));
        EXPECT_EQ(mBench->Error(), std::string("Attribute (") + required + ") required not defined");
    }
}

TEST_F(EffectPedalsTest, AnItemWithoutEffectShowsNothingThereAndLogsOnce)
{
    // Only two effect children: item 3 names none.
    ASSERT_TRUE(Build(Attributes(), "<smartcomponent title='Pedal Board' x='50' y='100' w='100' h='60'/>"
                                    "<smartcomponent title='Effect None' x='0' y='120' w='60' h='50'/>"
                                    "<smartcomponent title='Effect Drive' x='0' y='120' w='60' h='50'/>"))
        << mBench->Error();
    // Opened after the build, so the lines counted come from the two choices. The same item is
    // chosen twice to show that the second time logs nothing more.
    LogLines log({"gui"});
    SlotBench::Choose(Board(), kSlot1, 3);
    SlotBench::Choose(Board(), kSlot1, 3);
    // x 110 is where position 1 puts its effect (100 + 10). Effects may be visible elsewhere, but
    // none may stand there.
    for (DUI::SmartComponent* effect : Board().GetEffects())
        EXPECT_FALSE(effect->isVisible() && effect->getX() == 110) << effect->getName();
    int logged = 0;
    for (const LogLines::Line& line : log.Lines())
        logged += line.level == "error" && line.message.find("no effect child for item 3") != std::string::npos;
    EXPECT_EQ(logged, 1) << log.Dump();
}

} // namespace
