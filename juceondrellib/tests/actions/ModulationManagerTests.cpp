// The modulation manager built from GUI XML over shared parameters: three
// sources (title buttons and amount knobs) and two destinations (modulation
// knobs with select buttons), amounts from parameter 1000. Timers are driven
// by calling timerCallback, menus through the menu runner's test shower.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "ParamStateTestSupport.h"

#include "actions/ModulationManager.h"
#include "actions/ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"
#include "widgets/sliders/WithModulationDisplay.h"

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

// Drives a modulation manager by writing parameters, calling slots and firing timers, then checks
// which amount each knob edits, which colour the titles take and which signals go out. The
// fixture's bench holds the parameter store and the built widgets, and its journal holds the
// signals seen since the last Take. These constants are positions in the order in which the
// fixture's constructor adds parameters, so both must change together. A manager has to be built
// before its signals can be watched, and what happened before Watch is not in the journal.
constexpr int kAmount = 1000;
// Three sources by two destinations take six amounts, 1000 to 1005, so the source selector comes
// next at 1006.
constexpr int kSrc = 1006;
constexpr int kDest = 1007;
constexpr int kActivated = 1008;
// The six activation parameters take 1008 to 1013; the six sidechain selectors follow, and then
// their amounts from 1020.
constexpr int kSidechain = 1014;
constexpr int kSidechainAmount = 1020;
// Must match the colour texts given to Build in the title colour test.
constexpr uint32_t kAssigned = 0xff00ff00u;
constexpr uint32_t kDefault = 0xff808080u;

std::string Box(int x, int y)
{
    return " x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' w='40' h='20'";
}

// Titles t0..t2 and amount knobs a0..a2 of the sources, knobs k0, k1 with selects s0, s1 of the destinations.
std::string Components()
{
    // All titles share the parameter SRC and all selects share DST; what sets them apart is the
    // value each one stands for. Both modulation knobs start with AMT0 as their mod-amount, and
    // the manager moves that entry to the amount of the current source and destination.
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
    text += "<label title='misc1'" + Box(200, 0) + "/>";
    return text;
}

std::string Roles(bool sidechain = false)
{
    // Names just the first parameter of each block; the others are reached by offset, so a block
    // must be contiguous in the store.
    std::string roles = "<multiple_params param='AMT0' title='first-amount'/>"
                        "<multiple_params param='SRC' title='current-mod-src'/>"
                        "<multiple_params param='DST' title='current-mod-dest'/>"
                        "<multiple_params param='ACT0' title='first-activated'/>";
    if (sidechain)
        roles += "<multiple_params param='SC0' title='first-sidechain'/>"
                 "<multiple_params param='SCA0' title='first-sidechain-amount'/>";
    return roles;
}

// The order of the src and dest elements gives their indices: t2 is source 2 and k1 is destination
// 1.
const std::string kSources = "<src title='t0' amount='a0'/><src title='t1' amount='a1'/><src title='t2' amount='a2'/>";
const std::string kDests = "<dest title='k0' select='s0'/><dest title='k1' select='s1'/>";

class ModulationManagerTest : public ::testing::Test {
protected:
    ModulationManagerTest()
    {
        // A thousand fillers push AMT0 to id 1000. Adding or dropping one would shift every
        // constant above.
        for (int k = 0; k < kAmount; ++k)
            mBench.Add("F" + std::to_string(k));
        // Amounts default to 0.5, the neutral value, so no source counts as assigned until a test
        // writes something else.
        for (int k = 0; k < 6; ++k)
            mBench.Add("AMT" + std::to_string(k), {}, 0.5f);
        // The leading "none" shifts the selection by one: the four labels lie at 0, 1/3, 2/3 and
        // 1, and source s at (s + 1) / 3.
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
        for (int k = 0; k < static_cast<int>(mBench.mStore.params.size()); ++k)
            mBench.Param(k).p.value = mBench.Param(k).p.defaultValue;
    }
    // Throws when the build fails, which ends the test with the bench's error text instead of
    // going on without a manager.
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
        // The index of the mod-amount entry comes from the knob itself, and the id is then read
        // through its view interface, so this sees the manager's latest redirection.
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
    // SelectSrc(1) writes 2/3. An index of -1 writes 0, which is "none"; the tests use that to
    // clear a destination.
    void SelectSrc(int s) { Write(kSrc, static_cast<float>(s + 1) / 3.0f); }
    void SelectDest(int d) { Write(kDest, static_cast<float>(d + 1) / 2.0f); }
    template <typename Sig, typename... Args>
    static void Call(DUI::Slots& owner, const std::string& slot, Args... arguments)
    {
        // The assertions below return from this helper alone; the calling test carries on after a
        // failed one.
        DUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSlot(slot, info)) << slot;
        const auto* call = info.value.Get<std::function<Sig>>();
        ASSERT_NE(call, nullptr) << slot;
        (*call)(arguments...);
    }
    uint32_t Colour(int s) { return Title(s).GetInactiveBackgroundColour().getARGB(); }

    // Members are destroyed in reverse order, so the journal goes before the bench that owns the
    // watched manager.
    ParamStateBench mBench;
    SignalJournal mJournal;
};

TEST_F(ModulationManagerTest, SourceAndDestinationModesClearEachOther)
{
    ModulationManager& mm = Build("");
    // Source varies fastest: 1000 + 2 + 1 * 3 = 1005.
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 2, 1), 1005);
    mJournal.Watch<int>(mm, "FocusedSrc");
    SelectDest(1);
    EXPECT_EQ(mm.GetCurrentDest(), 1u);
    SelectSrc(2);
    EXPECT_EQ(mm.GetCurrentSrc(), 2u);
    EXPECT_FLOAT_EQ(Value(kDest), 0.0f) << "selecting a source leaves destination mode";
    EXPECT_EQ(mm.GetCurrentDest(), ModulationManager::kNone);
    // With source 2 selected, each destination knob edits that source's own amount: 1002 on
    // destination 0, 1005 on destination 1.
    EXPECT_EQ(KnobAmount(0), 1002u);
    EXPECT_EQ(KnobAmount(1), 1005u);
    EXPECT_TRUE(Knob(0).IsModulationActive());
    SelectDest(0);
    EXPECT_FLOAT_EQ(Value(kSrc), 0.0f) << "and the reverse";
    EXPECT_EQ(mm.GetCurrentSrc(), ModulationManager::kNone);
    EXPECT_FALSE(Knob(0).IsModulationActive());
    EXPECT_FALSE(Knob(1).IsModulationActive());
    // FocusedSrc carries the source index plus one, with 0 for none. Three selections gave two
    // signals: the first SelectDest sent nothing, as no source was selected then.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(3)", "FocusedSrc(0)"}));
    // Destination mode: every amount knob edits its source on destination 0.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(AmountKnobParam(s), static_cast<DUI::ParamId>(kAmount + s));
    // Moving to destination 1 shifts the amount knobs by one row of three, from 1000..1002 to
    // 1003..1005.
    SelectDest(1);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(AmountKnobParam(s), static_cast<DUI::ParamId>(kAmount + 3 + s));
    // Title buttons select their source.
    EXPECT_FLOAT_EQ(Title(0).mStateOnValue, 1.0f / 3.0f);
    // The title's on value equals what SelectSrc writes for the same index, so pressing t2 selects
    // source 2.
    EXPECT_FLOAT_EQ(Title(2).mStateOnValue, 1.0f);
}

TEST_F(ModulationManagerTest, NeutralAmountsOfTheDestinationWidgets)
{
    // With four entries, 0 is "none" and 1/3 is index 0. Values past the end are held to the last
    // index, so 5.0 gives 2, while NaN or a count of 0 gives kNone.
    EXPECT_EQ(ModulationManager::SelectorIndex(0.0f, 4), ModulationManager::kNone);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f / 3.0f, 4), 0u);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f, 4), 2u);
    EXPECT_EQ(ModulationManager::SelectorIndex(5.0f, 4), 2u);
    EXPECT_EQ(ModulationManager::SelectorIndex(std::nanf(""), 4), ModulationManager::kNone);
    EXPECT_EQ(ModulationManager::SelectorIndex(1.0f, 0), ModulationManager::kNone);
    Build("");
    EXPECT_FLOAT_EQ(dynamic_cast<ModulationManagerDest&>(Knob(0)).GetNeutralAmount(), 0.5f);
}

TEST_F(ModulationManagerTest, TitlesTakeTheAssignedColourOnTheSelectedDestination)
{
    ModulationManager& mm = Build("src-color-assigned='0xff00ff00' src-color-default='0xff808080' "
                                  "signal-assigned-to-dst='1'");
    mJournal.Watch<int, int>(mm, "SrcAssignedToCurrentDst");
    mJournal.Watch<int>(mm, "AtLeastOneSrcAssignedToCurrentDst");
    // Written before the destination is selected, so the update made by the selection already
    // finds source 1 away from neutral.
    Write(kAmount + 3 + 1, 0.7f); // source 1 on destination 1
    SelectDest(1);
    EXPECT_EQ(Colour(0), kDefault);
    EXPECT_EQ(Colour(1), kAssigned);
    EXPECT_EQ(Colour(2), kDefault);
    // The summary signal comes first, then one signal per source with the assigned flag before the
    // source index.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"AtLeastOneSrcAssignedToCurrentDst(1)",
                                                         "SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(1,1)",
                                                         "SrcAssignedToCurrentDst(0,2)"}));
    // Edits through the amount knobs (their value signal reaches "SrcAmountChanged"): only that
    // source's signal, no full update.
    const auto edit = [&](int id, float value) {
        Write(id, value);
        Call<void(int, float)>(mm, "SrcAmountChanged", id, value);
    };
    // 1005 is source 2 on destination 1; going from 0.5 to 0.6 assigns it, and the next edit puts
    // source 1 back to neutral and frees it.
    edit(kAmount + 3 + 2, 0.6f);
    EXPECT_EQ(Colour(2), kAssigned);
    edit(kAmount + 3 + 1, 0.5f);
    EXPECT_EQ(Colour(1), kDefault);
    EXPECT_EQ(mJournal.Take(),
              (std::vector<std::string>{"SrcAssignedToCurrentDst(1,2)", "SrcAssignedToCurrentDst(0,1)"}));
    Call<void(int, float)>(mm, "SrcAmountChanged", 1006, 0.9f);
    EXPECT_TRUE(mJournal.Take().empty()) << "1006 is past the amounts";
    // Leaving destination mode clears every title and reports 0 for each source, but sends no
    // summary signal.
    SelectDest(-1);
    EXPECT_EQ(Colour(2), kDefault);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(0,1)",
                                                         "SrcAssignedToCurrentDst(0,2)"}));
}

TEST_F(ModulationManagerTest, ASidechainMarksTheSourceItNames)
{
    ModulationManager& mm = Build("signal-assigned-to-dst='1'", Roles(true) + kSources + kDests);
    // Selected before the journal starts watching, so the signals of this selection do not mix
    // with those of the sidechain.
    SelectDest(0);
    mJournal.Watch<int, int>(mm, "SrcAssignedToCurrentDst");
    mJournal.Watch<int>(mm, "AtLeastOneSrcAssignedToCurrentDst");
    // 1.0 is the last of the four labels, which is source 2.
    Write(kSidechain + 0, 1.0f);        // source 0's sidechain on destination 0 is source 2
    Write(kSidechainAmount + 0, 0.4f);  // with an amount
    Call<void(int, float)>(mm, "SrcSCAmountChanged", kSidechainAmount, 0.4f);
    // Source 0 keeps its neutral amount and so stays unassigned; the flag goes to source 2, which
    // its sidechain names.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"AtLeastOneSrcAssignedToCurrentDst(1)",
                                                         "SrcAssignedToCurrentDst(0,0)", "SrcAssignedToCurrentDst(0,1)",
                                                         "SrcAssignedToCurrentDst(1,2)"}));
}

TEST_F(ModulationManagerTest, LockedSourcesStayEditableWhereTheyModulate)
{
    ModulationManager& mm = Build("");
    // Id 1001 leaves neutral, while source 1's amount on destination 1, id 1004, stays at 0.5.
    // That difference decides which knob stays active under the lock.
    Write(kAmount + 1, 0.8f); // source 1 modulates destination 0
    SelectSrc(1);
    // The slot takes the zero-based source and then the lock state; 0 in the second place unlocks
    // it again.
    Call<void(int, int)>(mm, "LockSrc", 1, 1);
    EXPECT_TRUE(Knob(0).IsModulationActive());
    EXPECT_FALSE(Knob(1).IsModulationActive());
    Call<void(int, int)>(mm, "LockSrc", 1, 0);
    EXPECT_TRUE(Knob(1).IsModulationActive());

    LogLines log({"param"});
    // Sources run from 0 to 2, so 3 is the first index out of range.
    Call<void(int, int)>(mm, "LockSrc", 3, 1);
    EXPECT_TRUE(Knob(1).IsModulationActive()) << "an unknown source changes nothing";
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 3, 0), -1);
    EXPECT_EQ(mm.GetMatrixParamId(kAmount, 0, 2), -1);
    // A negative first parameter returns -1 without logging, even with bad indices. The log
    // therefore holds three errors: one from LockSrc and one from each of the two lookups before
    // this.
    EXPECT_EQ(mm.GetMatrixParamId(-1, 9, 9), -1);
    std::vector<std::string> errors;
    for (const LogLines::Line& line : log.Lines())
        if (line.category == "param" && line.level == "error")
            errors.push_back(line.message);
    // An assertion, because the next two lines index into the list.
    ASSERT_EQ(errors.size(), 3u) << log.Dump();
    EXPECT_NE(errors[1].find("ModulationManager: out of range src index."), std::string::npos);
    EXPECT_NE(errors[2].find("ModulationManager: out of range dest index."), std::string::npos);
}

TEST_F(ModulationManagerTest, HoverPreviewsOnlyTheLastSourceAndTheAmountKnob)
{
    ModulationManager& mm = Build("hover-on-src='1'");
    mJournal.Watch<int>(mm, "FocusedSrc");
    const juce::MouseEvent e = MouseAt(Title(0));
    // Three enters with no timer step between them leave just the last source pending, so a single
    // FocusedSrc(3) follows.
    for (int s = 0; s < 3; ++s)
        mm.onSmartComponentMouseEnter(&Title(s), e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(3)"});
    EXPECT_EQ(KnobAmount(0), 1002u);
    mm.onSmartComponentMouseExit(&Title(2), e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"FocusedSrc(0)", "FocusedSrc(0)"}))
        << "the fall-back, then the selection's own refresh";
    EXPECT_FALSE(Knob(0).IsModulationActive()) << "back to no selection";

    // With a destination selected, a destination title is no preview; an amount knob is, on that destination only.
    Write(kSrc, 1.0f / 3.0f);
    // Selecting the destination clears the source written just before, but knob k0 keeps that
    // source's amount, 1000, as the baseline for the checks below.
    SelectDest(1);
    ASSERT_EQ(KnobAmount(0), 1000u);
    mJournal.Take();
    mm.onSmartComponentMouseEnter(&mBench.Get<DUI::SmartComponent>("k0"), e);
    EXPECT_EQ(mm.GetHoveredDest(), ModulationManager::kNone);
    auto& amount = mBench.Get<DUI::SmartComponent>("a2");
    mm.onSmartComponentMouseEnter(&amount, e);
    // Amount knobs have their own hover timer, apart from the one for titles. Source 2 on
    // destination 1 is 1000 + 2 + 3 = 1005.
    mm.timerCallback(ModulationManager::kAmountHoverTimer);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(3)"});
    EXPECT_EQ(KnobAmount(1), 1005u);
    EXPECT_EQ(KnobAmount(0), 1000u) << "destination 0 untouched";

    // The external preview slot, and values it ignores.
    Call<void(int)>(mm, "SetCurrentSrcHovered", 7);
    // The 7 before it names no source and is ignored; 0 is source 0. Leaving the amount knob
    // afterwards does not cancel this preview, so the timer sends FocusedSrc(1).
    Call<void(int)>(mm, "SetCurrentSrcHovered", 0);
    mm.onSmartComponentMouseExit(&amount, e);
    mm.timerCallback(ModulationManager::kSrcFocusTimer);
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(1)"});
}

TEST_F(ModulationManagerTest, TheRealTimersFireOnceAfterABurst)
{
    ModulationManager& mm = Build("hover-on-src='1'");
    mJournal.Watch<int>(mm, "FocusedSrc");
    const juce::MouseEvent e = MouseAt(Title(0));
    mm.onSmartComponentMouseEnter(&Title(0), e);
    mm.onSmartComponentMouseEnter(&Title(1), e);
    // The limit of 20 seconds turns a timer that never stops into a failed check instead of a
    // hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Pumps messages until the timer has stopped. The pump returns at once when nothing is
    // pending, so the short sleep keeps the loop from spinning.
    while (mm.isTimerRunning(ModulationManager::kSrcFocusTimer) && std::chrono::steady_clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // One signal for two enters: a signal per enter would have put FocusedSrc(1) in front.
    EXPECT_EQ(mJournal.Take(), std::vector<std::string>{"FocusedSrc(2)"});
}

} // namespace
