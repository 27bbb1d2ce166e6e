// Clicks on the live panel by selection mode, the marking of components,
// the forgetting of destroyed ones, and the anchoring of zones to the GUI's
// containers (before a save and in a file's text).
#include "TutoEditor/TutoEditorTestSupport.h"
#include "widgets/buttons/Button.h"

namespace {

using namespace TutoEditorTesting;
using OJ::DeclarativeUI::SmartComponent;

class TutoEditorSelectionTest : public EditorFixture {
protected:
    void OpenStep(const std::string& screen)
    {
        Open({{"Step", screen}});
        controller->LoadTutoFromPath(bench.Engine().GetTutoList().at(0).first);
    }
    OJ::TutoEditor::StepController& Step() { return *controller->CurrentStep(); }
    OJ::Tutorials::Zone ZoneAt(int y, int h, const std::string& parent = {})
    {
        OJ::Tutorials::Zone zone;
        zone.x = 5;
        zone.y = y;
        zone.w = 20;
        zone.h = h;
        zone.scaledBounds = {5, y, 20, h};
        zone.parent = parent;
        return zone;
    }
};

TEST_F(TutoEditorSelectionTest, ComponentSelectionMarksAndListsClickedComponents)
{
    OpenStep("<screen cond='next' title='S' listeners='A;B' components='T1'/>");
    controller->mSelectionMode = 1;
    controller->ApplySelectionMode();
    EXPECT_TRUE(Component("A").mHighlighted);
    EXPECT_TRUE(Component("T1").mHighlighted);
    Click("A");
    EXPECT_FALSE(Component("A").mHighlighted);
    EXPECT_EQ(Step().mListeners, Strings{"B"});
    EXPECT_EQ(Step().mComponents, Strings{"T1"});
    Click("A");
    EXPECT_TRUE(Component("A").mHighlighted);
    EXPECT_EQ(Step().mComponents, (Strings{"T1", "A"}));
    EXPECT_EQ(Step().mListeners, Strings{"B"});

    // Other modes change no list; the views are refreshed all the same.
    for (const int mode : {0, 2}) {
        controller->mSelectionMode = mode;
        const int before = counter.updates;
        Click("T2");
        Click("B");
        EXPECT_EQ(Step().mComponents, (Strings{"T1", "A"}));
        EXPECT_EQ(Step().mListeners, Strings{"B"});
        EXPECT_EQ(counter.updates, before + 2);
        EXPECT_FALSE(Component("A").mHighlighted);
        EXPECT_EQ(zones.isVisible(), mode == 2);
    }
    controller->SaveTuto();
    EXPECT_NE(ReadFile(bench.Engine().GetTutoList().at(0).first).find("listeners=\"B\" components=\"T1;A\""),
              std::string::npos);
}

TEST_F(TutoEditorSelectionTest, TargetSelectionTakesButtonsOnly)
{
    OpenStep("<screen cond='next' title='S'/>");
    controller->mSelectionMode = 3;
    controller->mSelectedSignalRow = 2;
    Click("A"); // not a button
    EXPECT_TRUE(controller->mSignalTargets.empty());
    Click("T1");
    ASSERT_EQ(controller->GetSignalTarget(2), &Component("T1"));
    EXPECT_EQ(controller->mSignalTargets.at(2)->slot, 1);
    EXPECT_EQ(Step().mSignals, (std::map<std::string, int>{{"T1", 1}}));
    EXPECT_TRUE(Component("T1").mHighlighted);
    Click("T1"); // the row's own target: turned off
    EXPECT_EQ(controller->GetSignalTarget(2), nullptr);
    EXPECT_TRUE(Step().mSignals.empty());
    EXPECT_FALSE(Component("T1").mHighlighted);

    controller->mSelectedSignalRow = 0;
    Click("T1");
    controller->mSelectedSignalRow = 4;
    Click("T2");
    EXPECT_FALSE(Component("T1").mHighlighted) << "only the selected row's target is marked";
    Click("T1"); // row 0's target while row 4 is selected: no new target
    EXPECT_EQ(controller->GetSignalTarget(0), &Component("T1"));
    EXPECT_EQ(controller->GetSignalTarget(4), &Component("T2"));
    Click("T3"); // replaces row 4; its old target's name stays in the table
    EXPECT_EQ(controller->GetSignalTarget(4), &Component("T3"));
    EXPECT_FALSE(Component("T2").mHighlighted);
    EXPECT_EQ(Step().mSignals, (std::map<std::string, int>{{"T1", 1}, {"T2", 1}, {"T3", 1}}));
    controller->SetSignalSlot("T3", 2);
    EXPECT_EQ(controller->mSignalTargets.at(4)->slot, 2);
    EXPECT_EQ(Step().mSignals.at("T3"), 2);
}

TEST_F(TutoEditorSelectionTest, DestroyedComponentsAreForgotten)
{
    OpenStep("<screen cond='next' title='S'/>");
    auto extra = std::make_unique<OJ::Button>("Extra");
    bench.Shared().mComponents["Extra"] = extra.get();
    extra->AddListener(controller.get());
    controller->mSelectionMode = 3;
    controller->mSelectedSignalRow = 3;
    controller->onSmartComponentClicked(extra.get(), OrvexTest::MouseAt(*extra));
    controller->mSelectionMode = 1;
    controller->onSmartComponentClicked(extra.get(), OrvexTest::MouseAt(*extra));
    ASSERT_EQ(controller->GetSignalTarget(3), extra.get());
    bench.Shared().mComponents.erase("Extra");
    extra.reset();
    EXPECT_EQ(controller->GetSignalTarget(3), nullptr);
    EXPECT_EQ(controller->mSignalTargets.count(3), 0u);
    EXPECT_TRUE(controller->mHighlightedComponents.empty());
    EXPECT_EQ(Step().mSignals.count("Extra"), 1u) << "the table keeps the name";
    controller->mSelectionMode = 0;
    controller->ApplySelectionMode(); // touches no destroyed component
}

TEST_F(TutoEditorSelectionTest, ARebuiltPanelReportsToTheOpenEditor)
{
    OpenStep("<screen cond='next' title='S' listeners='A' components='T1'/>");
    controller->mSelectionMode = 1;
    controller->ApplySelectionMode();
    // The debug window's listener follows the rebuild as well.
    struct ClickCounter : OJ::DeclarativeUI::ISmartComponentListener {
        void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++clicks; }
        int clicks = 0;
    } debugListener;
    bench.SetDebugListener(&debugListener);
    // The same builder builds the panel again: every component is a new one.
    // (marked, not compared by address: the new one may be allocated where the old one was)
    Component("T1").getProperties().set("built-first", true);
    TutorialTesting::TutorialLayer layer;
    layer.extraComponents = kContainers + Buttons();
    ASSERT_TRUE(bench.BuildPanel(layer)) << bench.Error();
    ASSERT_FALSE(Component("T1").getProperties().contains("built-first"));

    EXPECT_TRUE(Component("T1").mHighlighted) << "the open step's components are marked on the new panel";
    EXPECT_TRUE(Component("A").mHighlighted);
    // A real click on a new component reaches the editor.
    OrvexTest::Click(Component("T2"));
    EXPECT_EQ(Step().mComponents, (Strings{"T1", "T2"}));
    EXPECT_TRUE(Component("T2").mHighlighted);
    EXPECT_EQ(debugListener.clicks, 1);
    EXPECT_TRUE(Component("T2").mWatchedByBuilder);
    bench.SetDebugListener(nullptr);
    // The containers zones are anchored to are the new ones.
    zones.GetZones() = {ZoneAt(10, 10)};
    controller->ResolveZoneParents();
    EXPECT_EQ(zones.GetZones()[0].parentComponent, &Component("Toolbar_Container"));
}

TEST_F(TutoEditorSelectionTest, ZonesTakeTheContainerTheyLieIn)
{
    OpenStep("<screen cond='next' title='S'/>");
    zones.GetZones() = {ZoneAt(10, 10), ZoneAt(270, 20), ZoneAt(100, 30), ZoneAt(100, 10, "A"),
                        ZoneAt(200, 10, "Nowhere"), ZoneAt(250, 60)};
    controller->ResolveZoneParents();
    std::vector<std::string> parents;
    for (const auto& zone : zones.GetZones())
        parents.push_back((zone.parentComponent != nullptr ? zone.parentComponent->getName().toStdString() : "-") +
                          "/" + std::to_string(zone.offsetY));
    // The offset runs from the container's position taken once more in its own space.
    EXPECT_EQ(parents, (Strings{"Toolbar_Container/10", "Toolbar_bottom_BG/-250", "Main Viewport/20", "A/0",
                                "-/0", "Main Viewport/170"}));
    EXPECT_EQ(Step().mZones.size(), 6u) << "stored in the current step";
    EXPECT_EQ(Step().mZones[0].parentComponent, &Component("Toolbar_Container"));
}

TEST_F(TutoEditorSelectionTest, ZoneElementsOfAFileTextAreRewrittenInOrder)
{
    OpenStep("<screen cond='next' title='S'/>");
    auto named = ZoneAt(100, 10, "A");
    zones.GetZones() = {ZoneAt(10, 10), named, ZoneAt(100, 30), ZoneAt(120, 5)};
    zones.GetZones()[0].id = "q\"<&";
    controller->ResolveZoneParents();
    std::string text = "<rootnode><screen><zone x='1' y='1' w='1' h='1' hide='1'/><zone x='2' y='2' w='2' h='2'/>"
                       "</screen><screen><zone x='3' y='3' w='3' h='3'/></screen></rootnode>";
    controller->WriteZonesIntoText(text, 0);
    EXPECT_EQ(text, "<rootnode><screen><zone x=\"5\" y=\"10\" w=\"20\" h=\"10\" id=\"q&quot;&lt;&amp;\" "
                    "parent=\"Toolbar_Container\" offset-y=\"10\" /><zone x='2' y='2' w='2' h='2'/></screen><screen>"
                    "<zone x=\"5\" y=\"100\" w=\"20\" h=\"30\" id=\"\" parent=\"Main Viewport\" offset-y=\"20\" />"
                    "</screen></rootnode>");
    // The rewritten text still parses, the escaped id intact.
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    EXPECT_STREQ(document.first_node("rootnode")->first_node("screen")->first_node("zone")->first_attribute("id")->value(),
                 "q\"<&");
}

} // namespace
