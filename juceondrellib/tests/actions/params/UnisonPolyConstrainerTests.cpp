// The unison and polyphony constraint built from inline GUI XML by the
// builder's actions node: the polyphony choices unison leaves, the lowered
// polyphony and the user's choice given back, preset loads and the lists.
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "SignalTestOwner.h"
#include "UIBuilderTestSupport.h"
#include "actions/params/UnisonPolyConstrainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::UnisonPolyConstrainer;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
using OrvexTest::MutableXml;

// A preset manager whose loading flag the test sets.
class LoadingPresetManager : public Ondrel::IPresetManager {
public:
    LoadingPresetManager() : IPresetManager(std::make_unique<Ondrel::PresetLoader>()) {}
    bool IsPresetLoading() override { return loading; }
    bool loading = false;
};

// These ids are positions in the parameter table filled by the fixture's constructor, and both
// have to be changed together.
constexpr ParamId kMode = 0;
constexpr ParamId kUnison = 1;
constexpr ParamId kPoly = 2;
constexpr ParamId kUnisonOn = 3;
constexpr ParamId kBigUnison = 4; // unison voices 16 and 64

// A controller that counts one item more than it names.
class MiscountingController : public FakeController {
public:
    using FakeController::FakeController;
    // The surplus item makes the count disagree with the list of names, a state that the ordinary
    // fake controller does not produce by itself.
    int GetItemCount() const override { return FakeController::GetItemCount() + 1; }
};

// The table's last parameter ("Miscounted") gets a miscounting controller.
class MiscountingBuilder : public OrvexTest::FakeBuilder {
public:
    using FakeBuilder::FakeBuilder;
    IParameterController* CreateParameterController(int id, SmartComponent* owner, IViewControlled* binding) override
    {
        // Both the position and the name are checked, so a test that wants this controller must
        // add "Miscounted" after all its other parameters.
        if (id == static_cast<int>(mParameters.size()) - 1 && mParameters.back().name == "Miscounted")
            return new MiscountingController(mParameters.back(), id);
        return FakeBuilder::CreateParameterController(id, owner, binding);
    }
};

class UnisonPolyConstrainerTest : public ::testing::Test {
protected:
    UnisonPolyConstrainerTest() : mBuilder(&mPresets)
    {
        // Odd holds an item that is no number and Zero a voice count of 0. Both exist to be
        // refused as the unison parameter.
        mBuilder.mParameters = {FakeParameter{"Mode"}, FakeParameter{"Unison", {"1", "2", "4", "8"}},
                                FakeParameter{"Poly", {"1", "2", "3", "4", "5", "6", "7", "8", "16", "32"}},
                                FakeParameter{"UnisonOn"}, FakeParameter{"Big", {"16", "64"}},
                                FakeParameter{"Odd", {"two", "4"}}, FakeParameter{"Zero", {"0", "2"}}};
    }
    // The action tells its four parameters apart by position: mode, unison voices, polyphony,
    // unison switch. A test may replace the second one.
    static std::string Node(const std::string& attributes, const std::string& unison = "Unison",
                            const std::string& title = "upc")
    {
        return "<actions><unisonpolyconstrainer title='" + title + "' " + attributes +
               "><multiple_params param='Mode'/><multiple_params param='" + unison +
               "'/><multiple_params param='Poly'/><multiple_params param='UnisonOn'/>"
               "</unisonpolyconstrainer></actions>";
    }
    // Builds the action, connects its DisableItem signal to the recording receiver and makes it
    // the one that Index and Value talk to. The builder and the receiver live on between calls, so
    // a second build in the same test needs a title of its own for the lookup to find the new
    // action.
    UnisonPolyConstrainer& Build(const std::string& attributes = "", const std::string& unison = "Unison",
                                 const std::string& title = "upc")
    {
        mXml.emplace(Node(attributes, unison, title));
        mBuilder.BuildActionsNode(mXml->Root());
        auto* action = dynamic_cast<UnisonPolyConstrainer*>(mBuilder.Shared().mActions.find(title)->second);
        EXPECT_TRUE(SignalConnector(*action, mReceiver).Connect("DisableItem", "T2"));
        mAction = action;
        return *action;
    }
    std::string BuildError(const std::string& xml)
    {
        mXml.emplace(xml);
        return CExceptionMessage([&] { mBuilder.BuildActionsNode(mXml->Root()); });
    }
    // The host moves a parameter (an item index or a value); the binding tells the action.
    void Index(ParamId id, int index)
    {
        // The controller has to change first, because the action takes the new state from it when
        // it is told to update.
        Controller(id).SetIndexFromHost(index);
        mAction->UpdateViewFromModel(id);
    }
    void Value(ParamId id, float value)
    {
        Controller(id).SetValueFromHost(value);
        mAction->UpdateViewFromModel(id);
    }
    FakeController& Controller(ParamId id) { return dynamic_cast<FakeController&>(mAction->GetParameterController(id)); }
    // The disabled items of the last constraint step, "" when there was none.
    std::string TakeDisabled()
    {
        std::string disabled;
        const std::vector<std::string> calls = mReceiver.Calls();
        for (size_t i = mSeen; i < calls.size(); ++i)
            if (calls[i].back() == ')' && calls[i][calls[i].size() - 2] == '1')
                disabled += calls[i].substr(3, calls[i].find(',') - 3) + " ";
        const bool any = calls.size() > mSeen;
        mSeen = calls.size();
        return any ? (disabled.empty() ? "none" : disabled) : "";
    }
    // A write that notifies gets a "!" at its end. W never adds one, so comparing with W also
    // proves that the write was silent. Taking the writes clears the record.
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> writes;
        for (const auto& write : mBuilder.Calls().values)
            writes.push_back(std::to_string(write.id) + "=" + std::to_string(write.value) + (write.notify ? "!" : ""));
        mBuilder.Calls().values.clear();
        return writes;
    }

    // Declared before the builder, which receives its address on construction, so that it is
    // created first and destroyed last.
    LoadingPresetManager mPresets;
    MiscountingBuilder mBuilder;
    std::optional<MutableXml> mXml;
    SignalTesting::Owner mReceiver;
    // The last action built; the fixture does not own it.
    UnisonPolyConstrainer* mAction = nullptr;
    // How many of the receiver's calls TakeDisabled has already consumed, across builds as well.
    size_t mSeen = 0;
};

std::string W(ParamId id, float value)
{
    return std::to_string(id) + "=" + std::to_string(value);
}

TEST_F(UnisonPolyConstrainerTest, UnisonDisablesWhatItsVoicesLeaveAndGivesTheChoiceBack)
{
    Build();
    Index(kPoly, 8); // 16 voices, not in poly mode: nothing runs
    EXPECT_EQ(TakeDisabled(), "");
    Index(kUnison, 2); // 4 voices per note: 32 / 4 = 8
    EXPECT_EQ(TakeDisabled(), "8 9 ");
    // Eight voices is entry 7 of ten, and a position is written as index / (count - 1), here 7 /
    // 9.
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(kPoly, 7.0f / 9.0f)}) << "written without notifying";
    // Two numbers are kept: the polyphony in force and the one the user chose. The lowered value
    // must not overwrite the choice, or there would be no 16 to give back.
    EXPECT_EQ(mAction->GetCurrentPolyVoices(), 8);
    EXPECT_EQ(mAction->GetSelectedPolyVoices(), 16);
    Value(kUnisonOn, 0.0f); // unison off: 16 comes back
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(kPoly, 8.0f / 9.0f)});
    EXPECT_EQ(TakeDisabled(), "none");
}

TEST_F(UnisonPolyConstrainerTest, OneUnisonVoiceOrTheSwitchOffLimitsNothing)
{
    Build();
    Value(kMode, 1.0f);
    Index(kPoly, 9);
    EXPECT_EQ(TakeDisabled(), "none") << "poly mode runs the step: maxPoly 32, i = 9";
    // One voice per note leaves 32 / 1 = 32, the largest entry, so nothing is disabled and the
    // chosen 32 voices need no write.
    Index(kUnison, 0);
    EXPECT_EQ(TakeDisabled(), "none");
    Value(kUnisonOn, 0.5f);
    EXPECT_EQ(TakeDisabled(), "none");
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_EQ(mAction->GetCurrentPolyVoices(), 32);
}

TEST_F(UnisonPolyConstrainerTest, PolyVoicesLists)
{
    // The result is sorted, and blanks before a number are skipped. An entry without leading
    // digits counts as 0, and 12a keeps its digits as 12.
    EXPECT_EQ(UnisonPolyConstrainer::ReadPolyVoices(" 8,2,4"), (std::vector<int32_t>{2, 4, 8}));
    EXPECT_EQ(UnisonPolyConstrainer::ReadPolyVoices("3,x,12a"), (std::vector<int32_t>{0, 3, 12}));
    // A list longer than the parameter's ten items is accepted; a shorter one is refused, since
    // some items would have no voice count.
    EXPECT_EQ(Build("poly-voices='1, 2,3,4,5,6,7,8,16,32,64'").GetPolyVoicesList().size(), 11u);
    EXPECT_EQ(BuildError(Node("poly-voices='4,8'", "Unison", "short")),
              "[UnisonPolyConstrainer] the polyphony parameter has more items than poly-voices.");
}

TEST_F(UnisonPolyConstrainerTest, AOneEntryListOnlyEverWritesZero)
{
    // Changed before the build, because the list must have at least as many entries as the
    // parameter has items.
    mBuilder.mParameters[kPoly].items = {"8"};
    Build("poly-voices='8'");
    Value(kMode, 1.0f);
    Index(kPoly, 0);
    // With a single entry, index / (count - 1) would be 0 / 0. The comparison with 0.0f also fails
    // on a NaN. Two unison voices leave 8 / 2 = 4, less than the only entry, and still that entry
    // must stay enabled.
    for (const int unison : {1, 2, 3, 0}) {
        Index(kUnison, unison);
        for (const auto& write : mBuilder.Calls().values)
            EXPECT_EQ(write.value, 0.0f);
    }
    EXPECT_EQ(TakeDisabled(), "none");
}

TEST_F(UnisonPolyConstrainerTest, InvertedPolyModeAndUnisonOffBeforeAnyPolyChoice)
{
    Build("invert-poly-mode='true'");
    // The inverted switch counts 0.5 as mono and 0.25 as poly, so the boundary value itself
    // belongs to the upper side.
    Value(kMode, 0.5f); // inverted: 0.5 is mono, the step does not run
    Index(kPoly, 9);
    EXPECT_EQ(TakeDisabled(), "");
    Value(kMode, 0.25f); // poly
    Index(kPoly, 9);
    EXPECT_EQ(TakeDisabled(), "none");

    Build("", "Unison", "fresh");
    Value(kUnisonOn, 1.0f);
    // The limit applies here, but no polyphony has been reported to this new action. Switching
    // unison off must not write a made-up choice into the parameter.
    Index(kUnison, 2);
    Value(kUnisonOn, 0.0f);
    EXPECT_TRUE(TakeWrites().empty()) << "no polyphony was ever reported: nothing to give back";
}

TEST_F(UnisonPolyConstrainerTest, DuringAPresetLoadOnlyTheRecordsFollow)
{
    Build();
    Index(kPoly, 9);
    mPresets.loading = true;
    // The four voices are recorded during the load although no step runs. Only so can the change
    // after the load arrive at 32 / 4 = 8 without the unison parameter being reported again.
    Index(kUnison, 2);
    Value(kUnisonOn, 0.0f);
    Value(kUnisonOn, 1.0f);
    EXPECT_EQ(TakeDisabled(), "");
    EXPECT_TRUE(TakeWrites().empty());
    mPresets.loading = false;
    Value(kUnisonOn, 1.0f); // the next change after the load brings the GUI in line
    EXPECT_EQ(TakeDisabled(), "8 9 ");
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(kPoly, 7.0f / 9.0f)});
}

TEST_F(UnisonPolyConstrainerTest, MoreUnisonVoicesThanTheLargestPolyphonyLeaveTheSmallest)
{
    // The voice counts come from poly-voices, not from the item names: index 9 means 1024 here,
    // though the item is called 32.
    Build("poly-voices='2,4,8,16,32,64,128,256,512,1024'", "Big");
    Index(kPoly, 9);
    Index(kBigUnison, 1); // 64 per note: 1024 / 64 = 16
    EXPECT_EQ(TakeDisabled(), "4 5 6 7 8 9 ");
    // Drops the write of the first action, so that the last check sees the second one's alone.
    TakeWrites();
    Build("poly-voices='1,2,4,8,16,24,32,40,48,56'", "Big", "small");
    Index(kPoly, 9);
    Index(kBigUnison, 1); // 56 / 64 = 0, below every entry: the first one is what remains
    EXPECT_EQ(TakeDisabled(), "1 2 3 4 5 6 7 8 9 ");
    EXPECT_EQ(TakeWrites(), std::vector<std::string>{W(kPoly, 0.0f)});
}

TEST_F(UnisonPolyConstrainerTest, ListsThatDoNotFitAreRefused)
{
    mBuilder.mParameters.push_back(FakeParameter{"Level"});
    EXPECT_EQ(BuildError(Node("", "Level")), "[UnisonPolyConstrainer] Unison voices parameter must be discrete.");
    EXPECT_EQ(BuildError(Node("", "Odd")), "[UnisonPolyConstrainer] Error converting unison voices parameter list to "
                                           "number, ensure strings can be cast to integers.");
    // The largest polyphony is divided by the unison voices, so a count of 0 has to be refused
    // while the action is built.
    EXPECT_EQ(BuildError(Node("", "Zero")), "[UnisonPolyConstrainer] unison voice counts must be at least 1.");
    // Added after Level to be the last parameter of the table. It names two items but reports
    // three.
    mBuilder.mParameters.push_back(FakeParameter{"Miscounted", {"1", "2"}});
    EXPECT_EQ(BuildError(Node("", "Miscounted")), "[UnisonPolyConstrainer] Unison voices list must have as many "
                                                  "elements as unison voices parameters discrete values.");
    EXPECT_EQ(BuildError("<actions><unisonpolyconstrainer title='upc'><multiple_params param='Mode'/>"
                         "</unisonpolyconstrainer></actions>"),
              "[UnisonPolyConstrainer] needs 4 parameters.");
}

} // namespace
