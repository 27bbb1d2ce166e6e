/*
 * Runs single tutorial steps against fake controllers, a recording browser and a recording
 * receiver. A step loads its preset first, then sets its parameters, then sends its pre-signals,
 * and the tests check how far it gets when one of these fails. A failed preset or pre-signal ends
 * the step with false, whereas an unknown parameter id is only logged. Tests that need a preset
 * call AddBrowser before they execute the step.
 */
#include "Tutorials/TutorialStepRunner.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/StubPresetManager.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Tutorials/TutorialTestSupport.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace TutorialTesting;
using Tutorials::Action;
using Tutorials::ParamSetting;
using Tutorials::PreSignal;
using Tutorials::TutorialStepRunner;

// Answers loads as told and records them.
class LoadingBrowser : public PresetBrowserController {
public:
    using PresetBrowserController::PresetBrowserController;
    // Joins the four arguments with spaces, so one string comparison covers the whole call.
    // Nothing is loaded, and the result is whatever the test put in loadSucceeds.
    bool LoadPresetFromPath(int asynchronous, int part, const std::string& path, int options) override
    {
        loads.push_back(std::to_string(asynchronous) + " " + std::to_string(part) + " " + path + " " +
                        std::to_string(options));
        return loadSucceeds;
    }
    std::vector<std::string> loads;
    bool loadSucceeds = true;
};

class TutorialStepRunnerTest : public ::testing::Test {
protected:
    TutorialStepRunnerTest()
    {
        mShared.mActions["Panel"] = &mReceiver;
        // The only bound parameter has id 7 and reports each change to mCalls. Other ids count as
        // unknown.
        mControllers.emplace(7, std::make_unique<OrvexTest::FakeController>(OrvexTest::FakeParameter{"Cutoff"}, 7,
                                                                            &mCalls));
    }

    void AddBrowser()
    {
        // The preset manager takes ownership, so the raw pointer has to be taken before the move.
        // It stays usable only while the manager keeps this browser.
        auto browser = std::make_unique<LoadingBrowser>(mDatabase, &mPresets, std::vector<std::string>{"Orvex V3"});
        mBrowser = browser.get();
        mPresets.SetPresetBrowserController(std::move(browser));
    }

    TutorialStepRunner MakeRunner()
    {
        // The runner gets references and a lookup that captures the fixture, so it must not
        // outlive the test. The lookup answers null for an unbound id, which is how a step learns
        // that there is no controller.
        return TutorialStepRunner(
            mPresets,
            [this](uint32_t id) -> DeclarativeUI::IParameterController* {
                const auto found = mControllers.find(id);
                return found == mControllers.end() ? nullptr : found->second.get();
            },
            mEngine.preSignals, mShared);
    }

    LogLines mLog{{"gui"}};
    // Has to be declared before mDatabase, whose initialiser reads the folder's root.
    TutorialFolder mFolder;
    std::string mDatabase = mFolder.Root() + "/presets.db3";
    Ondrel::StubPresetManager mPresets;
    LoadingBrowser* mBrowser = nullptr;
    // Declared before the controllers, which keep its address, so that it outlives them.
    OrvexTest::ControllerCalls mCalls;
    std::map<uint32_t, std::unique_ptr<OrvexTest::FakeController>> mControllers;
    DeclarativeUI::SShared mShared;
    Receiver mReceiver;
    Engine mEngine;
};

TEST_F(TutorialStepRunnerTest, EmptyAndNullActions)
{
    TutorialStepRunner runner = MakeRunner();
    const Action empty;
    // A step with no preset, parameters or pre-signals succeeds silently, whereas a null action is
    // an error.
    EXPECT_TRUE(runner.ExecuteAction(&empty));
    EXPECT_TRUE(GuiErrors(mLog).empty());
    EXPECT_FALSE(runner.ExecuteAction(nullptr));
    EXPECT_EQ(GuiErrors(mLog), std::vector<std::string>{"Tutorials - [ExecuteAction] Action is null "});
}

TEST_F(TutorialStepRunnerTest, PresetThenParametersThenPreSignals)
{
    AddBrowser();
    TutorialStepRunner runner = MakeRunner();
    Action action;
    action.preset = "Bank/Lead.ovp";
    // Id 99 has no controller and comes after the bound id 7, so exactly one value is recorded and
    // one message logged.
    action.params = {ParamSetting{7, 0.25f, false}, ParamSetting{99, 0.5f, false}};
    action.preSignals = {PreSignal{"Panel", "Int", "1"}, PreSignal{"Nobody", "Int", "2"},
                         PreSignal{"Panel", "Int", "3"}};
    // The first pre-signal arrives with 1, the second has no destination, and the third is never
    // sent. What was done before the failure is not undone.
    EXPECT_FALSE(runner.ExecuteAction(&action)); // the unknown destination stops the pre-signals
    // The four parts are the asynchronous flag, the part, the path and the options, so the preset
    // is loaded synchronously before the parameters are set.
    EXPECT_EQ(mBrowser->loads, std::vector<std::string>{"0 0 Bank/Lead.ovp 3"});
    ASSERT_EQ(mCalls.values.size(), 1u);
    EXPECT_EQ(mCalls.values[0].id, 7);
    EXPECT_FLOAT_EQ(mCalls.values[0].value, 0.25f);
    EXPECT_FALSE(mCalls.values[0].notify);
    EXPECT_EQ(mReceiver.calls, std::vector<std::string>{"Int([1])"});
    const std::vector<std::string> errors = GuiErrors(mLog);
    ASSERT_EQ(errors.size(), 2u) << mLog.Dump();
    // The unbound id is skipped with a message; the step goes on.
    EXPECT_EQ(errors[0], "Tutorials - [ExecuteAction] No parameter controller for the parameter id 99");
    EXPECT_EQ(errors[1].rfind("Tutorials - [SendPreSignal] Slot destination doesn't exist ", 0), 0u);
}

TEST_F(TutorialStepRunnerTest, FailedPresetStopsBeforeAnythingElse)
{
    AddBrowser();
    mBrowser->loadSucceeds = false;
    TutorialStepRunner runner = MakeRunner();
    Action action;
    action.preset = "missing.ovp";
    action.params = {ParamSetting{7, 0.25f, false}};
    action.preSignals = {PreSignal{"Panel", "Int", "1"}};
    EXPECT_FALSE(runner.ExecuteAction(&action));
    EXPECT_TRUE(mCalls.values.empty());
    EXPECT_TRUE(mReceiver.calls.empty());
    EXPECT_EQ(GuiErrors(mLog), std::vector<std::string>{"Tutorials - [ExecuteAction] Couldn't load preset missing.ovp"});
}

TEST_F(TutorialStepRunnerTest, PresetWithoutBrowserRaisesToTheCaller)
{
    TutorialStepRunner runner = MakeRunner();
    Action action;
    action.preset = "Bank/Lead.ovp";
    // No browser was added, so the missing collaborator surfaces as an exception and not as a
    // false result.
    EXPECT_THROW(runner.ExecuteAction(&action), std::runtime_error);
}

} // namespace
