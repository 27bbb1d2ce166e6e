// Linked parameters as the controller builds them from the instrument's
// actions file: a group moving together, reversed members as the complement,
// switched by a link parameter, one-way and re-applied after preset loads.
#include "ActionsTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../basictools/tests/TemporaryFolder.h"
#include "Actions/ParamLinked.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "Preset/data/PresetData.h"
#include "VST3/state/SlotData.h"

#include <gtest/gtest.h>

#include <fstream>

using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamLinked;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParamIds::AddPart;

namespace {

// Links parameters into groups through action nodes and checks which members follow a move, with
// what value and inside which edit gestures. Group writes the node that many cases share: T_A as
// master, T_B plain and T_C reversed, which holds one minus the others. Move and MoveAbc make a
// change and return the group's values after it; TakeGestures returns the begin and end calls
// recorded since it was last used. Other cases switch a group by its link parameter or load
// presets, during which only masters drive, and the last one works on part 1.
std::string Group(const std::string& attributes)
{
    return "<param_linked " + attributes +
           "><param name='T_A' master='1'/><param name='T_B'/><param name='T_C' reverse='true'/></param_linked>";
}

class ParamLinkedTest : public ControllerWithActions {
protected:
    // The group's values after name is moved to value (the members are written only when they change).
    std::vector<float> Move(const std::string& name, float value, const std::vector<std::string>& group)
    {
        Set(name, value);
        std::vector<float> values;
        for (const std::string& member : group)
            values.push_back(Value(member));
        return values;
    }
    std::vector<float> MoveAbc(const std::string& name, float value) { return Move(name, value, {"T_A", "T_B", "T_C"}); }
    std::vector<float> Abc() const { return {Value("T_A"), Value("T_B"), Value("T_C")}; }
    std::vector<std::string> TakeGestures()
    {
        std::vector<std::string> gestures;
        // The swap leaves the controller's list empty, so the next call returns just what happened
        // after this one.
        gestures.swap(mController->mGestures);
        return gestures;
    }
    // A gesture of the links (tag 2) on name, with its value at that moment.
    static std::string G(const char* kind, const std::string& name, float value)
    {
        return std::string(kind) + " 2 " + std::to_string(IdOf(name)) + " " + std::to_string(value);
    }
    // A change that reaches the group's listeners under tag (the setter keeps tags 1 and 4 from them).
    void Notify(const std::string& name, float value, int32_t tag)
    {
        // This goes straight to the listeners without the setter, so the caller looks at the other
        // members and not at the one named.
        mController->GetParamInterface(IdOf(name))->NotifyListeners(ParamValue::FromFloat(value),
                                                                    static_cast<uint32_t>(tag));
    }
    TemporaryFolder mPresets;
};

using Values = std::vector<float>;

TEST_F(ParamLinkedTest, TheGroupMovesTogetherReversedMembersAsTheComplement)
{
    Start(Group(""));
    ASSERT_EQ(mController->GetSlot(0, 0).mLinkedParams.size(), 1u);
    // A plain move passes 0.25 on as it is and 1 - 0.25 to T_C. When T_C itself moves, its
    // complement 1 - 0.125 = 0.875 goes to the plain members.
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f}));
    EXPECT_EQ(MoveAbc("T_C", 0.125f), (Values{0.875f, 0.875f, 0.125f}));
}

TEST_F(ParamLinkedTest, EachMemberIsWrittenInsideAGestureOfItsOwn)
{
    Start(Group(""));
    TakeGestures();
    // The expected numbers repeat the subtraction because the float vectors are compared exactly,
    // and a literal 0.7 may differ from 1.0f - 0.3f in the last bit.
    EXPECT_EQ(MoveAbc("T_A", 0.3f), (Values{0.3f, 0.3f, 1.0f - 0.3f}));
    // A begin shows the value before the write and an end the value after it: T_B goes from 0.0 to
    // 0.3, T_C from its starting 0.25 to 0.7. The member that was moved gets no gesture from the
    // links.
    EXPECT_EQ(TakeGestures(), (std::vector<std::string>{G("begin", "T_B", 0.0f), G("end", "T_B", 0.3f),
                                                        G("begin", "T_C", 0.25f), G("end", "T_C", 1.0f - 0.3f)}));
    EXPECT_EQ(MoveAbc("T_C", 0.2f), (Values{1.0f - 0.2f, 1.0f - 0.2f, 0.2f}));
    EXPECT_EQ(TakeGestures(), (std::vector<std::string>{G("begin", "T_A", 0.3f), G("end", "T_A", 1.0f - 0.2f),
                                                        G("begin", "T_B", 0.3f), G("end", "T_B", 1.0f - 0.2f)}));

    // Inside the user's own gesture on the master the members' gestures nest.
    mController->BeginEdit(BaseController::kFirstGuiSource, IdOf("T_A"));
    Set("T_A", 0.5f, BaseController::kFirstGuiSource);
    mController->EndEdit(BaseController::kFirstGuiSource, IdOf("T_A"));
    const std::string user = std::to_string(BaseController::kFirstGuiSource) + " " + std::to_string(IdOf("T_A"));
    // The user's begin and end enclose both member pairs. T_A starts at the 0.8 left by the move
    // of T_C above, and T_C goes from 0.2 to 1 - 0.5.
    EXPECT_EQ(TakeGestures(),
              (std::vector<std::string>{"begin " + user + " " + std::to_string(0.8f), G("begin", "T_B", 0.8f),
                                        G("end", "T_B", 0.5f), G("begin", "T_C", 0.2f), G("end", "T_C", 0.5f),
                                        "end " + user + " " + std::to_string(0.5f)}));
}

TEST_F(ParamLinkedTest, RestoredLoadedAndPropagatedChangesAreWrittenWithoutGestures)
{
    Start(Group(""));
    TakeGestures();
    // The value depends on the tag, so each round moves the members to a new place, and sixteenths
    // are exact in float along with their complements; a tag of 4 would give 0.25 and 0.75.
    for (const int32_t tag : {BaseController::kSourceStoreOnly, BaseController::kSourceLockedRestore,
                              BaseController::kSourcePropagation}) {
        const float value = static_cast<float>(tag) / 16.0f;
        Notify("T_A", value, tag);
        EXPECT_EQ((Values{Value("T_B"), Value("T_C")}), (Values{value, 1.0f - value})) << tag;
        EXPECT_TRUE(TakeGestures().empty()) << tag;
    }

    // A stored state of the group in step: the controller is busy applying it, and the first
    // member it applies moves the others.
    Ondrel::PresetData state;
    state.id.name = "State";
    state.id.instrumentId = 5;
    // T_A and T_B agree and T_C is 1 - 0.625, so the links' answers and the stored values lead to
    // the same end whichever member is applied first.
    state.parameters = {{"T_A", 0.625f}, {"T_B", 0.625f}, {"T_C", 0.375f}};
    mController->setStateFromPresetData(state, false);
    EXPECT_EQ(Abc(), (Values{0.625f, 0.625f, 0.375f}));
    EXPECT_TRUE(TakeGestures().empty());
}

TEST_F(ParamLinkedTest, WhileAPresetLoadsOnlyMastersDrive)
{
    Start(Group(""));
    TakeGestures();
    // Raising the flag by hand puts the links in their loading mode with no file involved; it has
    // to be lowered again before plain members drive.
    mController->SetPresetLoadingFlag(true);
    EXPECT_EQ(MoveAbc("T_B", 0.5f), (Values{0.0f, 0.5f, 0.25f})) << "a member of the preset";
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f})) << "the master";
    EXPECT_TRUE(TakeGestures().empty()) << "a load's writes are no edits";
    mController->SetPresetLoadingFlag(false);
    EXPECT_EQ(MoveAbc("T_B", 0.5f), (Values{0.5f, 0.5f, 0.5f}));
}

TEST_F(ParamLinkedTest, WhileAPresetLoadsTheLinkParameterOnlySwitchesTheLinks)
{
    Start("<param_linked link='T_LOCK'><param name='T_A' master='1'/><param name='T_B'/></param_linked>");
    const std::vector<std::string> group = {"T_A", "T_B"};
    Set("T_A", 0.25f);
    mController->SetPresetLoadingFlag(true);
    // The switch is remembered though the group is left out of step here, with T_B at 0.0 beside
    // T_A's 0.25. Writing the members now could overwrite values the preset is still bringing in.
    EXPECT_EQ(Move("T_LOCK", 0.5f, group), (Values{0.25f, 0.0f})) << "switched on, but the group is not written";
    EXPECT_EQ(Move("T_A", 0.5f, group), (Values{0.5f, 0.5f})) << "the master drives";
    EXPECT_EQ(Move("T_LOCK", 0.0f, group), (Values{0.5f, 0.5f}));
    EXPECT_EQ(Move("T_A", 0.75f, group), (Values{0.75f, 0.5f})) << "switched off";
    mController->SetPresetLoadingFlag(false);
    EXPECT_EQ(Move("T_LOCK", 1.0f, group), (Values{0.75f, 0.75f})) << "switched on after the load";
}

// Host-visible parameter 0 is a valid link parameter: while its change is handled, the
// action's own writes of the members do not come back in as changes to propagate.
TEST_F(ParamLinkedTest, TheLinkParameterMayBeParameterZero)
{
    Start("<param_linked link='WIDTH_OSC1'><param name='T_A' master='1'/><param name='T_B'/></param_linked>");
    ASSERT_EQ(IdOf("WIDTH_OSC1"), 0u);
    // The link is put at 0.0 first so that the later 0.5 is a crossing from off to on; T_A then
    // moves alone, leaving T_B at 0.0.
    Set("WIDTH_OSC1", 0.0f);
    Set("T_A", 0.25f);
    TakeGestures();
    EXPECT_EQ(Move("WIDTH_OSC1", 0.5f, {"T_A", "T_B"}), (Values{0.25f, 0.25f}));
    // Each member appears once, T_A included although its value stays 0.25. A write that came back
    // in as a change would add further pairs.
    EXPECT_EQ(TakeGestures(), (std::vector<std::string>{G("begin", "T_A", 0.25f), G("end", "T_A", 0.25f),
                                                        G("begin", "T_B", 0.0f), G("end", "T_B", 0.25f)}));
}

// Reversed members are refused beside a link parameter in a file; the group itself still
// sets a reversed member to the first member's value, not its complement, when switched on.
TEST_F(ParamLinkedTest, SwitchedOnEveryMemberTakesTheFirstMembersValueReversedOnesToo)
{
    Start("");
    // Built directly, because the file reader refuses this mix. Each member gives its id, whether
    // it is reversed and whether it is a master. The group is a local, so it is destroyed before
    // the fixture that holds the controller.
    ParamLinked group({{IdOf("T_A"), false, true}, {IdOf("T_B"), false, false}, {IdOf("T_C"), true, false}},
                            IdOf("T_LOCK"), false, mController);
    EXPECT_EQ(MoveAbc("T_A", 0.375f), (Values{0.375f, 0.0f, 0.25f})) << "off until the link moves";
    TakeGestures();
    EXPECT_EQ(Move("T_LOCK", 0.5f, {"T_A", "T_B", "T_C"}), (Values{0.375f, 0.375f, 0.375f}));
    EXPECT_EQ(TakeGestures(),
              (std::vector<std::string>{G("begin", "T_A", 0.375f), G("end", "T_A", 0.375f), G("begin", "T_B", 0.0f),
                                        G("end", "T_B", 0.375f), G("begin", "T_C", 0.25f),
                                        G("end", "T_C", 0.375f)}));
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f})) << "then linked as usual";
}

TEST_F(ParamLinkedTest, OneWayOnlyMastersDrive)
{
    Start(Group("unidirectional='true'"));
    // Without any preset load a plain member moves alone in a one-way group, just as it does in a
    // two-way group during a load.
    EXPECT_EQ(MoveAbc("T_B", 0.5f), (Values{0.0f, 0.5f, 0.25f}));
    EXPECT_EQ(MoveAbc("T_A", 0.25f), (Values{0.25f, 0.25f, 0.75f}));
}

TEST_F(ParamLinkedTest, TheLinkParameterSwitchesTheGroup)
{
    Start("<param_linked link='T_LOCK'><param name='T_A' master='1'/><param name='T_B'/></param_linked>");
    const std::vector<std::string> group = {"T_A", "T_B"};
    EXPECT_EQ(Move("T_A", 0.25f, group), (Values{0.25f, 0.0f})) << "off until the link moves";
    EXPECT_EQ(Move("T_LOCK", 0.5f, group), (Values{0.25f, 0.25f})) << "switched on: the first member's value";
    // A store-only change does not reach the links, which is how T_B gets out of step while the
    // group is on.
    Set("T_B", 0.5f, BaseController::kSourceStoreOnly);
    // The group acts on the link's step from zero to a positive value, not on its size. Had 0.5 to
    // 0.75 counted as switching on, T_B would be 0.25 again.
    EXPECT_EQ(Move("T_LOCK", 0.75f, group), (Values{0.25f, 0.5f})) << "between two positive values nothing";
    EXPECT_EQ(Move("T_B", 0.625f, group), (Values{0.625f, 0.625f}));
    EXPECT_EQ(Move("T_LOCK", 0.0f, group), (Values{0.625f, 0.625f}));
    EXPECT_EQ(Move("T_B", 0.125f, group), (Values{0.625f, 0.125f}));
}

// A preset file out of step, loaded asynchronously as the browser loads one (the loaded
// values reach the listeners after the first step) and synchronously (each value reaches
// them as the first step writes it: there too only the master drives).
TEST_F(ParamLinkedTest, APresetFileOutOfStepIsBroughtBackInStep)
{
    Start(Group(""));
    TakeGestures();
    const std::map<std::string, float> outOfStep = {{"T_A", 0.25f}, {"T_B", 0.875f}, {"T_C", 0.125f}};
    LoadPresetFile(WritePreset(mPresets.Path(), "Browsed", outOfStep));
    EXPECT_EQ(Abc(), (Values{0.25f, 0.25f, 0.75f}));
    // Moves the group away from the expected result, so the second load cannot pass on values left
    // by the first; the gestures of this edit are then dropped.
    MoveAbc("T_A", 0.5f);
    TakeGestures();
    const std::string path = WritePreset(mPresets.Path(), "Synchronous", outOfStep);
    Manager().LoadPresetFromInfo(Request(path, false));
    // Both conditions are needed: the path tells that this preset is the current one, and the flag
    // that its loading is over.
    ASSERT_TRUE(DispatchUntil([&] { return Manager().GetCurrentPresetPath() == path && !Manager().IsPresetLoading(); }));
    EXPECT_EQ(Abc(), (Values{0.25f, 0.25f, 0.75f}));
    EXPECT_TRUE(TakeGestures().empty()) << "a load's writes are no edits";
}

TEST_F(ParamLinkedTest, AfterAPresetLoadTheLinksAreReapplied)
{
    Start(Group(""));
    // A preset of the group out of step: A 0.3, B 0.9, C 0.1.
    mController->SetPresetLoadingFlag(true);
    Set("T_B", 0.9f, BaseController::kSourceStoreOnly);
    Set("T_C", 0.1f, BaseController::kSourceStoreOnly);
    Set("T_A", 0.3f, BaseController::kSourceStoreOnly);
    mController->SetPresetLoadingFlag(false);
    // Nothing has brought the group in step so far, since store-only changes do not reach the
    // links; this call takes T_A's 0.3 and gives T_C 1 - 0.3.
    mController->ReapplyLinkedParams(0);
    EXPECT_FLOAT_EQ(Value("T_B"), 0.3f);
    EXPECT_FLOAT_EQ(Value("T_C"), 0.7f);
}

TEST_F(ParamLinkedTest, DescriptionErrors)
{
    Start("");
    // The unknown child x is not reported here, though a row below refuses it without the
    // attribute: polyvane is looked at before the children are read.
    EXPECT_EQ(ReadAgain("<param_linked polyvane='1'><x/></param_linked>"), "");
    EXPECT_TRUE(mController->GetSlot(0, 0).mLinkedParams.empty()) << "a link of the multi-part host yields none";
    struct Case {
        std::string actions;
        std::string error;
    };
    const Case cases[] = {
        {"<param_linked link='T_DATA'><param name='T_A'/></param_linked>",
         "[ParamLinked] Link param must be a float param"},
        {"<param_linked><x/></param_linked>", "[ParamLinked] Unknown node x"},
        {"<param_linked><param name='COARSE_TUNE_OSC1'/></param_linked>",
         "ParamLinked must be used with internal parameters only"},
        {"<param_linked link='T_LOCK'><param name='T_A' reverse='1'/></param_linked>",
         "[ParamLinked] reverse and link_param does not work well together"},
        {"<param_linked/>", "[ParamLinked] Found no parameters to link "},
        {"<param_linked><param name='NONE'/></param_linked>", "[ParamLinked] param not found: NONE"},
        {"<param_linked><param/></param_linked>", "Attribute (name) required not defined"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAgain(c.actions), c.error) << c.actions;
}

// Part 1 holding the instrument too, with a host-visible parameter the processor does not
// receive and the host cannot automate (a reversed member's kind), and one it can automate.
class ParamLinkedTwoPartTest : public ParamLinkedTest {
protected:
    void StartTwoParts()
    {
        // The extra parameters have to be in the instrument's contents before Start builds the
        // controller. T_NOTSENT lacks the automatable='0' that T_REV has, which is what sets the
        // two apart.
        mContents.AddHostParams("<param name='T_NOTSENT' transmittedtoprocessor='0' defaultvalnorm='0'/>",
                                "<param name='T_REV' transmittedtoprocessor='0' automatable='0' defaultvalnorm='0'/>");
        Start("");
        ASSERT_TRUE(mController->ReloadParameters(1, BaseController::kOwnInstrumentId, 0));
    }
    // Part 1's actions file with these actions, read; the message of what it throws, or "".
    std::string ReadPartOne(const std::string& actions)
    {
        // The stream is a temporary and closes at the end of this statement, so the text is
        // written out before it is read back. Truncating drops the actions of the previous call.
        std::ofstream(mContents.Folder() + "/PartOne_actions.xml", std::ios::trunc) << ActionsFile(actions);
        try {
            Ondrel::WrapperLib::SlotData part = mController->MakeSlotData(0, 1);
            mController->CreateAndAddAllParamActions(part, mContents.Folder() + "/PartOne");
        } catch (const std::exception& error) {
            return MessageWithoutSite(error.what());
        }
        return {};
    }
    static uint32_t PartOne(const std::string& name) { return AddPart(IdOf(name), 1); }
    uint32_t ReverseMasterOf(const std::string& name) const
    {
        return mController->GetParamDescriptor(PartOne(name)).mReverseMasterId;
    }
    float PartOneValue(const std::string& name) const { return mController->GetParamNormalizedValue(PartOne(name)); }
};

TEST_F(ParamLinkedTwoPartTest, AReversedMemberOfPartOneNamesItsMasterToTheProcessorHost)
{
    StartTwoParts();
    struct Case {
        std::string params;
        std::string error;
    };
    // The third row fails by order: the reversed member comes before the master, while the
    // accepted group further down lists T_A before T_REV.
    const Case cases[] = {
        {"<param name='T_A' master='1'/><param name='COARSE_TUNE_OSC1' reverse='1'/>",
         "Reversed ParamLinked must be used with vst non transmitted to processor only"},
        {"<param name='T_A' master='1'/><param name='T_NOTSENT' reverse='1'/>",
         "Reversed ParamLinked must be used with vst non automatable only"},
        {"<param name='T_REV' reverse='1'/><param name='T_A' master='1'/>",
         "Reversed ParamLinked must be associated with a master parameter"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadPartOne("<param_linked>" + c.params + "</param_linked>"), c.error) << c.params;
    EXPECT_EQ(ReadPartOne("<param_linked link='T_LOCK'><param name='T_A' master='1'/><param name='T_REV' "
                          "reverse='1'/></param_linked>"),
              "[ParamLinked] reverse and link_param does not work well together");
    EXPECT_EQ(ReverseMasterOf("T_REV"), ParameterDescriptor::kNoReverseMaster) << "a refused group names none";

    // T_B stands first and is no master, so the id found in T_REV's descriptor was picked by the
    // master attribute and not by position.
    ASSERT_EQ(ReadPartOne("<param_linked><param name='T_B'/><param name='T_A' master='1'/><param name='T_REV' "
                          "reverse='1'/></param_linked>"),
              "");
    ASSERT_EQ(mController->GetSlot(0, 1).mLinkedParams.size(), 1u);
    // Kept within the instrument: the part is the member's own.
    EXPECT_EQ(ReverseMasterOf("T_REV"), IdOf("T_A"));
    EXPECT_EQ(ReverseMasterOf("T_B"), ParameterDescriptor::kNoReverseMaster);
    ParamValue moved = ParamValue::FromFloat(0.25f);
    mController->SetParamValue(BaseController::kSourceController, PartOne("T_A"), moved);
    EXPECT_EQ((Values{PartOneValue("T_B"), PartOneValue("T_REV")}), (Values{0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(Value("T_B"), 0.0f) << "part 0 is another part";
}

} // namespace
