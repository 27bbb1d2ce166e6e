// The modulation manager built from GUI XML over shared parameters: three
// sources (title buttons and amount knobs) and two destinations (modulation
// knobs with select buttons), amounts from parameter 1000. Timers are driven
// by calling timerCallback, menus through the menu runner's test shower.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "actions/ParamStateTestSupport.h"

#include "actions/params/ModulationManager.h"
#include "actions/params/ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/features/WithModulationDisplay.h"

#include "Utils/PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace juce {
// JUCE's own message pump step: how the loop runs for a while when modal loops are off.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ButtonControlled;
using Ondrel::JuceOndrelLib::ModulationManager;
using Ondrel::JuceOndrelLib::ModulationManagerDest;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::WithModulationDisplay;

// These ids follow from the order of the Add calls in the fixture's constructor: six amounts from
// 1000, the two selectors, six activation flags, six sidechain sources and six sidechain amounts.
// Adding or moving a parameter there shifts the constants here.
constexpr int kAmount = 1000;
constexpr int kSrc = 1006;
constexpr int kDest = 1007;
constexpr int kActivated = 1008;
constexpr int kSidechain = 1014;
constexpr int kSidechainAmount = 1020;
// The same ARGB values as the colour attributes passed by the tests that compare colours.
constexpr uint32_t kAssigned = 0xff00ff00u;
constexpr uint32_t kDefault = 0xff808080u;

std::string Box(int x, int y)
{
    return " x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' w='40' h='20'";
}

// Titles t0..t2 and amount knobs a0..a2 of the sources, knobs k0, k1 with selects s0, s1 of the destinations.
std::string Components()
{
    // All titles share the SRC parameter and all selects share DST; what tells them apart is the
    // on-value the manager gives each. Both knobs start with AMT0 as their amount, and the manager
    // points them elsewhere as the selection changes.
    std::string text;
    for (int s = 0; s < 3; ++s)
        text += "<buttoncontrolled title='t" + std::to_string(s) + "'" + Box(0, 30 * s) + " param='SRC'/>" +
                "<slider view='softknob' title='a" + std::to_string(s) + "'" + Box(50, 30 * s) + " param='AMT" +
                std::to_string(s) + "'/>";
    for (int d = 0; d < 2; ++d)
        text += "<slider view='softknob' type='modulation' title='k" + std::to_string(d) + "'" + Box(100, 30 * d) +
                " param='MAIN" + std::to_string(d) + "'><multiple_params param='MAIN" + std::to_string(d) +
                "' title='main'/><multiple_params param='AMT0' title='mod-amount'/></slider>" +
                "<buttoncontrolled title='s" + std::to_string(d) + "'" + Box(150, 30 * d) + " param='DST'/>";
    // A label that controls no parameter: it can belong to a <misc> group but is refused as a
    // destination title.
    text += "<label title='misc1'" + Box(200, 0) + "/>";
    return text;
}

std::string Roles(bool sidechain = false)
{
    // Each "first-" role names the first parameter of a block with consecutive ids. The manager
    // works out the others, so 3 sources and 2 destinations need 6 parameters in a row.
    std::string roles = "<multiple_params param='AMT0' title='first-amount'/>"
                        "<multiple_params param='SRC' title='current-mod-src'/>"
                        "<multiple_params param='DST' title='current-mod-dest'/>"
                        "<multiple_params param='ACT0' title='first-activated'/>";
    if (sidechain)
        roles += "<multiple_params param='SC0' title='first-sidechain'/>"
                 "<multiple_params param='SCA0' title='first-sidechain-amount'/>";
    return roles;
}

const std::string kSources = "<src title='t0' amount='a0'/><src title='t1' amount='a1'/><src title='t2' amount='a2'/>";
const std::string kDests = "<dest title='k0' select='s0'/><dest title='k1' select='s1'/>";

class ModulationManagerTest : public ::testing::Test {
protected:
    ModulationManagerTest()
    {
        // Fillers whose one purpose is to push the first amount to id 1000.
        for (int k = 0; k < kAmount; ++k)
            mBench.Add("F" + std::to_string(k));
        // The default 0.5 is the neutral amount of the knobs, so at the start no source modulates
        // anything.
        for (int k = 0; k < 6; ++k)
            mBench.Add("AMT" + std::to_string(k), {}, 0.5f);
        // Each selector has one value more than there are sources or destinations, value 0 being
        // no selection. The manager checks these counts when it is declared.
        mBench.Add("SRC", {"none", "Osc", "Env", "Lfo"});
        mBench.Add("DST", {"none", "Cut", "Res"});
        for (int k = 0; k < 6; ++k)
            mBench.Add("ACT" + std::to_string(k), {}, 1.0f);
        for (int k = 0; k < 6; ++k)
            mBench.Add("SC" + std::to_string(k), {"none", "Osc", "Env", "Lfo"});
        for (int k = 0; k < 6; ++k)
            mBench.Add("SCA" + std::to_string(k));
        mBench.Add("MAIN0");
        mBench.Add("MAIN1");
        // Has five values, one too few for five sources plus none; a declaration error case relies
        // on that.
        mSrc5 = mBench.Add("SRC5", {"none", "a", "b", "c", "d"});
        mBench.Add("ONOFF", {"off", "on"});
        mBench.Add("FEEDBACK", {"Off", "Not Assigned Off", "Note Assigned On", "On"});
        // Starts the parameters from their defaults. The activation flags are therefore on and
        // both selectors stand on none.
        for (int k = 0; k < static_cast<int>(mBench.mStore.params.size()); ++k)
            mBench.Param(k).p.value = mBench.Param(k).p.defaultValue;
    }
    // Rebuilds components and actions, but the parameters belong to the fixture's one bench:
    // values written before a second Build in the same test stay.
    ModulationManager& Build(const std::string& attributes, const std::string& children = Roles() + kSources + kDests)
    {
        if (!mBench.BuildWith(Components(), "<modulationmanager title='mm' " + attributes + ">" + children +
                                                "</modulationmanager>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Action<ModulationManager>("mm");
    }
    std::string BuildError(const std::string& attributes, const std::string& children,
                           const std::string& components = Components())
    {
        if (mBench.BuildWith(components, "<modulationmanager title='mm' " + attributes + ">" + children +
                                             "</modulationmanager>"))
            return "built";
        return mBench.Error();
    }
    template <class T>
    T& Get(const std::string& name)
    {
        return mBench.Get<T>(name);
    }
    WithModulationDisplay& Knob(int d) { return dynamic_cast<WithModulationDisplay&>(mBench.Get<DUI::SmartComponent>("k" + std::to_string(d))); }
    ButtonControlled& Title(int s) { return Get<ButtonControlled>("t" + std::to_string(s)); }
    // The parameter entry k0/k1 shows as its amount.
    DUI::ParamId KnobAmount(int d)
    {
        // The knob stores the place of its amount inside its own parameter list. It takes the
        // second call to turn that place into a parameter id, which is what changes when the
        // manager repoints the knob.
        auto& view = dynamic_cast<DUI::IViewControlled&>(Knob(d));
        return view.GetParamIdFromIdx(Knob(d).GetModAmountParamIndex());
    }
    DUI::ParamId AmountKnobParam(int s)
    {
        return dynamic_cast<DUI::IViewControlled&>(mBench.Get<DUI::SmartComponent>("a" + std::to_string(s)))
            .GetParamIdFromIdx(0);
    }
    void Write(int id, float value) { mBench.mStore.WriteFromOutside(id, value); }
    float Value(int id) const { return mBench.mStore.Value(id); }
    // Source s sits at (s + 1) / 3 because value 0 means none: source 0 is 1/3 and source 2 is 1.
    void SelectSrc(int s) { Write(kSrc, static_cast<float>(s + 1) / 3.0f); }
    // The same with three values: destination 1 is 1, and -1 gives 0, which clears the selection.
    void SelectDest(int d) { Write(kDest, static_cast<float>(d + 1) / 2.0f); }
    // Looks a slot up by name and calls it. Sig must be the exact signature the slot was
    // registered with, as another one gives a null pointer here; a failed ASSERT leaves only this
    // helper.
    template <typename Sig, typename... Args>
    static void Call(DUI::Slots& owner, const std::string& slot, Args... arguments)
    {
        DUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSlot(slot, info)) << slot;
        const auto* call = info.value.Get<std::function<Sig>>();
        ASSERT_NE(call, nullptr) << slot;
        (*call)(arguments...);
    }
    uint32_t Colour(int s) { return Title(s).GetInactiveBackgroundColour().getARGB(); }

    ParamStateBench mBench;
    // Declared after mBench and so destroyed before it, while the watched actions still exist.
    SignalJournal mJournal;
    int mSrc5 = -1;
};

TEST_F(ModulationManagerTest, SourceAndDestinationModesClearEachOther)
{
    ModulationManager& mm = Build("");
    // The matrix is laid out by destination and then source: 1000 + 1 * 3 + 2 = 1005.
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 2, 1), 1005);
    // The signal counts from one: source 2 is sent as 3, and 0 means no source.
    mJournal.Watch<int>(mm, "FocusedSrc");
    SelectDest(1);
    EXPECT_EQ(mm.GetCurrentDest(), 1u);
    SelectSrc(2);
    EXPECT_EQ(mm.GetCurrentSrc(), 2u);
    EXPECT_FLOAT_EQ(Value(kDest), 0.0f) << "selecting a source leaves destination mode";
    EXPECT_EQ(mm.GetCurrentDest(), ModulationManager::kNone);
    // Both knobs now edit source 2, each in its own row: 1000 + 2 for destination 0 and 1000 + 3 +
    // 2 for destination 1.
    EXPECT_EQ(KnobAmount(0), 1002u);
    EXPECT_EQ(KnobAmount(1), 1005u);
    EXPECT_TRUE(Knob(0).IsModulationActive());
    SelectDest(0);
    EXPECT_FLOAT_EQ(Value(kSrc), 0.0f) << "and the reverse";
    EXPECT_EQ(mm.GetCurrentSrc(), ModulationManager::kNone);
    EXPECT_FALSE(Knob(0).IsModulationActive());
    EXPECT_FALSE(Knob(1).IsModulationActive());
    // Choosing destination 1 at the start sent nothing, as no source was focused then. The 0
    // belongs to the later change from source 2 to destination 0.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(3)", "FocusedSrc(0)"}));
    // Destination mode: every amount knob edits its source on destination 0.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(AmountKnobParam(s), static_cast<DUI::ParamId>(kAmount + s));
    // In destination mode amount knob s edits 1000 + 3 * d + s, so moving to destination 1 shifts
    // each of the three ids by 3.
    SelectDest(1);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(AmountKnobParam(s), static_cast<DUI::ParamId>(kAmount + 3 + s));
    // Title buttons select their source.
    EXPECT_FLOAT_EQ(Title(0).mStateOnValue, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Title(2).mStateOnValue, 1.0f);
}

TEST_F(ModulationManagerTest, NeutralAmountsOfTheDestinationWidgets)
{
    // Turns a selector's normalised value and its number of values into an index without the
    // "none" entry: 1/3 of 3 steps is value 1, which is index 0. Values above 1 end at the last
    // index; NaN or a selector without values gives kNone.
    EXPECT_EQ(ModulationManager::SelectorIndex(0.0f, 4), ModulationManager::kNone);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f / 3.0f, 4), 0u);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f, 4), 2u);
    EXPECT_EQ(ModulationManager::SelectorIndex(5.0f, 4), 2u);
    EXPECT_EQ(ModulationManager::SelectorIndex(std::nanf(""), 4), ModulationManager::kNone);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f, 0), ModulationManager::kNone);
    Build("");
    // An amount counts as modulation when it differs from this value, which the destination widget
    // supplies. For these knobs it is 0.5.
    EXPECT_FLOAT_EQ(dynamic_cast<ModulationManagerDest&>(Knob(0)).GetNeutralAmount(), 0.5f);
}

TEST_F(ModulationManagerTest, TitlesTakeTheAssignedColourOnTheSelectedDestination)
{
    ModulationManager& mm = Build("src-color-assigned='0xff00ff00' src-color-default='0xff808080' "
                                  "signal-assigned-to-dst='1'");
    mJournal.Watch<int, int>(mm, "SrcAssignedToCurrentDst");
    mJournal.Watch<int>(mm, "AtLeastOneSrcAssignedToCurrentDst");
    // Id 1004. Its 0.7 differs from the neutral 0.5; the other two amounts of destination 1 stay
    // neutral.
    Write(kAmount + 3 + 1, 0.7f); // source 1 on destination 1
    SelectDest(1);
    EXPECT_EQ(Colour(0), kDefault);
    EXPECT_EQ(Colour(1), kAssigned);
    EXPECT_EQ(Colour(2), kDefault);
    // The summary comes first, then one signal per source in order, with the arguments (assigned,
    // source).
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"AtLeastOneSrcAssignedToCurrentDst(1)",
                                                         "SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(1,1)",
                                                         "SrcAssignedToCurrentDst(0,2)"}));
    // Edits through the amount knobs (their value signal reaches "SrcAmountChanged"): only that
    // source's signal, no full update.
    const auto edit = [&](int id, float value) {
        // The store is written before the slot is called, so both hold the same value by the time
        // the manager reacts.
        Write(id, value);
        Call<void(int, float)>(mm, "SrcAmountChanged", id, value);
    };
    edit(kAmount + 3 + 2, 0.6f);
    EXPECT_EQ(Colour(2), kAssigned);
    // Exactly 0.5 is neutral, so the source is no longer assigned. Source 2 still is: at least one
    // assignment remains throughout, and no summary signal is expected.
    edit(kAmount + 3 + 1, 0.5f);
    EXPECT_EQ(Colour(1), kDefault);
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"SrcAssignedToCurrentDst(1,2)", "SrcAssignedToCurrentDst(0,1)"}));
    Call<void(int, float)>(mm, "SrcAmountChanged", 1006, 0.9f);
    EXPECT_TRUE(mJournal.Take().empty()) << "1006 is past the amounts";
    // Without a destination no source counts as assigned: each one reports 0 and takes the default
    // colour. The summary signal is not expected in this case.
    SelectDest(-1);
    EXPECT_EQ(Colour(2), kDefault);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(0,1)",
                                                         "SrcAssignedToCurrentDst(0,2)"}));
}

TEST_F(ModulationManagerTest, ASidechainMarksTheSourceItNames)
{
    ModulationManager& mm = Build("signal-assigned-to-dst='1'", Roles(true) + kSources + kDests);
    SelectDest(0);
    mJournal.Watch<int, int>(mm, "SrcAssignedToCurrentDst");
    mJournal.Watch<int>(mm, "AtLeastOneSrcAssignedToCurrentDst");
    // Value 1.0 of a four-value parameter is its last entry, which is source 2 once "none" is
    // taken off.
    Write(kSidechain + 0, 1.0f);        // source 0's sidechain on destination 0 is source 2
    Write(kSidechainAmount + 0, 0.4f);  // with an amount
    Call<void(int, float)>(mm, "SrcSCAmountChanged", kSidechainAmount, 0.4f);
    // Source 0 owns the sidechain, but its own amount is neutral, so it reports 0. The mark goes
    // to source 2, the one used as the sidechain.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"AtLeastOneSrcAssignedToCurrentDst(1)",
                                                         "SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(0,1)",
                                                         "SrcAssignedToCurrentDst(1,2)"}));
}

TEST_F(ModulationManagerTest, LockedSourcesStayEditableWhereTheyModulate)
{
    ModulationManager& mm = Build("");
    // Just row 0 is touched: the amount of source 1 on destination 1, id 1004, stays neutral. The
    // lock tells the two knobs apart by that.
    Write(kAmount + 1, 0.8f); // source 1 modulates destination 0
    SelectSrc(1);
    // The arguments are the source, counted from zero, and the lock state. A locked source can be
    // edited where it already modulates but can't be given new destinations, so knob 1 is switched
    // off.
    Call<void(int, int)>(mm, "LockSrc", 1, 1);
    EXPECT_TRUE(Knob(0).IsModulationActive());
    EXPECT_FALSE(Knob(1).IsModulationActive());
    Call<void(int, int)>(mm, "LockSrc", 1, 0);
    EXPECT_TRUE(Knob(1).IsModulationActive());

    LogLines log({"param"});
    // Sources run from 0 to 2. The slot rejects 3 and logs an error, the first of the three
    // counted below.
    Call<void(int, int)>(mm, "LockSrc", 3, 1);
    EXPECT_TRUE(Knob(1).IsModulationActive()) << "an unknown source changes nothing";
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 3, 0), -1);
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 0, 2), -1);
    // A first id of -1 stands for a block that isn't declared. It returns -1 before the indexes
    // are checked, so even 9 and 9 log nothing.
    EXPECT_EQ(mm.GetMatrixParamId(-1, 9, 9), -1);
    std::vector<std::string> errors;
    for (const LogLines::Line& line : log.Lines())
        if (line.category == "param" && line.level == "error")
            errors.push_back(line.message);
    // One error each from the lock call, the bad source index and the bad destination index, in
    // this order; the asserted size also keeps errors[1] and errors[2] valid.
    ASSERT_EQ(errors.size(), 3u) << log.Dump();
    EXPECT_NE(errors[1].find("ModulationManager: out of range src index."), std::string::npos);
    EXPECT_NE(errors[2].find("ModulationManager: out of range dest index."), std::string::npos);
}

TEST_F(ModulationManagerTest, HoverPreviewsOnlyTheLastSourceAndTheAmountKnob)
{
    ModulationManager& mm = Build("hover-on-src='1'");
    mJournal.Watch<int>(mm, "FocusedSrc");
    const juce::MouseEvent e = MouseAt(Title(0));
    // Entering a title only records it and waits for the timer. Three entries before one callback
    // therefore preview the last source, and the first two never show.
    for (int s = 0; s < 3; ++s)
        mm.onSmartComponentMouseEnter(&Title(s), e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(3)"});
    EXPECT_EQ(KnobAmount(0), 1002u);
    // Leaving is delayed in the same way: the preview ends when the timer is called, not at the
    // exit itself.
    mm.onSmartComponentMouseExit(&Title(2), e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(0)", "FocusedSrc(0)"}))
        << "the fall-back, then the selection's own refresh";
    EXPECT_FALSE(Knob(0).IsModulationActive()) << "back to no selection";

    // With a destination selected, a destination title is no preview; an amount knob is, on that destination only.
    Write(kSrc, 1.0f / 3.0f);
    // Selecting the destination ends source mode, but the knobs keep pointing at the amounts of
    // source 0, as the next assertion confirms.
    SelectDest(1);
    // The starting point for the check that hovering leaves destination 0 alone.
    ASSERT_EQ(KnobAmount(0), 1000u);
    // Discards the signals of the two selections, so that the journal then holds just the hover's.
    mJournal.Take();
    mm.onSmartComponentMouseEnter(&mBench.Get<DUI::SmartComponent>("k0"), e);
    EXPECT_EQ(mm.GetHoveredDest(), ModulationManager::kNone);
    auto& amount = mBench.Get<DUI::SmartComponent>("a2");
    // Hovering an amount knob has its own timer. The knob belongs to source 2, so the knob of the
    // selected destination turns to 1000 + 3 + 2 and the other keeps 1000.
    mm.onSmartComponentMouseEnter(&amount, e);
    mm.timerCallback(ModulationManager::kAmountHoverTimer);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(3)"});
    EXPECT_EQ(KnobAmount(1), 1005u);
    EXPECT_EQ(KnobAmount(0), 1000u) << "destination 0 untouched";

    // The external preview slot, and values it ignores.
    Call<void(int)>(mm, "SetCurrentSrcHovered", 7);
    Call<void(int)>(mm, "SetCurrentSrcHovered", 0);
    mm.onSmartComponentMouseExit(&amount, e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    // After the slot calls and the exit, one signal is expected in total, however many requests
    // were made before the timer.
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(1)"});
}

TEST_F(ModulationManagerTest, TheRealTimersFireOnceAfterABurst)
{
    // Checks with running timers what the other hover tests do by calling timerCallback
    // themselves.
    ModulationManager& mm = Build("hover-on-src='1'");
    mJournal.Watch<int>(mm, "FocusedSrc");
    const juce::MouseEvent e = MouseAt(Title(0));
    mm.onSmartComponentMouseEnter(&Title(0), e);
    mm.onSmartComponentMouseEnter(&Title(1), e);
    // A limit that keeps a broken timer from hanging the test; normally the loop ends as soon as
    // the timer stops.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // JUCE delivers timer callbacks through the message queue, so waiting alone would never fire
    // one: the messages have to be dispatched here. The short sleep avoids spinning while the
    // queue is empty.
    while (mm.isTimerRunning(ModulationManager::kSrcFocusTimer) && std::chrono::steady_clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Entering title 1 restarted the wait begun by title 0, so one signal goes out, for source 1.
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(2)"});
}

} // namespace

// ---- declaration -----------------------------------------------------------------------------

class ModulationManagerDeclaration : public ModulationManagerTest {
protected:
    // As BuildError, with predefined styles in front of the components.
    std::string BuildWithStyles(const std::string& styles, const std::string& attributes, const std::string& children)
    {
        // BuildUI is called directly here, so whatever an earlier build left has to go first: the
        // titles used below are the same each time.
        mBench.Root().RemoveAllSmartChildren();
        mBench.Shared().mComponents.clear();
        mBench.Shared().mActions.clear();
        // The styles stand in front of the components and actions because a manager refers to them
        // by name.
        const std::string path = mBench.Resources().Write(
            "gui.xml", GuiFile("<predefined-styles>" + styles + "</predefined-styles><components x='0' y='0'>" +
                               kMessagePopupXml + Components() + "</components><actions><modulationmanager title='mm' " +
                               attributes + ">" + children + "</modulationmanager></actions>"));
        return mBench.BuildUI(path, "", "", false, nullptr) ? "built" : mBench.Error();
    }
};

TEST_F(ModulationManagerDeclaration, ErrorsNameTheManagerAndTheComponent)
{
    const std::string roles = Roles();
    struct Case {
        std::string attributes;
        std::string children;
        std::string error; // the start of the message
    };
    // Bare <src/> and <dest/> nodes are fillers that bring the counts to what the selectors
    // expect, so the count check doesn't hide the error that is meant. Two cases are about the
    // counts themselves: five sources need 6 values where SRC5 has 5, and one destination needs 2
    // where DST has 3.
    const std::vector<Case> cases = {
        {"", roles + kSources + "<dest title='k0' select='s0'/><dest title='k1' select='k0'/>",
         "mm: Component k0 already used in another select or in a title"},
        {"", roles + kSources + "<dest title='k0' select='s0'/><dest title='s0'/>",
         "mm: title Component s0 already used in another select or in another title"},
        {"", roles + kSources + "<dest title='k0' group='1,2,3,4'/><dest title='k1'/>",
         "mm: dests are currently limited to 3 groups maximum."},
        {"", roles + kSources + "<dest title='k0;t0'/><dest title='k1'/>",
         "mm: Component t0 doesn't have a parameter for modulation amount."},
        {"", roles + kSources + "<dest title='misc1'/><dest title='k1'/>",
         "mm: Component misc1 doesn't control a parameter."},
        {"", roles + kSources + "<dest title='a0'/><dest title='k1'/>",
         "mm: Component a0 doesn't have a parameter for modulation amount."},
        {"", "<multiple_params param='AMT0' title='first-amount'/><multiple_params param='SRC5' "
             "title='current-mod-src'/><src/><src/><src/><src/><src/>" + kDests,
         "mm: modulationmanager has 5 sources, but the param for current mod source has 5 discrete values. It "
         "should have 6 values. (counting the value 0 for no src)"},
        {"", roles + kSources + "<dest title='k0'/>",
         "mm: modulationmanager has 1 destinations, but the param for current mod dest has 3 discrete values. It "
         "should have 2 values. (counting the value 0 for no dest)"},
        {"src-color-default='transparentwhite'", roles + kSources + kDests,
         "Cannot use transparentwhite colour for attribute src-color-default on component modulationmanager as it "
         "is the default value"},
        {"", "<multiple_params param='AMT0' title='first-amount'/>" + kSources + kDests,
         "mm: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {"", roles + "<src title='s0'/><src/><src/>" + kDests,
         "mm: src 0: component s0 should be a buttoncontrolled connected to the current-mod-src param."},
        {"", roles + "<src title='a0'/><src/><src/>" + kDests, "[mm] Mandatory component a0 has wrong type. Must be a ButtonControlled."},
        {"", roles + "<src amount='s9'/><src/><src/>" + kDests, "Mandatory component s9 not found."},
        {"", roles + kSources + "<dest title='k0' select='t0'/><dest title='k1'/>",
         "mm: dest 0: 'select' component t0 should be a buttoncontrolled connected to the current-mod-dest param."},
        {"", "<multiple_params param='SRC' title='current-mod-src'/><multiple_params param='DST' "
             "title='current-mod-dest'/>" + kSources + kDests,
         "mm: Missing required parameter ."},
        {"", roles + kSources + "<dest title='k0' only-one-src='1'><dest title='k1'/></dest><dest/>",
         "[ModulationManager]mm: <dest/> nodes should either have attibutes or child nodes, but not both."},
        {"", roles + kSources + kDests + "<slot title='X' transfer-to-group='1' slot='Y' type='double'/>",
         "mm: slot \"type\" must be \"string\", \"int\" or \"void\"."},
        {"", roles + kSources + kDests + "<signal title='X' from-group='1' signal='Y' type='float' combine='Or'/>",
         "mm: signal \"type\" only supports \"int\"."},
        {"", roles + kSources + kDests + "<signal title='X' from-group='1' signal='Y' type='int' combine='Xor'/>",
         "mm: signal \"combine\" method must be \"Or\" or \"And\"."},
        {"", roles + kSources + kDests + "<misc title='misc1'/>", "misc: Attribute (group) required not defined"},
    };
    for (const Case& c : cases) {
        // Builds everything again for each case, so that one refused declaration leaves nothing
        // for the next.
        const std::string error = BuildError(c.attributes, c.children);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.children << "\n" << error;
    }
}

TEST_F(ModulationManagerDeclaration, TitlesGroupsAndTheStyleSecondSource)
{
    // "A;B,C" is A and "B,C": no component has that name.
    EXPECT_NE(BuildError("", Roles() + kSources + "<dest title='k0;k1,s0'/><dest/>").find("Mandatory component k1,s0"),
              std::string::npos);
    // A semicolon separates several titles of one destination: k0 and k1 both become titles of
    // destination 0, and the bare node supplies destination 1, so that the count fits DST.
    ModulationManager& mm = Build("", Roles() + kSources + "<dest title='k0;k1' group='4'/><dest/>");
    ASSERT_EQ(mm.destTitles.size(), 2u);
    // There is room for three groups, and places not used hold 0.
    EXPECT_EQ(mm.destTitles.front().groups, (std::array<int32_t, 3>{4, 0, 0}));
    EXPECT_EQ(mm.destTitles.back().dest, 0u);

    const std::string style = "<predefined-style title='mmstyle'><dest title='k1'/></predefined-style>";
    // Destinations are numbered in the order they are declared, so the manager's node and its
    // style may not both list them.
    EXPECT_NE(BuildWithStyles(style, "predefined-style='mmstyle'", Roles() + kSources + "<dest title='k0'/>")
                  .find("mm: can't have dest nodes in the predefined-style if there are dests in the "
                        "modulationmanager node. (the order would be ambiguous)"),
              std::string::npos);
    // The two places can still share the work: here the sources come from the node and the
    // destinations from the style alone.
    EXPECT_EQ(BuildWithStyles("<predefined-style title='mmstyle2'><dest title='k0'/><dest title='k1'/>"
                              "</predefined-style>",
                              "predefined-style='mmstyle2'", Roles() + kSources),
              "built");
    // Fetched after the rebuild, since BuildWithStyles deleted the manager built earlier in this
    // test.
    ModulationManager& styled = mBench.Action<ModulationManager>("mm");
    EXPECT_EQ(styled.nbSrc, 3u);
    EXPECT_EQ(styled.nbDest, 2u);
}

TEST_F(ModulationManagerDeclaration, TitleButtonsGetTheOnValuesOfTheirSources)
{
    // On-values are (index + 1) / (values - 1): thirds for the sources, and for the second
    // destination (1 + 1) / 2 = 1. A button pressed in this way writes the value that selects its
    // own entry.
    Build("");
    EXPECT_FLOAT_EQ(Title(0).mStateOnValue, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Title(1).mStateOnValue, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Title(2).mStateOnValue, 1.0f);
    EXPECT_FLOAT_EQ(Get<ButtonControlled>("s1").mStateOnValue, 1.0f);
}

// ---- transfers -------------------------------------------------------------------------------

TEST_F(ModulationManagerTest, SlotsReachEveryMemberOfTheGroups)
{
    ModulationManager& mm =
        Build("", Roles() + "<src title='t0' group='1'/><src title='t1' group='2'/><src title='t2' group='1'/>"
                            "<dest title='k0' group='2,5'/><dest title='k1' group='1'/><misc title='misc1' group='1'/>"
                            "<slot title='ShowGroup' transfer-to-group='1' slot='OpenOrClose' type='int'/>"
                            "<slot title='HideFive' transfer-to-group='4+1' slot='CloseComponentVoid' type='void'/>"
                            "<slot title='TextGroup' transfer-to-group='2' slot='SetText' type='string'/>");
    // One dispatcher is made per <slot> node, in declaration order, so index 0 is ShowGroup and
    // index 1 is HideFive.
    ASSERT_EQ(mm.GetDispatchers().size(), 3u);
    std::vector<std::string> targets;
    for (const auto& transfer : mm.GetDispatchers()[0].GetTransfers())
        targets.push_back(transfer.title);
    // Members are collected from the sources first, then the destinations, then the misc
    // components, whatever order their titles have.
    EXPECT_EQ(targets, (std::vector<std::string>{"t0", "t2", "k1", "misc1"}));
    targets.clear();
    // The group is given as a sum: '4+1' means group 5, and not a list of the groups 4 and 1. The
    // members of group 1 are therefore absent.
    for (const auto& transfer : mm.GetDispatchers()[1].GetTransfers())
        targets.push_back(transfer.title);
    EXPECT_EQ(targets, std::vector<std::string>{"k0"}) << "a destination of groups 2 and 5";
    auto& misc = mBench.Get<DUI::SmartComponent>("misc1");
    // Hidden beforehand, so that the visibility checked afterwards can only come from the
    // transferred call.
    misc.setVisible(false);
    Call<void(int)>(mm, "ShowGroup", 1);
    EXPECT_TRUE(misc.isVisible());
    EXPECT_TRUE(Title(0).isVisible());
    auto& k0 = mBench.Get<DUI::SmartComponent>("k0");
    Call<void()>(mm, "HideFive");
    EXPECT_FALSE(k0.isVisible());
}

TEST_F(ModulationManagerTest, AnAndSignalCombinesItsMembers)
{
    // The three title buttons form group 3, and the combined signal is 1 only while each of them
    // reports a value other than 0.
    ModulationManager& mm =
        Build("", Roles() + "<src title='t0' group='3'/><src title='t1' group='3'/><src title='t2' group='3'/>" + kDests +
                      "<signal title='AllOn' from-group='3' signal='ToggleStatus' type='int' combine='And'/>");
    mJournal.Watch<int>(mm, "AllOn");
    Call<void(int)>(mm, "AllOn", 7);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"AllOn(7)"}) << "the slot of the same name emits";
    const auto& dispatcher = mm.GetDispatchers().back();
    // GetDispatchers hands out const objects, while Call needs a mutable owner, hence the cast.
    // The dispatcher has one slot per member, numbered from And_0.
    auto input = [&](int k, int value) { Call<void(int)>(const_cast<DUI::SignalDispatcher&>(dispatcher), "And_" + std::to_string(k), value); };
    // The result 0 went out once at the GUI's load (the members announced their states);
    // equal results are not sent again.
    EXPECT_EQ(dispatcher.GetLogicInputs().back(), 0);
    // The inputs start at 0. The result turns 1 when the third becomes nonzero and 0 again when
    // the first is cleared. The values 2 and 3 count as true like 1, so they change nothing.
    input(0, 1);
    input(1, 1);
    input(1, 2);
    input(2, 1);
    input(2, 3);
    input(0, 0);
    input(1, 0);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"AllOn(1)", "AllOn(0)"}));
    // The members' own signals are wired to the inputs.
    Title(0).SetToggleState(true);
    // The input was last cleared by hand, so the 1 proves that the button's own toggle signal
    // arrived.
    EXPECT_EQ(dispatcher.GetLogicInputs()[0], 1);
}

// ---- interaction -----------------------------------------------------------------------------

TEST_F(ModulationManagerTest, AnOnlyOneSrcTitleKeepsTheSelectedSource)
{
    ModulationManager& mm = Build("", Roles() + kSources + "<dest title='k0' only-one-src='1'/><dest title='k1'/>");
    // All three sources modulate destination 0, so a reset of any of them would be visible.
    for (int s = 0; s < 3; ++s)
        Write(kAmount + s, 0.9f);
    auto& k0 = mBench.Get<DUI::SmartComponent>("k0");
    // Without a selected source there is none to keep, so the click must leave the amounts alone
    // instead of resetting all three.
    mm.onSmartComponentClicked(&k0, MouseAt(k0));
    EXPECT_FLOAT_EQ(Value(kAmount + 0), 0.9f) << "no source selected";
    SelectSrc(1);
    // Source 1 keeps its 0.9 and the other two go back to the knob's neutral 0.5.
    mm.onSmartComponentClicked(&k0, MouseAt(k0));
    EXPECT_EQ((std::vector<float>{Value(kAmount), Value(kAmount + 1), Value(kAmount + 2)}),
              (std::vector<float>{0.5f, 0.9f, 0.5f}));
}

// Replaces the showing of the menu: the lines are recorded, no window opens, and the callback is
// kept in mChoose, so a test can answer the menu later, even after the manager is gone.
class ModulationManagerMenu : public ModulationManagerTest {
protected:
    // The menu the right click shows: its lines ("-" a separator, "~" a disabled item), and its callback.
    std::vector<std::string> RightClick(ModulationManager& mm, const std::string& select, bool popup = true)
    {
        // Reset on each click, so a click that opens nothing returns an empty list and not the
        // lines of the previous menu.
        mShown = false;
        PopupMenuRunner::ScopedShower shower(
            [this](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, PopupMenuRunner::Callback done) {
                mShown = true;
                mLines.clear();
                // Walks the top level of the menu without entering submenus. Item ids are part of
                // the text because they are what the callback is answered with.
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
                    const juce::PopupMenu::Item& item = it.getItem();
                    if (item.isSeparator)
                        mLines.push_back("-");
                    else
                        mLines.push_back(std::string(item.isEnabled ? "" : "~") + item.text.toStdString() + "#" +
                                         std::to_string(item.itemID));
                }
                // Kept past the lifetime of the shower. RightClick returns before anything is
                // chosen, as with a menu that is still open.
                mChoose = std::move(done);
            });
        auto& component = mBench.Get<DUI::SmartComponent>(select);
        const auto mods = popup ? juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)
                                : juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        mm.onSmartComponentClicked(&component, MouseAt(component, mods));
        return mShown ? mLines : std::vector<std::string>{};
    }
    bool mShown = false;
    std::vector<std::string> mLines;
    PopupMenuRunner::Callback mChoose;
};

TEST_F(ModulationManagerMenu, OffersTheAssignedSourcesOfTheDestination)
{
    ModulationManager& mm = Build("allow-rm-popup='1'", Roles(true) + kSources + kDests);
    // With nothing assigned the menu still opens, with a single disabled line.
    EXPECT_EQ(RightClick(mm, "s0"), std::vector<std::string>{"~No modulation assigned#1"});
    Write(kAmount + 1, 0.8f);
    // Ids count up from 1 over the lines that can be chosen, and the header has 0. So the id of
    // "Mute All" depends on how many sources are assigned, and with one source there is no "Remove
    // All".
    EXPECT_EQ(RightClick(mm, "s0"),
              (std::vector<std::string>{"Modulators#0", "Remove Env#1", "-", "Mute All#2", "Unmute All#3"}));
    // Answers "Mute All", which clears the activation flag of source 1 and leaves its amount.
    mChoose(2);
    EXPECT_FLOAT_EQ(Value(kActivated + 1), 0.0f);
    EXPECT_TRUE(RightClick(mm, "s0", false).empty()) << "a left click opens nothing";

    Write(kAmount + 2, 0.3f);
    // A sidechain source and its amount for source 2, so that the removal below has more than the
    // main amount to clear.
    Write(kSidechain + 2, 1.0f);
    Write(kSidechainAmount + 2, 0.7f);
    // Two removal lines now take the ids 1 and 2, which moves the mute pair to 3 and 4 and adds
    // "Remove All" as 5.
    EXPECT_EQ(RightClick(mm, "s0").back(), "Remove All#5");
    // Removing resets the whole entry of a source: its amount to neutral, no sidechain, and the
    // activation flag back on, which also undoes the earlier muting of source 1.
    mChoose(5);
    for (int s : {1, 2}) {
        EXPECT_FLOAT_EQ(Value(kAmount + s), 0.5f) << s;
        EXPECT_FLOAT_EQ(Value(kActivated + s), 1.0f) << s;
        EXPECT_FLOAT_EQ(Value(kSidechain + s), 0.0f) << s;
        EXPECT_FLOAT_EQ(Value(kSidechainAmount + s), 0.5f) << s;
    }
    // A result after the manager went does nothing.
    Write(kAmount + 1, 0.8f);
    RightClick(mm, "s0");
    // Deletes the manager while its menu is still unanswered. The callback has to notice this, and
    // the amount must remain at 0.8.
    mBench.BuildWith("", "");
    mChoose(1);
    EXPECT_FLOAT_EQ(Value(kAmount + 1), 0.8f);
}

TEST_F(ModulationManagerMenu, WithoutAllowRmPopupNothingOpens)
{
    // The popup needs its attribute: even with a modulation to remove, the right click is ignored
    // without it.
    ModulationManager& mm = Build("");
    Write(kAmount + 1, 0.8f);
    EXPECT_TRUE(RightClick(mm, "s0").empty());
}

TEST_F(ModulationManagerTest, ADeletedDestinationTitleIsNeverTouched)
{
    ModulationManager& mm = Build("hover-on-src='1'");
    auto& k1 = mBench.Get<DUI::SmartComponent>("k1");
    // Leaves a hover on k1 waiting for its timer, so the deletion arrives while the manager still
    // remembers the component.
    mm.onSmartComponentMouseEnter(&k1, MouseAt(k1));
    // The notification is sent by hand. The manager has to drop k1 from the list of titles, from
    // the table by destination and from the waiting hover.
    mm.onSmartComponentDeleted(&k1);
    EXPECT_EQ(mm.destTitles.size(), 1u);
    EXPECT_EQ(mm.destTable[1], nullptr);
    // The timer fires for a hover whose component is gone, and the source selection that follows
    // then goes through the destinations with an empty place in the table.
    mm.timerCallback(ModulationManager::kDestHoverTimer);
    SelectSrc(0);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    // The destination that is left still works: source 0 on destination 0 is id 1000.
    EXPECT_EQ(KnobAmount(0), 1000u);
}

TEST_F(ModulationManagerTest, TheTitlesShowTheTwoColoursWhenDrawn)
{
    Build("src-color-assigned='0xff00ff00' src-color-default='0xff808080'");
    Write(kAmount + 3 + 1, 0.7f);
    SelectDest(1);
    auto& root = mBench.Root();
    // Large enough for the components placed by Components(), whose right edge is at 240.
    root.setSize(260, 100);
    // The union of the first and last title also covers the middle one, because the three stand in
    // one column. Coordinates are those of the root, which the snapshot uses.
    const juce::Rectangle<int> area = root.getLocalArea(&Title(0), Title(0).getLocalBounds())
                                          .getUnion(root.getLocalArea(&Title(2), Title(2).getLocalBounds()));
    ASSERT_FALSE(area.isEmpty());
    constexpr float kScale = 4.0f; // large enough to look at
    const juce::Image image = root.createComponentSnapshot(area, true, kScale);
    // The time in milliseconds keeps the names of successive runs apart.
    const juce::File png = juce::File::getSpecialLocation(juce::File::tempDirectory)
                               .getChildFile("orvex-modulation-titles-" + juce::String(juce::Time::currentTimeMillis()) + ".png");
    {
        // The stream lives in its own block so that the file is closed before it is copied and
        // deleted.
        juce::FileOutputStream out(png);
        ASSERT_TRUE(out.openedOk());
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    // When the variable is set, the picture is kept at the path it holds; the temporary file is
    // removed in either case.
    if (const char* keep = std::getenv("ORVEX_KEEP_PNG"))
        png.copyFileTo(juce::File(keep));
    png.deleteFile();
    const uint32_t expected[] = {kDefault, kAssigned, kDefault};
    for (int s = 0; s < 3; ++s) {
        // Moves the centre of a title into the snapshot: root coordinates, less the corner of the
        // area, times the scale. Title 2 has its centre at (20, 70) within the area, which is
        // pixel (80, 280).
        const juce::Point<int> centre =
            (root.getLocalPoint(&Title(s), Title(s).getLocalBounds().getCentre()) - area.getPosition()) *
            static_cast<int>(kScale);
        EXPECT_EQ(image.getPixelAt(centre.x, centre.y).getARGB(), expected[s]) << s;
    }
}

TEST_F(ModulationManagerMenu, AModulableButtonDestinationIsNeutralAtZero)
{
    // The button takes its three parameters by position: the main value, the on/off switch and the
    // feedback.
    const std::string components =
        Components() + "<modbutton title='mb'" + Box(0, 100) +
        "><multiple_params param='MAIN1'/><multiple_params param='ONOFF'/><multiple_params param='FEEDBACK'/></modbutton>";
    // Calls BuildWith directly because the Build helper has a fixed set of components without this
    // button.
    ASSERT_TRUE(mBench.BuildWith(components, "<modulationmanager title='mm' allow-rm-popup='1'>" + Roles() + kSources +
                                                 "<dest title='k0' select='s0'/><dest title='mb' select='s1'/>"
                                                 "</modulationmanager>"))
        << mBench.Error();
    ModulationManager& mm = mBench.Action<ModulationManager>("mm");
    // Neutral amounts belong to the destination, so the same 0.5 that means nothing on a knob is a
    // modulation here.
    EXPECT_FLOAT_EQ(mm.destTable[1]->modDest->GetNeutralAmount(), 0.0f);
    // Every amount at 0.5 modulates the button; 0 is none.
    Write(kAmount + 3 + 1, 0.0f);
    EXPECT_EQ(RightClick(mm, "s1"), (std::vector<std::string>{"Modulators#0", "Remove Osc#1", "Remove Lfo#2", "-",
                                                               "Mute All#3", "Unmute All#4", "Remove All#5"}));
    // Id 1 is the removal of Osc, source 0. Its amount, id 1003, must go to 0: resetting it to 0.5
    // would leave the button modulated.
    mChoose(1);
    EXPECT_FLOAT_EQ(Value(kAmount + 3), 0.0f) << "removed to the button's neutral amount";
}
