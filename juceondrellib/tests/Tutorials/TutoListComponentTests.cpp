// The tutorial list on the small tutorial panel: its layout with the default
// styles, headers and category gaps, the routing help of the host, reloads,
// the height floor, and what happens without the engine or the text box.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "LogLines.h"
#include "Tutorials/TutorialPanelBench.h"
#include "Tutorials/TutorialTestSupport.h"
#include "dialogs/MessagePopup.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/buttons/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using Tutorials::TutoListComponent;
using TutorialTesting::TutorialLayer;
using TutorialTesting::TutorialPanelBench;

const std::string kStep = "<screen cond=\"next\" title=\"S\"/>";

// Writes tutorial files into a bench, builds the panel and reads the list back. The files have to
// be in place before Build; a later change is picked up by ReloadTutorials or by another Build.
class TutoListTest : public ::testing::Test {
protected:
    TutoListTest() { bench.presets.preferences["StartTutoOnLaunch"] = 0.0f; }
    // A failed build is reported but does not stop the test. Each call builds the panel again, so
    // use the newly returned reference instead of keeping an older one.
    TutoListComponent& Build(const TutorialLayer& layer = {})
    {
        EXPECT_TRUE(bench.BuildPanel(layer)) << bench.Error();
        return bench.List();
    }
    // Flattens the list to "header:button" in list order. It uses the header's component name,
    // which is there even when the header is not shown; a category without buttons adds nothing.
    static std::vector<std::string> Labels(const TutoListComponent& list)
    {
        std::vector<std::string> labels;
        for (const auto& entry : list.GetCategories())
            for (const auto& button : entry.buttons)
                labels.push_back(entry.header->getName().toStdString() + ":" + button->GetText());
        return labels;
    }

    LogLines log{{"gui"}};
    TutorialPanelBench bench;
};

TEST_F(TutoListTest, DefaultStylesStackTheTitleAndButtonsWithoutHeaders)
{
    // The leading number does not appear in the label: 02_Filters becomes Filters. Without a
    // category tag both tutorials fall under Main Panel.
    bench.WriteTutorial("02_Filters", kStep);
    bench.WriteTutorial("03_Envelopes", kStep);
    TutoListComponent& list = Build();
    ASSERT_NE(list.GetTitle(), nullptr);
    EXPECT_EQ(list.GetTitle()->GetText(), "Explore The Instrument");
    EXPECT_EQ(list.GetTitle()->getX(), -4);
    EXPECT_EQ(list.GetTitle()->getY(), 0);
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"Main Panel:Filters", "Main Panel:Envelopes"}));
    const auto& entry = list.GetCategories()[0];
    // The header exists for its name only; without a parent it takes no room, and the first button
    // follows the title directly.
    EXPECT_EQ(entry.header->getParentComponent(), nullptr) << "no category named: no header";
    const Button& first = *entry.buttons[0];
    const Button& second = *entry.buttons[1];
    EXPECT_EQ(first.getY(), list.GetTitle()->getBottom() + 8);
    EXPECT_EQ(second.getY(), first.getBottom() + 8);
    EXPECT_EQ(first.getX(), -4);
    EXPECT_FLOAT_EQ(first.Text().GetFontSize(), 26.0f);
    // 8 pixels follow each row and 16 more end the category, 24 in all below the last button.
    EXPECT_EQ(list.getHeight(), second.getBottom() + 8 + 16) << "the gap after a category";
    // On the panel's dark background, as it shows.
    juce::Image snapshot(juce::Image::ARGB, list.getWidth() + 8, list.getHeight(), true);
    {
        // The inner block ends the life of g before the image is encoded, so that drawing still
        // pending reaches it.
        juce::Graphics g(snapshot);
        g.fillAll(juce::Colours::darkslategrey);
        // Title and buttons start at x -4, outside the list, so the area is 4 pixels wider on each
        // side.
        g.drawImageAt(list.createComponentSnapshot(list.getLocalBounds().withX(-4).withWidth(list.getWidth() + 8),
                                                   false),
                      0, 0);
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile("paint-output");
    folder.createDirectory();
    const std::string png = EncodePng(snapshot);
    folder.getChildFile("TutoList.png").replaceWithData(png.data(), png.size());
}

TEST_F(TutoListTest, HeadersShowWhenAnyTutorialNamesACategory)
{
    bench.WriteTutorial("a", "<category title=\"Filters\"/>" + kStep);
    // Names no category and comes after a, so it joins Filters.
    bench.WriteTutorial("b", kStep);
    bench.WriteTutorial("c", "<category title=\"Effects\"/>" + kStep);
    TutoListComponent& list = Build();
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"Filters:a", "Filters:b", "Effects:c"}));
    const auto& filters = list.GetCategories()[0];
    const auto& effects = list.GetCategories()[1];
    ASSERT_EQ(filters.header->getParentComponent(), &list);
    EXPECT_EQ(filters.header->GetText(), "Filters");
    EXPECT_EQ(filters.buttons[0]->getY(), filters.header->getBottom() + 8);
    EXPECT_EQ(effects.header->getY(), filters.buttons[1]->getBottom() + 8 + 16);
}

TEST_F(TutoListTest, RoutingHelpListsTheHostsTutorialOnly)
{
    struct Case {
        int hostItem;
        bool withUnknownHost;
        std::vector<std::string> labels;
    };
    // Host item 1 has its own tutorial and item 2 has none: it gets Unknown Host where that file
    // exists, and otherwise the whole category is left out. Intro is listed in each row, as its
    // category does not depend on the host.
    const Case cases[] = {
        {1, true, {"Routing Help:Ableton Live", "Main Panel:Intro"}},
        {2, true, {"Routing Help:Unknown Host", "Main Panel:Intro"}},
        {2, false, {"Main Panel:Intro"}},
    };
    for (const Case& c : cases) {
        bench.WriteTutorial("Intro", "<category title=\"Main Panel\"/>" + kStep);
        bench.WriteTutorial("Ableton Live", "<category title=\"Routing Help\"/>" + kStep);
        // The bench keeps its files between rounds, so the last case has to remove what the
        // earlier ones wrote.
        if (c.withUnknownHost)
            bench.WriteTutorial("Unknown Host", "<category title=\"Routing Help\"/>" + kStep);
        else
            bench.RemoveTutorial("Unknown Host");
        TutoListComponent& list = Build();
        auto& host = dynamic_cast<OrvexTest::FakeController&>(*bench.Engine().FindParameterController(0));
        // The host changes after the list is built; UpdateViewFromModel passes the new value on
        // before the labels are read.
        host.SetIndexFromHost(c.hostItem);
        bench.Engine().UpdateViewFromModel(0);
        EXPECT_EQ(Labels(list), c.labels) << c.hostItem << " " << c.withUnknownHost;
    }
}

TEST_F(TutoListTest, ReloadsReplaceButtonsOfTheCategoriesThatStillExist)
{
    bench.WriteTutorial("a", "<category title=\"One\"/>" + kStep);
    bench.WriteTutorial("b", "<category title=\"One\"/>" + kStep);
    bench.WriteTutorial("c", "<category title=\"Two\"/>" + kStep);
    TutoListComponent& list = Build();
    bench.RemoveTutorial("b");
    bench.RemoveTutorial("c");
    // One still has a tutorial and gets new buttons, so b is gone. Two has none left and is not
    // rebuilt, which leaves a button whose file is missing; clicking it leads to the error popup.
    bench.Engine().ReloadTutorials(bench.Shared());
    EXPECT_EQ(Labels(list), (std::vector<std::string>{"One:a", "Two:c"})) << "Two keeps its old button";
    Button& gone = *list.GetCategories()[1].buttons[0];
    list.onSmartComponentClicked(&gone, OrvexTest::MouseAt(gone));
    auto& popup = bench.Find<MessagePopup>("MessagePopup");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Error while loading Tutorial: c");

    // Now no tutorial is left at all, and the height still has to be at least 1.
    bench.RemoveTutorial("a");
    TutoListComponent& empty = Build();
    EXPECT_GE(empty.getHeight(), 1);
}

TEST_F(TutoListTest, WithoutTheEngineTheListIsInert)
{
    bench.WriteTutorial("a", kStep);
    TutorialLayer layer;
    // Leaving out the engine does not fail the build: the list stays without title and categories,
    // and the log gets a warning.
    layer.engine = false;
    layer.focus = true;
    TutoListComponent& list = Build(layer);
    EXPECT_EQ(list.GetEngine(), nullptr);
    EXPECT_TRUE(list.GetCategories().empty());
    EXPECT_EQ(list.GetTitle(), nullptr);
    bool warned = false;
    for (const auto& line : log.Lines())
        warned = warned || (line.level == "warning" && TutorialTesting::Bare(line.message) == "Tutorial not found");
    EXPECT_TRUE(warned) << log.Dump();
}

TEST_F(TutoListTest, MissingTextBoxPartsAreNamed)
{
    // Starts with a space and ends the tag, so it can be appended right after a title attribute.
    const std::string place = " x='0' y='0' w='20' h='20'/>";
    const std::string steps = "<label title='tuto_TextBox_Steps'" + place;
    const std::string close = "<button title='tuto_TextBox_Close'" + place;
    const std::string next = "<button title='tuto_TextBox_Next'" + place;
    const std::string prev = "<button title='tuto_TextBox_Prev'" + place;
    struct Case {
        std::string children;
        std::string message;
    };
    // Each row leaves out one of the four parts. The first message spells its part without the
    // leading m of the others, and the text is compared as it stands.
    const Case cases[] = {
        {close + next + prev, "tuto_TextBox_Steps in gui-tuto.xml not found ."},
        {steps + next + prev, "mTuto_TextBox_Close in gui-tuto.xml not found ."},
        {steps + close + prev, "mTuto_TextBox_Next in gui-tuto.xml not found ."},
        {steps + close + next, "mTuto_TextBox_Prev in gui-tuto.xml not found ."},
    };
    for (const Case& c : cases) {
        TutorialLayer layer;
        layer.textBoxChildren = c.children;
        // Calls the bench directly, since Build would report the expected failure as an error.
        EXPECT_FALSE(bench.BuildPanel(layer));
        EXPECT_NE(bench.Error().find(c.message), std::string::npos) << bench.Error();
    }
    TutorialLayer layer;
    layer.textBox = false;
    EXPECT_FALSE(bench.BuildPanel(layer));
    EXPECT_NE(bench.Error().find("gui-tuto.xml"), std::string::npos) << bench.Error();
    EXPECT_NE(bench.Error().find("tuto_TextBox"), std::string::npos) << bench.Error();
}

} // namespace
