// The parameter selector: its declaration, its registration with the mapping manager,
// its arrow, its menu of candidates and what each pick does, over the fixture
// instrument of the slot-loading tests.
#include "MappingSlotLoadingFixture.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "GUI/JucedViewComp.h"
#include "GUI/ParamSelector.h"
#include "RecordingMacroPanel.h"
#include "Utils/PopupMenuRunner.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace MappingTablesTesting;
using Ondrel::JuceOndrelLib::PopupMenuRunner;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::JucedViewComp;
using Ondrel::WrapperLib::ParamSelector;
using Ondrel::WrapperLib::SelectableDestination;

// Builds a single, undragged left-in-place press at (5, 5) with no modifier or button flags set.
// The component is both the event's target and its originator, so a selector's mouseDown can be
// called directly, without a window or a real pointer.
juce::MouseEvent PressOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {5.0f, 5.0f}, now, 1, false);
}

// One menu entry as the tests compare it: its text, id, tick, and for a submenu its items.
struct Entry {
    std::string text;
    int id = 0;
    bool ticked = false;
    std::vector<Entry> items;
    // The defaulted comparison also compares items, which holds entries itself, so two menus are
    // equal only when their submenus match at each depth and in the same order.
    bool operator==(const Entry&) const = default;
};

// Copies a menu into plain values, since the menu is only borrowed while it is being shown. The
// iterator walks one level, so submenus are followed by recursion. An item without a submenu and
// one whose submenu is empty both end up with an empty items list.
std::vector<Entry> Entries(const juce::PopupMenu& menu)
{
    std::vector<Entry> entries;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        Entry entry{item.text.toStdString(), item.itemID, item.isTicked, {}};
        if (item.subMenu)
            entry.items = Entries(*item.subMenu);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Entry. A ticked first candidate prints as "Cutoff#1*[0]". Of a submenu only the number of items
// is printed, so a mismatch inside one may need a look at the items themselves.
void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.text << "#" << entry.id << (entry.ticked ? "*" : "") << "[" << entry.items.size() << "]";
}

// Appends every value the selector's int signal name emits to out.
void Record(ParamSelector& selector, const char* name, std::vector<int>& out)
{
    // The ASSERT lines leave only this helper, not the calling test. If the signal is missing, the
    // test goes on with an empty vector and fails at its later comparison.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(selector.GetSignal(name, info)) << name;
    // The info holds a pointer to the signal, and Get hands out a pointer to that pointer, hence
    // the double indirection. The requested type has to match the signal's signature exactly. The
    // connection made below keeps a reference to out, which must therefore outlive the last
    // emission.
    auto* const* signal = info.value.Get<boost::signals2::signal<void(int)>*>();
    ASSERT_NE(signal, nullptr);
    (*signal)->connect([&out](int value) { out.push_back(value); });
}

// The panel signals the selectors emitted (the manager's refresh requests left out).
std::vector<std::string> PanelSignals(const RecordingMacroPanel& panel)
{
    std::vector<std::string> signals;
    // "edit view" is matched as a prefix because the part number follows it, as in "edit view 1",
    // while "open" and "close" must match in full. The order of the events is kept, and the tests
    // rely on it.
    for (const std::string& event : panel.mEvents)
        if (event.rfind("edit view", 0) == 0 || event == "open" || event == "close")
            signals.push_back(event);
    return signals;
}

// The fixture instrument with a selector of Knob's mapping and of Macro2, a build root,
// and a menu shower that records each menu and answers what the test says.
class ParamSelectorTest : public MappingSlotLoading {
protected:
    void SetUp() override
    {
        // This test's own parameter is added ahead of Build, and its id is kept for reading back
        // the record that an "Assign" pick writes.
        mAssigned = Id(Add("MacroAssignedParamIdChanged", 0));
        Build();
        mShared.mRootComponent = &mRoot;
        mShared.mParamIdResolver = [](const std::string&, const std::string&, bool&) { return 0; };
        // The shower answers inside the call that shows the menu, so a pick has already been
        // handed over when mouseDown returns and the tests need no message loop. The menu is
        // recorded before the answer goes out, so it shows the state before the pick.
        mShower.emplace([this](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                               PopupMenuRunner::Callback done) {
            mMenus.push_back(Entries(menu));
            done(mAnswer);
        });
    }

    // Creates a selector from an attribute string the way a GUI description would declare it.
    // Without a root argument the fixture's view component is used. The root is set again on each
    // call, so a plain root passed by one call does not carry over to the next.
    std::unique_ptr<ParamSelector> Make(const std::string& attributes, SmartComponent* root = nullptr)
    {
        mXml.push_back("<param-selector " + attributes + "/>");
        // rapidxml parses in place: node names and attribute values point into the text, and the
        // nodes belong to the document. Both are therefore stored in the fixture instead of being
        // locals that would die when Make returns.
        mDocuments.push_back(std::make_unique<rapidxml::xml_document<char>>());
        mDocuments.back()->parse<0>(mXml.back().data());
        mShared.mRootComponent = root != nullptr ? root : &mRoot;
        return ParamSelector::Create(mDocuments.back()->first_node(), "Selector", mManager, mShared);
    }
    // Presses the selector and returns how many menus that opened, so 0 means the click was
    // handled without a menu and answer went unused. An answer of 0 stands for a dismissed menu, a
    // positive one for a candidate, and the kResult constants for the two fixed entries.
    int Click(ParamSelector& selector, int answer)
    {
        // Has to be set before the press, because the shower reads it during mouseDown.
        mAnswer = answer;
        const std::size_t before = mMenus.size();
        selector.mouseDown(PressOn(selector));
        return static_cast<int>(mMenus.size() - before);
    }

    JucedViewComp mRoot;
    SShared mShared;
    std::optional<PopupMenuRunner::ScopedShower> mShower;
    // One element for each menu shown, in order, so back() is the menu of the latest click that
    // opened one.
    std::vector<std::vector<Entry>> mMenus;
    int mAnswer = 0;
    int32_t mAssigned = -1;
    std::vector<std::string> mXml;
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> mDocuments;
};

TEST_F(ParamSelectorTest, DeclarationNeedsAViewRootAndReadsItsAttributes)
{
    SmartComponent plain("plain");
    try {
        // The root is checked before the attributes: the bad boolean is never read.
        Make(R"(param="Knob" show-popup="maybe")", &plain);
        // Only records the failure and does not throw, so it cannot be mistaken for the expected
        // exception.
        ADD_FAILURE() << "no exception";
    } catch (const Ondrel::CException& error) {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test: whatever follows in the message is left open.
        EXPECT_EQ(std::string(error.what()).rfind("[ParamSelector] RootComponent should be a JucedViewComp", 0), 0u)
            << error.what();
    }
    // The same attributes with a valid root now fail on "maybe". This shows that the boolean is
    // really rejected, and so that the first failure came from the earlier root check.
    EXPECT_THROW(Make(R"(param="Knob" show-popup="maybe")"), std::exception);

    const auto defaults = Make(R"(param="Knob")");
    EXPECT_TRUE(defaults->GetAttributes().mShowPopup);
    EXPECT_EQ(defaults->GetMappingIndex(), -1);
    EXPECT_EQ(defaults->GetAttributes().mIndirection, 0);
    EXPECT_FALSE(defaults->ShowsPrefix());
    // The alpha byte is 0, so the default arrow is fully transparent. The layout test below relies
    // on this to get no arrow at all.
    EXPECT_EQ(defaults->GetAttributes().mArrowColour.getARGB(), 0x00FFFFFFu);
    EXPECT_EQ(defaults->GetAttributes().mRootView, &mRoot);

    // The index is an expression: 1+2.7 gives 3.7, and the expected 3 shows that the fraction is
    // cut off, as rounding would give 4. The booleans are accepted both as "false" and as "1".
    const auto given = Make(R"(param="Knob" show-popup="false" mapping-index="1+2.7" indirection="2" show-prefix="1" arrow-color="#FF102030")");
    EXPECT_FALSE(given->GetAttributes().mShowPopup);
    EXPECT_EQ(given->GetMappingIndex(), 3);
    EXPECT_EQ(given->GetAttributes().mIndirection, 2);
    EXPECT_TRUE(given->ShowsPrefix());
    EXPECT_EQ(given->GetAttributes().mArrowColour.getARGB(), 0xFF102030u);

    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    for (const char* name :
         {"SetParamDefined", "SetAssociatedMacroDefined", "SetNbDiscretizationSteps", "SetBipolar", "EnableClick"})
        EXPECT_TRUE(given->GetSignal(name, info)) << name;
    EXPECT_TRUE(given->GetSlot("Reset", info));
}

TEST_F(ParamSelectorTest, SelectorsRegisterUnderTheirParameterAndAnUnknownOneIsLogged)
{
    {
        // The inner braces destroy the unknown selector before the messages are counted. The
        // expected two both come from the lifetime of that one selector.
        ParamsLogRecorder log({"parameters"});
        { const auto unknown = Make(R"(param="Nope")"); }
        EXPECT_EQ(log.CountContaining("ParamMappingMgr::RecordParamSelector : No ParamId found for parameter: Nope"), 2u);
    }
    auto first = Make(R"(param="Knob")");
    auto second = Make(R"(param="Knob")");
    // A reference to the manager's own list, not a copy, so the sizes read further down show
    // selectors being added and removed.
    const auto& widgets = mManager.GetSlot(0).mMappingWidgets.at(mKnob);
    EXPECT_EQ(widgets.size(), 2u);

    EXPECT_EQ(Click(*first, 1), 1);
    EXPECT_EQ(first->GetText(), "Cutoff");
    EXPECT_EQ(second->GetText(), "Cutoff") << "the manager updates every selector of the parameter";
    EXPECT_TRUE(second->HasMapping());

    // Destroying a selector has to take it off the list. Otherwise the manager would keep a
    // dangling pointer and use it at the next update, such as the reset below.
    first.reset();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets.front(), second.get());
    EXPECT_EQ(Click(*second, ParamSelector::kResultReset), 1);
    EXPECT_EQ(second->GetText(), "") << "the manager shows an unmapped index without a label";
    EXPECT_FALSE(second->HasMapping());
}

TEST_F(ParamSelectorTest, TheArrowIsATriangleAtTheRightOnlyWithAVisibleColour)
{
    struct Case {
        int w, h;
        std::array<float, 4> bounds; // x, y, right, bottom of (x1, y1), (x2, y1), (x3, y2)
    };
    // The arrow lies to the right of the text, which takes 90% of the width. At 200 x 60 the text
    // ends at 180 and the arrow spans x 185 to 199 and y 25 to 35, around the middle line at 30.
    // The bounds are compared exactly, not within a tolerance, so the corners have to fall on
    // whole pixels.
    const std::vector<Case> cases{{200, 60, {185, 25, 199, 35}}, {100, 30, {94, 13, 100, 18}},
                                  {250, 40, {230, 17, 248, 23}}};
    for (const Case& c : cases) {
        const auto selector = Make(R"(param="Knob" arrow-color="#FFFF0000")");
        selector->setBounds(0, 0, c.w, c.h);
        // Called by hand after setBounds, as the arrow path and the text width are read straight
        // after it.
        selector->LayoutChildren();
        const juce::Rectangle<float> bounds = selector->GetArrowPath().getBounds();
        EXPECT_EQ((std::array<float, 4>{bounds.getX(), bounds.getY(), bounds.getRight(), bounds.getBottom()}), c.bounds)
            << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(selector->GetTextWidth(), 0.9f * static_cast<float>(c.w));
    }
    // No arrow colour is given, so the transparent default applies and the path stays empty
    // instead of being built and drawn invisibly.
    const auto hidden = Make(R"(param="Knob")");
    hidden->setBounds(0, 0, 200, 60);
    hidden->LayoutChildren();
    EXPECT_TRUE(hidden->GetArrowPath().isEmpty());
}

TEST_F(ParamSelectorTest, TheArrowIsPaintedOnceTheMappingHasATarget)
{
    const auto selector = Make(R"(param="Knob" arrow-color="#FFFF0000")");
    selector->setBounds(0, 0, 200, 60);
    selector->SetTextColour(juce::Colours::black);
    selector->LayoutChildren();
    // Paints the selector into an image, leaves it as a PNG in the working directory for viewing,
    // and returns one pixel. At 200 x 60 the arrow covers x 185 to 199 with its flat side at y 25
    // and its tip at y 35, so (192, 28) lies on its centre line, three pixels below the flat side.
    const auto render = [&](const char* file) {
        const juce::Image image = selector->createComponentSnapshot(selector->getLocalBounds());
        juce::File picture = juce::File::getCurrentWorkingDirectory().getChildFile(file);
        // JUCE's file stream appends to an existing file, so without the deletion a second run
        // would write its picture behind the old one.
        picture.deleteFile();
        juce::FileOutputStream out(picture);
        juce::PNGImageFormat().writeImageToStream(image, out);
        return image.getPixelAt(192, 28);
    };
    // Clears the mapping first, so the first picture does not depend on what the fixture's
    // instrument maps at the start.
    Click(*selector, ParamSelector::kResultReset);
    EXPECT_FALSE(selector->HasMapping());
    EXPECT_EQ(render("param_selector_unmapped.png").getAlpha(), 0);
    Click(*selector, 1);
    EXPECT_TRUE(selector->HasMapping());
    EXPECT_EQ(render("param_selector_mapped.png").getARGB(), 0xFFFF0000u);
    // The mapping is still set here, so the missing arrow can only come from the click setting.
    selector->setInterceptsMouseClicks(false, false);
    EXPECT_EQ(render("param_selector_no_clicks.png").getAlpha(), 0) << "a selector that takes no clicks shows no arrow";
}

TEST_F(ParamSelectorTest, TheMenuGroupsCandidatesByPartAndTicksTheShownText)
{
    // An item's id is its candidate's position plus one, which leaves 0 free for a dismissed menu.
    // The candidate named "-" thus gets id 4 and stays distinct from the fixed "-" entry with id
    // -1, although both show the same text.
    const std::vector<SelectableDestination> candidates{
        {0, "Cutoff", "Cutoff"}, {1, "P1 Level", "Level"}, {2, "P2 Level", "Level"}, {0, "-", "Dash"}};
    const auto item = [](std::string text, int id, bool ticked = false) { return Entry{std::move(text), id, ticked, {}}; };
    const Entry main{"Main", 0, false, {item("Cutoff", 1, true), item("-", 4)}};
    const Entry part1{"Part 1", 0, false, {item("P1 Level", 2)}};
    const Entry part2{"Part 2", 0, false, {item("P2 Level", 3)}};
    // Part 0 lists the candidates of the main group and of both parts. Ticks go by text, so
    // "Cutoff" is ticked without its id being known.
    EXPECT_EQ(Entries(ParamSelector::BuildMenu(candidates, "Cutoff", 0)),
              (std::vector<Entry>{main, part1, part2, item("-", -1), item("Assign", -2)}));

    Entry mainDash = main;
    mainDash.items = {item("Cutoff", 1), item("-", 4, true)};
    // With part 1 the menu keeps Main and Part 1 and drops Part 2, yet the remaining ids do not
    // move up. As the shown text is "-", the candidate of that name and the fixed entry are both
    // ticked.
    EXPECT_EQ(Entries(ParamSelector::BuildMenu(candidates, "-", 1)),
              (std::vector<Entry>{mainDash, part1, item("-", -1, true), item("Assign", -2)}));

    // A part of no candidate offers no "Assign".
    const std::vector<SelectableDestination> mainOnly{{0, "Cutoff", "Cutoff"}};
    // The submenu of the selected part is still listed when it is empty, and only "Assign" is left
    // out. A text that matches no candidate ticks nothing.
    EXPECT_EQ(Entries(ParamSelector::BuildMenu(mainOnly, "x", 2)),
              (std::vector<Entry>{{"Main", 0, false, {item("Cutoff", 1)}}, {"Part 2", 0, false, {}}, item("-", -1)}));

    ParamsLogRecorder log({"gui"});
    // The candidate with the unexpected part 3 is logged and left out, but it still takes up a
    // position: "Cutoff" is second in the list and keeps id 2. Numbering only the shown items
    // would make a pick map the wrong candidate.
    const auto menu = Entries(ParamSelector::BuildMenu({{3, "Far", "Far"}, {0, "Cutoff", "Cutoff"}}, "", 0));
    EXPECT_EQ(log.CountContaining("Slot id = 3, should never happened"), 1u);
    EXPECT_EQ(menu.front().items, (std::vector<Entry>{item("Cutoff", 2)}));
}

TEST_F(ParamSelectorTest, PicksMapClearAndDismissedMenusChangeNothing)
{
    const auto selector = Make(R"(param="Knob")");
    ParamsLogRecorder log({"gui"});
    EXPECT_EQ(Click(*selector, 1), 1);
    ASSERT_EQ(mMenus.back().size(), 5u) << "Main, Part 1, Part 2, - and Assign";
    EXPECT_EQ(mMenus.back().front().items.front().text, "Cutoff");
    EXPECT_EQ(selector->GetText(), "Cutoff");
    EXPECT_EQ(mManager.mStored[mStem], mCutoff);
    EXPECT_EQ(log.CountContaining("[param selector] update text to  Cutoff"), 1u);

    // The dismissed menu must leave both the text and the stored target as they were. Its
    // recording also shows that "Cutoff" is ticked now that it is mapped.
    EXPECT_EQ(Click(*selector, 0), 1);
    EXPECT_EQ(selector->GetText(), "Cutoff");
    EXPECT_EQ(mManager.mStored[mStem], mCutoff);
    EXPECT_TRUE(mMenus.back().front().items.front().ticked);

    EXPECT_EQ(Click(*selector, ParamSelector::kResultReset), 1);
    EXPECT_EQ(selector->GetText(), "");
    // -1 is how the stored mapping says that it has no target.
    EXPECT_EQ(mManager.mStored[mStem], -1);
    EXPECT_EQ(log.CountContaining("[param selector] reset"), 1u);
}

TEST_F(ParamSelectorTest, AssignSelectsTheTargetForAssignModeAndMidiLearn)
{
    const auto selector = Make(R"(param="Knob")");
    RecordingMacroPanel panel;
    mManager.SetMacroPanel(&panel);
    // Maps "Cutoff" first, so that "Assign" starts from a selector that already shows a target.
    Click(*selector, 1);
    EXPECT_EQ(Click(*selector, ParamSelector::kResultAssign), 1);
    EXPECT_EQ(PanelSignals(panel), std::vector<std::string>{"edit view 0"}) << "the panel shows the current part";
    // This parameter carries raw bytes, not a float: two 32-bit integers, hence the size of 8.
    // They are copied out with memcpy because the byte buffer need not be aligned for integers.
    const Ondrel::WrapperLib::ParamValue& assigned = mManager.mValues.at(static_cast<uint32_t>(mAssigned));
    ASSERT_FALSE(assigned.IsFloat());
    ASSERT_EQ(assigned.GetSize(), 8u);
    std::array<int32_t, 2> record{};
    std::memcpy(record.data(), assigned.GetData(), sizeof(record));
    EXPECT_EQ(record, (std::array<int32_t, 2>{-1, 0}));
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("MapAssignModeOn")), 1.0f);
    // The manager's assign target is the mapping's source, Knob, while the two parameters checked
    // next carry the id of the destination, Cutoff, converted to float.
    EXPECT_EQ(mManager.GetMapAssignTarget(), mKnob);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("CurrentMapAssignTargetParamId")), static_cast<float>(mCutoff));
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("CurrentParamIdSelectedForMidiCCAssignment")),
                    static_cast<float>(mCutoff));
    EXPECT_EQ(mManager.mStored[mStem], mCutoff) << "a shown target is kept";

    // In assign mode a click on the selector of the assign source only leaves it.
    panel.mEvents.clear();
    // The answer is never used: no menu opens, and the click only switches assign mode off.
    EXPECT_EQ(Click(*selector, 1), 0);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("MapAssignModeOn")), 0.0f);
    EXPECT_TRUE(PanelSignals(panel).empty()) << "the panel stays open";
    // The panel is a local that is destroyed before the fixture's manager, so the manager must let
    // go of it first. The steps below run without a panel.
    mManager.SetMacroPanel(nullptr);

    // An empty selector of the whole preset first maps "Empty" (no such parameter: none);
    // assign mode then hands the unmapped source the free assignable control.
    selector->SetTextWithoutNotification("");
    Click(*selector, ParamSelector::kResultAssign);
    EXPECT_EQ(mManager.mStored[mStem], mHwKnob);
    EXPECT_EQ(mManager.LastTag(mReserved.at("HardwareMappingChanged")), 11) << "the Empty mapping went through";
    EXPECT_EQ(selector->GetText(), "");
}

TEST_F(ParamSelectorTest, AMacroTabSelectsItsMacroAndAHiddenPopupOnlyLeavesAssignMode)
{
    const auto tab = Make(R"(param="Macro2")");
    // Without a macro panel the tab still selects its macro.
    Notify("MapAssignModeOn", 1.0f);
    EXPECT_EQ(Click(*tab, 1), 0) << "a macro tab opens no menu";
    // Three macros spread over 0 to 1, so the one at index 1 has the value 1 / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ(mManager.Value(mEdited), 0.5f) << "the second of three macros";
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("MapAssignModeOn")), 0.0f);

    RecordingMacroPanel panel;
    mManager.SetMacroPanel(&panel);
    mManager.SetCurrentPart(1);
    Notify("MapAssignModeOn", 1.0f);
    EXPECT_EQ(Click(*tab, 1), 0);
    // The panel is told which part to show before it opens, and the part is the current one, set
    // to 1 above.
    EXPECT_EQ(PanelSignals(panel), (std::vector<std::string>{"edit view 1", "open"}));
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("MapAssignModeOn")), 0.0f) << "left before the panel opens";
    mManager.SetCurrentPart(0);

    panel.mEvents.clear();
    const auto quiet = Make(R"(param="Knob" show-popup="0")");
    // Assign mode is switched on again, so that the click has something to leave even though its
    // popup is disabled.
    Notify("MapAssignModeOn", 1.0f);
    ParamsLogRecorder log({"gui"});
    EXPECT_EQ(Click(*quiet, 1), 0);
    EXPECT_EQ(log.CountContaining("[param selector] do not show popup"), 1u);
    EXPECT_FLOAT_EQ(mManager.Value(mReserved.at("MapAssignModeOn")), 0.0f);
    EXPECT_EQ(PanelSignals(panel), std::vector<std::string>{"close"}) << "assign mode left through the panel";
    EXPECT_EQ(quiet->GetText(), "");
    mManager.SetMacroPanel(nullptr);
}

TEST_F(ParamSelectorTest, ASlotLoadResetsTheDisplaysAndGivesClicksBack)
{
    const auto selector = Make(R"(param="Macro1" mapping-index="0")");
    std::vector<int> steps, bipolar, clicks;
    Record(*selector, "SetNbDiscretizationSteps", steps);
    Record(*selector, "SetBipolar", bipolar);
    Record(*selector, "EnableClick", clicks);
    // Clicks are turned off by hand after the selector was built with them on, so the load has
    // something to give back.
    selector->setInterceptsMouseClicks(false, false);
    Load(false, true);
    EXPECT_EQ(selector->GetText(), "Cutoff") << "the default macro's first destination";
    // Both mapping indices of the macro are listed: each resets the displays.
    EXPECT_EQ(steps, (std::vector<int>{0, 0}));
    EXPECT_EQ(bipolar, (std::vector<int>{0, 0}));
    // Two display resets but a single emission: clicks are reported when they come back, not once
    // per reset.
    EXPECT_EQ(clicks, std::vector<int>{1});
    bool intercepts = false, children = false;
    selector->getInterceptsMouseClicks(intercepts, children);
    EXPECT_TRUE(intercepts);

    // A selector built without clicks keeps them off.
    selector->setInterceptsMouseClicks(false, false);
    // Makes the selector take its present click setting as the one it was built with. Without this
    // call the next load would turn clicks on again.
    selector->UpdateAfterChildrenLoading();
    Load(false, true);
    // The vector was not cleared, so the single 1 is still the one from the first load.
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ParamSelectorTest, AssignModeOverlaysEveryShownMappingAndOnlyTheMappedOnesAfter)
{
    const auto mapped = Make(R"(param="Macro1" mapping-index="0")");
    const auto unmapped = Make(R"(param="Macro1" mapping-index="1")");
    // The load maps index 0 of the macro and leaves index 1 empty, which gives one selector of
    // each kind. The signals are recorded only after it, so its own emissions stay out of the
    // vectors.
    Load(false, true);
    ASSERT_TRUE(mapped->HasMapping());
    ASSERT_FALSE(unmapped->HasMapping());
    std::vector<int> first, second;
    Record(*mapped, "SetParamDefined", first);
    Record(*unmapped, "SetParamDefined", second);
    Notify("MapAssignModeOn", 1.0f);
    Notify("MapAssignModeOn", 0.0f);
    // One overlay per listed mapping of the macro (two indices), on and then as mapped.
    EXPECT_EQ(first, (std::vector<int>{1, 1, 1, 1}));
    // Switching on emits 1 for both indices even without a mapping, and switching off emits
    // whether the selector is mapped, here 0 twice.
    EXPECT_EQ(second, (std::vector<int>{1, 1, 0, 0}));
}

} // namespace
