// The editor controller over a small panel with the tutorial engine: loading,
// saving and running tutorials, the current step, the signal-target rows,
// adding and moving steps, and the dates of backups.
#include "TutoEditor/TutoEditorTestSupport.h"

#include <filesystem>
#include <regex>

namespace {

using namespace TutoEditorTesting;

const std::string kThree = "<screen cond='next' title='One' listeners='A'><zone x='10' y='10' w='50' h='50' id='1'/>"
                           "</screen><screen cond='next' title='Two'/><screen cond='next' title='Three'/>";

class TutoEditorControllerTest : public EditorFixture {
protected:
    std::string ListedPath(std::size_t index) { return bench.Engine().GetTutoList().at(index).first; }
};

TEST_F(TutoEditorControllerTest, OpeningFilesWithoutStepsWithBadScreensAndBadXml)
{
    Open({{"Empty", ""},
          {"Mixed", "<screen title='Bad'><zone x='ten' y='0' w='1' h='1'/></screen>"
                    "<screen cond='next' title='B'><zone x='1' y='2' w='3' h='4'/></screen><screen title='C'/>"}});
    EXPECT_FALSE(controller->mTutoOpen);
    controller->LoadTutoFromPath(ListedPath(0));
    EXPECT_TRUE(controller->mTutoOpen);
    EXPECT_EQ(controller->CurrentStep(), nullptr);
    EXPECT_TRUE(zones.GetZones().empty());
    EXPECT_EQ(controller->mTutoIndex, 0);
    EXPECT_EQ(counter.updates, 1);

    // The engine refuses the file; the editor opens what it can read of it.
    const std::string mixed = PathOf("Mixed");
    controller->LoadTutoFromPath(mixed);
    EXPECT_EQ(StepIndexes(), (std::vector<int>{1, 2}));
    ASSERT_NE(controller->CurrentStep(), nullptr);
    EXPECT_EQ(controller->CurrentStep()->mTitle, "B");
    ASSERT_EQ(zones.GetZones().size(), 1u) << "the overlay shows the current step's zones";
    EXPECT_EQ(zones.GetZones()[0].h, 4);
    Strings errors;
    for (const std::string& error : TutorialTesting::GuiErrors(log))
        if (error.rfind("[LoadTutoFromPath]", 0) == 0)
            errors.push_back(error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[LoadTutoFromPath] Failed to load tutorial" + mixed + " : stoi");

    // Nothing at the path: only the path changes, and a save writes nothing.
    controller->LoadTutoFromPath(mixed + ".missing");
    EXPECT_EQ(controller->mSteps.size(), 2u);
    controller->SaveTuto();
    EXPECT_FALSE(std::filesystem::exists(mixed + ".missing"));

    // A file that does not parse: the error reaches the caller, and the open tutorial stays whole,
    // so that a save cannot write it over the broken file.
    const std::string broken = bench.Resources().Write("broken.xml", "<rootnode><screen title='x'></rootnode>");
    controller->LoadTutoFromPath(mixed);
    EXPECT_ANY_THROW(controller->LoadTutoFromPath(broken));
    EXPECT_EQ(StepTitles(), (Strings{"B", "C"}));
    EXPECT_EQ(controller->mTutoPath, mixed);
    controller->SaveTuto();
    EXPECT_EQ(ReadFile(broken), "<rootnode><screen title='x'></rootnode>");
    EXPECT_EQ(ScreenTitles(mixed), (Strings{"Bad", "B", "C"})) << "a screen that could not be read stays in the file";
    // Outside the engine's list.
    const std::string outside = bench.Resources().Write("outside.xml", "<rootnode><screen title='O'/></rootnode>");
    controller->LoadTutoFromPath(outside);
    EXPECT_EQ(controller->mTutoIndex, 255);
}

TEST_F(TutoEditorControllerTest, LoadingByName)
{
    Open({{"Alpha", kThree}, {"Beta", "<screen cond='next' title='Only'/>"}});
    controller->LoadTutoFromName("Beta");
    EXPECT_EQ(controller->mTutoIndex, 1);
    EXPECT_EQ(StepTitles(), Strings{"Only"});
    controller->LoadTutoFromName("Nobody");
    EXPECT_EQ(controller->mTutoIndex, 0) << "the first tutorial, found again by its path";
    EXPECT_EQ(controller->mTutoPath, ListedPath(0));
    EXPECT_EQ(StepTitles(), (Strings{"One", "Two", "Three"}));

    TearDown();
    controller = std::make_unique<TutoEditorController>(&bench.presets, nullptr, &zones, &bench.Shared(), false);
    log.Clear();
    controller->LoadTutoFromName("Alpha");
    EXPECT_FALSE(controller->mTutoOpen);
    EXPECT_EQ(TutorialTesting::GuiErrors(log), Strings{"[LoadTutoFromName] mTutoAction is null"});
    log.Clear();
    controller->mTutoOpen = true;
    controller->RunTuto();
    EXPECT_EQ(TutorialTesting::GuiErrors(log), Strings{"[RunTuto] mTutoAction is null"});
}

TEST_F(TutoEditorControllerTest, SignalRowsHoldTheFirstSixExistingTargetsInNameOrder)
{
    Open({{"Signals", "<screen cond='next' title='S'>"
                      "<signal dest='T8' slot='SwitchOn'/><signal dest='T3' slot='SwitchOff'/>"
                      "<signal dest='Gone' slot='SwitchOn'/><signal dest='T1' slot='SwitchOn'/>"
                      "<signal dest='T5' slot='SwitchOn'/><signal dest='T2' slot='SwitchOn'/>"
                      "<signal dest='T7' slot='SwitchOn'/><signal dest='T4' slot='SwitchOn'/>"
                      "<signal dest='T6' slot='SwitchOn'/></screen>"}});
    controller->LoadTutoFromPath(ListedPath(0));
    Strings rows;
    for (const auto& [row, target] : controller->mSignalTargets)
        rows.push_back(std::to_string(row) + ":" + target->name + "/" + std::to_string(target->slot));
    EXPECT_EQ(rows, (Strings{"0:T1/1", "1:T2/1", "2:T3/2", "3:T4/1", "4:T5/1", "5:T6/1"}));
    EXPECT_EQ(controller->GetSignalTarget(2), &Component("T3"));
    EXPECT_EQ(controller->GetSignalTarget(6), nullptr);
    EXPECT_EQ(controller->mHighlightedComponents.size(), 0u);
}

TEST_F(TutoEditorControllerTest, RemovingStepsMovesTheCurrentOne)
{
    Open({{"Three", kThree}});
    controller->LoadTutoFromPath(ListedPath(0));
    EXPECT_EQ(controller->mHighlightedComponents, std::vector<OJ::DeclarativeUI::SmartComponent*>{&Component("A")});
    controller->RemoveStep(0);
    EXPECT_EQ(controller->CurrentStep()->mTitle, "Two") << "the following step when the first goes";
    EXPECT_TRUE(zones.GetZones().empty());
    EXPECT_TRUE(controller->mHighlightedComponents.empty());
    controller->SelectStep(2);
    controller->RemoveStep(2);
    EXPECT_EQ(controller->CurrentStep()->mTitle, "Two") << "the previous step";
    controller->RemoveStep(7); // no such step
    controller->RemoveStep(1);
    EXPECT_EQ(controller->CurrentStep(), nullptr);
    controller->SaveTuto();
    EXPECT_TRUE(ScreenTitles(ListedPath(0)).empty());
}

TEST_F(TutoEditorControllerTest, SelectingAStepKeepsTheZonesDrawnOnTheOverlay)
{
    Open({{"Three", kThree}});
    controller->LoadTutoFromPath(ListedPath(0));
    OJ::Tutorials::Zone drawn;
    drawn.scaledBounds = {100, 120, 30, 20};
    zones.GetZones().push_back(drawn);
    controller->SelectStep(1);
    EXPECT_TRUE(zones.GetZones().empty());
    controller->SelectStep(0);
    ASSERT_EQ(zones.GetZones().size(), 2u);
    controller->SaveTuto();
    const std::string text = ReadFile(ListedPath(0));
    EXPECT_NE(text.find("<zone x=\"100\" y=\"120\" w=\"30\" h=\"20\" id=\"\" parent=\"Main Viewport\""),
              std::string::npos)
        << text;
}

TEST_F(TutoEditorControllerTest, DatesUseEnglishMonthNames)
{
    std::tm time{};
    time.tm_mday = 3;
    time.tm_mon = 2;
    time.tm_year = 126;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(TutoEditorController::FormatDate(time), "03-March_09-05-07");
    time.tm_mday = 16;
    time.tm_mon = 11;
    time.tm_hour = 4;
    time.tm_min = 8;
    time.tm_sec = 31;
    EXPECT_EQ(TutoEditorController::FormatDate(time), "16-December_04-08-31");
    EXPECT_TRUE(std::regex_match(TutoEditorController::GetDateString(),
                                 std::regex("[0-3][0-9]-[A-Z][a-z]+_[0-2][0-9]-[0-5][0-9]-[0-6][0-9]")));
}

TEST_F(TutoEditorControllerTest, PresetNamesAndTheRunOfTheEditedTutorial)
{
    Open({{"Alpha", kThree}, {"Beta", "<screen cond='next' title='Beta 1'/>"}});
    EXPECT_EQ(controller->mTutoPresetPrefix, "/Orvex V3/Tutorials");
    EXPECT_EQ(controller->mTutoPresetFolder, bench.presets.GetPresetsFolder() + "/Orvex V3/Tutorials");
    controller->LoadTutoFromName("Beta");
    auto& step = *controller->CurrentStep();
    step.mTitle = "Edited";
    step.mScreen->first_attribute("title")->value("Edited");
    controller->RunTuto();
    OJ::Tutorials::TutorialAction& engine = bench.Engine();
    ASSERT_TRUE(engine.IsRunning());
    EXPECT_EQ(engine.GetCurrentTutorialIndex(), 1);
    EXPECT_EQ(engine.GetSteps().at(0).screen.title, "Edited");
}

TEST_F(TutoEditorControllerTest, NewStepsFollowTheCurrentOneWithUniqueIndexes)
{
    Open({{"Empty", ""}, {"Three", kThree}});
    controller->AddStep();
    EXPECT_TRUE(controller->mSteps.empty()) << "no open tutorial";
    controller->LoadTutoFromPath(ListedPath(0));
    controller->AddStep();
    ASSERT_EQ(controller->mSteps.size(), 1u);
    EXPECT_EQ(controller->CurrentStep()->mTitle, "No Title");
    EXPECT_EQ(xml_tools::PrintToString(controller->mRootNode->first_node("screen")),
              "<screen cond=\"next\" components=\"\" title=\"No Title\"/>\n");

    controller->LoadTutoFromPath(ListedPath(1));
    controller->SelectStep(1);
    controller->AddStep();
    EXPECT_EQ(controller->CurrentStep()->mIndex, 3);
    EXPECT_EQ(StepTitles(), (Strings{"One", "Two", "No Title", "Three"}));
    controller->SaveTuto();
    EXPECT_EQ(ScreenTitles(ListedPath(1)), (Strings{"One", "Two", "No Title", "Three"}));

    // After a removal the next new step still takes an index of its own.
    controller->RemoveStep(0);
    controller->AddStep();
    EXPECT_EQ(StepIndexes(), (std::vector<int>{1, 3, 4, 2}));
}

TEST_F(TutoEditorControllerTest, MovedStepsAreWrittenOnceInStepOrder)
{
    Open({{"Three", kThree}});
    controller->LoadTutoFromPath(ListedPath(0));
    const int before = counter.updates;
    controller->MoveStepUp(); // the first step: nothing, and no notification
    controller->SelectStep(2);
    controller->MoveStepDown(); // the last step
    EXPECT_EQ(counter.updates, before + 1);
    controller->MoveStepUp();
    controller->MoveStepUp();
    EXPECT_EQ(StepTitles(), (Strings{"Three", "One", "Two"}));
    controller->MoveStepDown();
    EXPECT_EQ(StepTitles(), (Strings{"One", "Three", "Two"}));
    controller->AddStep();
    controller->SelectStep(0);
    controller->RemoveStep(0);
    controller->SaveTuto();
    EXPECT_EQ(ScreenTitles(ListedPath(0)), (Strings{"Three", "No Title", "Two"}));
    EXPECT_EQ(StepTitles(), ScreenTitles(ListedPath(0)));
}

} // namespace
