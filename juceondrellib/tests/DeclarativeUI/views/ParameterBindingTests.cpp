// The parameter binding of widgets: entries and controllers, the current
// entry, writes, rebinding, parameter roles and the discrete checks.
#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::ControllerCalls;
using OrvexTest::FakeParameterTable;
using OrvexTest::MutableXml;

// A widget that records what its binding tells it.
class BoundWidget : public SmartComponent, public IViewControlled {
public:
    // The ids become the entries in the given order, and the widget itself is the owner whose name
    // "k" shows up in the error messages.
    BoundWidget(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
        : SmartComponent("k"), IViewControlled(generator, ids, this)
    {
    }
    void UpdateViewFromModel(ParamId id) override { updates.push_back(id); }
    // The override stores the raw arguments of the rebinding hook, so tests can also check calls
    // with an index that has no entry.
    void OnParamIdChanged(int index, ParamId id) override { changes.emplace_back(index, id); }

    std::vector<ParamId> updates;
    std::vector<std::pair<int, ParamId>> changes;
};

class ParameterBindingTest : public ::testing::Test {
protected:
    ParameterBindingTest()
    {
        // The position in this table is the param id the tests use, so 3 is Mode, 5 is Cutoff, 7
        // is Text and 8 is P8. Inserting a row in the middle would shift the ids in the tests
        // below. P8 has the value 0.75 and the default 0.2, so the two cannot be mistaken for each
        // other.
        const OrvexTest::FakeParameter parameters[] = {
            {"P0"}, {"P1"}, {"P2"}, {"Mode", {"a", "b", "c"}},
            {"Wave", {"1", "2", "3", "4", "5"}, 0, "", 0, 0.25f}, {"Cutoff", {}, 0, "", 0, 0.5f},
            {"One", {"x"}}, {"Text", {}, 0, "", 0, 0, 8}, {"P8", {}, 0, "", 0.75f, 0.2f},
        };
        mTable.mParameters.assign(std::begin(parameters), std::end(parameters));
    }
    ControllerCalls& Calls() { return mTable.mCalls; }

    FakeParameterTable mTable;
};

constexpr ParamId kNone = kNoParamId;

TEST_F(ParameterBindingTest, EntriesControllersAndSelection)
{
    // An id of kNone still takes up an entry, just without a controller, so that indexes keep
    // matching the list that was passed in.
    BoundWidget widget(&mTable, {5, kNone, 7});
    ASSERT_EQ(widget.GetEntries().size(), 3u);
    // After construction the first entry is the selected one. No entry is current yet, which is a
    // separate state.
    EXPECT_TRUE(widget.GetEntries()[0].selected);
    EXPECT_FALSE(widget.GetEntries()[1].selected);
    EXPECT_FALSE(widget.GetEntries()[2].selected);
    EXPECT_EQ(widget.GetEntries()[1].controller, nullptr);
    EXPECT_TRUE(widget.HasController());
    // An entry without a controller and an index past the end are two different failures with two
    // different messages.
    EXPECT_EQ(CExceptionMessage([&] { widget.GetParameterControllerAt(1); }),
              "IViewControlled: does not have a IParameterController at index 1");
    EXPECT_EQ(CExceptionMessage([&] { widget.GetParameterControllerAt(3); }),
              "IViewControlled: out of range ParameterController index 3");

    // Without a current entry, ids choose.
    EXPECT_EQ(widget.GetParamName(kNone), "Cutoff");
    // With no current entry, kNone falls back to the first entry (id 5, Cutoff), a known id finds
    // its own entry, and an id that is not bound throws.
    EXPECT_EQ(widget.GetParamName(7), "Text");
    EXPECT_EQ(CExceptionMessage([&] { widget.GetParameterController(9); }),
              "An IViewControlled does not have its IParameterController param_id 9");

    // Building a widget with an empty id list is allowed; the failure comes when a controller is
    // asked for. The id in the message is kNoParamId printed as an unsigned number.
    BoundWidget empty(&mTable, {});
    EXPECT_EQ(CExceptionMessage([&] { empty.GetParameterController(kNone); }),
              "An IViewControlled does not have its IParameterController param_id 4294967295");
    EXPECT_EQ(CExceptionMessage([&] { empty.GetMidiAssignable(kNone); }),
              "Calling GetMidiAssignable on IViewControlled \"k\" with no parameters.");
}

TEST_F(ParameterBindingTest, CurrentEntryDecidesAfterSwitch)
{
    BoundWidget widget(&mTable, {0, 3, 8});
    SmartComponent& owner = widget;
    SignalInfo slot;
    // The slot's value holds a std::function that is called directly, as a connection would do it.
    // Index 2 makes the entry with id 8 current and updates the view with that id.
    ASSERT_TRUE(owner.GetSlot("SwitchParam", slot));
    (*slot.value.Get<std::function<void(int)>>())(2);
    EXPECT_EQ(widget.GetCurrentIndex(), 2);
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{8}));
    // Once an entry is current, the id argument no longer matters: no id, the ids of other entries
    // and the unbound 77 are all answered from P8.
    for (const ParamId id : {kNone, ParamId{0}, ParamId{3}, ParamId{77}}) {
        EXPECT_EQ(widget.GetParamName(id), "P8");
        EXPECT_FLOAT_EQ(widget.GetParamDefaultValue(id), 0.2f);
        EXPECT_EQ(widget.GetParamValueString(id), "0.750000");
    }
    // Past the end: the count itself, logged, the view updated with no parameter.
    GuiLogRecorder log;
    // The index 7 is cut down to the entry count 3, which stands for no current entry. That is why
    // the message speaks of index 3 and not of 7.
    widget.SetCurrentParamIdx(7);
    EXPECT_EQ(widget.GetCurrentIndex(), 3);
    EXPECT_EQ(widget.updates.back(), kNone);
    EXPECT_EQ(log.CountGui("error", "Cannot find index 3 on the parameter controller list (size:3)"), 1u);
}

TEST_F(ParameterBindingTest, WritesToSelectedEntriesAndDefaults)
{
    // Four entries of which the third has no controller, so a loop over the entries has to skip
    // it.
    BoundWidget widget(&mTable, {4, 5, kNone, 8});
    // The value goes to the selected entries, which is just the first one here, hence a single
    // write to id 4.
    widget.SetSelectedValue(true, 0.5f);
    ASSERT_EQ(Calls().values.size(), 1u);
    EXPECT_EQ(Calls().values[0].id, 4);

    Calls().values.clear();
    // The reset ignores the selection: each entry that has a controller gets its own default, and
    // the notify argument is passed on to each write.
    widget.ResetAllToDefault(false);
    ASSERT_EQ(Calls().values.size(), 3u);
    EXPECT_FLOAT_EQ(Calls().values[0].value, 0.25f);
    EXPECT_FLOAT_EQ(Calls().values[1].value, 0.5f);
    EXPECT_FLOAT_EQ(Calls().values[2].value, 0.2f);
    EXPECT_FALSE(Calls().values[0].notify);

    Calls().values.clear();
    // A discrete index is spread over 0 to 1 by the item count minus one: index 2 of Wave's five
    // items gives 2 / 4 = 0.5.
    widget.SetParamIdDiscreteIndex(4, 2, true);
    BoundWidget one(&mTable, {6});
    // With a single item the divisor would be 0, so the result is fixed at 0.
    one.SetParamIdDiscreteIndex(6, 0, true);
    BoundWidget continuous(&mTable, {5});
    // Cutoff has no items at all, and its index 3 also ends up as 0.
    continuous.SetParamIdDiscreteIndex(5, 3, true);
    ASSERT_EQ(Calls().values.size(), 3u);
    EXPECT_FLOAT_EQ(Calls().values[0].value, 0.5f);
    EXPECT_FLOAT_EQ(Calls().values[1].value, 0.0f);
    EXPECT_FLOAT_EQ(Calls().values[2].value, 0.0f);

    BoundWidget text(&mTable, {7});
    // Text is written as a block of the parameter's data size, 8 here. "abc" is filled up with
    // zeros, while the ten letters are cut to the first eight, which leaves no room for a
    // terminating zero. A reader must therefore go by the size.
    text.SetParamIdText(7, "abc", true);
    text.SetParamIdText(7, "abcdefghij", true);
    ASSERT_EQ(Calls().data.size(), 2u);
    EXPECT_EQ(Calls().data[0].second, (std::vector<char>{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    EXPECT_EQ(Calls().data[1].second, (std::vector<char>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
}

TEST_F(ParameterBindingTest, RebindingByIndexAndOffset)
{
    BoundWidget widget(&mTable, {5, 0, 3});
    EXPECT_EQ(Calls().created, 3);
    // Unbinding deletes the controller but keeps the entry, so later indexes do not move. The hook
    // receives the index and the new id, and the view is updated because the last argument asks
    // for it.
    EXPECT_TRUE(widget.SetParamIdForIndex(1, kNone, true));
    EXPECT_EQ(Calls().deleted, 1);
    EXPECT_EQ(widget.GetEntries()[1].controller, nullptr);
    EXPECT_EQ(widget.changes, (std::vector<std::pair<int, ParamId>>{{1, kNone}}));
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{kNone}));

    widget.changes.clear();
    widget.updates.clear();
    // The offset is added to bound ids only: 5 becomes 1000005 while the unbound entry stays
    // kNone. Controllers are rebound in place, not created again. The hook runs in entry order, 0
    // then 2, whereas the view updates arrive in ascending id order, so 1000003 comes first.
    widget.OffsetParamIds(1000000);
    EXPECT_EQ(widget.GetEntries()[0].paramId, 1000005u);
    EXPECT_EQ(widget.GetEntries()[1].paramId, kNone);
    EXPECT_EQ(widget.GetEntries()[2].paramId, 1000003u);
    EXPECT_EQ(Calls().rebinds, (std::vector<std::pair<int, int>>{{5, 1000005}, {3, 1000003}}));
    EXPECT_EQ(widget.changes, (std::vector<std::pair<int, ParamId>>{{0, 1000005}, {2, 1000003}}));
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{1000003, 1000005}));
    // The rebound controller is the one the MIDI-learn object shows.
    EXPECT_EQ(widget.GetEntries()[0].midiAssignable.GetParamController(), widget.GetEntries()[0].controller.get());

    BoundWidget unbound(&mTable, {kNone});
    // The return value tells whether the id changed: kNone to kNone gives false, kNone to 2 gives
    // true. With the last argument false the view is not updated in either case.
    EXPECT_FALSE(unbound.SetParamIdForIndex(0, kNone, false));
    EXPECT_TRUE(unbound.SetParamIdForIndex(0, 2, false));
    EXPECT_TRUE(unbound.updates.empty());
}

TEST_F(ParameterBindingTest, InitParameterControllersFromTheElement)
{
    SShared shared;
    shared.mGenerator = &mTable;
    shared.mParamIdResolver = [this](const std::string&, const std::string& name, bool&) { return mTable.Find(name); };
    ParametersAttributes::SParameterAttribute list;
    list.paramIds = {0, 3, 8};

    // The widget is bound to id 3 before the new list {0, 3, 8} arrives. The list contains 3 at
    // index 1, so that entry becomes both current and selected, and the user's parameter survives
    // the change of list.
    BoundWidget keeps(&mTable, {3});
    keeps.InitParameterControllers(nullptr, "k", shared, list, true);
    EXPECT_EQ(keeps.GetCurrentIndex(), 1);
    EXPECT_EQ(keeps.GetEntries().size(), 3u);
    EXPECT_TRUE(keeps.GetEntries()[1].selected);
    EXPECT_EQ(keeps.updates.back(), 3u);
    EXPECT_EQ(Calls().rebinds.back(), (std::pair<int, int>{3, -1}));
    // Without an element there is no colour attribute, so this is the default.
    EXPECT_EQ(keeps.GetTooltipColour(), 0x00FFFFFFu);

    GuiLogRecorder log;
    // Id 5 is not in the new list, so the first entry becomes current and the loss is logged
    // instead of thrown.
    BoundWidget loses(&mTable, {5});
    loses.InitParameterControllers(nullptr, "k", shared, list, true);
    EXPECT_EQ(loses.GetCurrentIndex(), 0);
    EXPECT_EQ(log.CountGui("error", "Cannot find param id 5 on the parameter controller list (size:3)"), 1u);

    // The macro parameter is given by name and goes through the resolver in the shared data, which
    // looks it up in the fake table.
    MutableXml xml("<knob macro-param-id='Mode' param-tooltip-name='Title' param-tooltip-color='ff102030'/>");
    BoundWidget macro(&mTable, {0});
    macro.InitParameterControllers(xml.Root(), "k", shared, list, false);
    ASSERT_NE(macro.GetMacroController(), nullptr);
    EXPECT_EQ(macro.GetMacroController()->GetDescriptorName(), "Mode");
    EXPECT_EQ(macro.GetTooltipParamName(kNone), "Title");
    EXPECT_EQ(macro.GetTooltipColour(), 0xff102030u);
    // With the last argument false the three ids of the list are not taken over, and the widget
    // keeps the single entry from its constructor.
    EXPECT_EQ(macro.GetEntries().size(), 1u);
}

TEST_F(ParameterBindingTest, RolesMappedByName)
{
    SmartComponent owner("k");
    const std::vector<std::string> roles{"attack", "decay"};
    // The result follows the order of the roles, not of the names passed in, so "decay" lands in
    // slot 1.
    EXPECT_EQ(IViewControlledWithParamList::MapParamsByName(&owner, 2, roles, {4}, {"decay"}),
              (std::vector<int>{-1, 4}));
    EXPECT_EQ(CExceptionMessage([&] { IViewControlledWithParamList::MapParamsByName(&owner, 2, roles, {4}, {"sustain"}); }),
              "k : unsupported parameter sustain");
    EXPECT_EQ(CExceptionMessage([&] { IViewControlledWithParamList::MapParamsByName(&owner, 3, roles, {}, {}); }),
              "k : param count and param name incompatible");

    // This widget leaves OnParamIdChanged to the base, which is what keeps mParamIds in step with
    // the entries. An override that does not call the base would let the two drift apart.
    class Envelope : public SmartComponent, public IViewControlledWithParamList {
    public:
        explicit Envelope(const ParamAttributesWithExpectedNames& attributes)
            : SmartComponent("k"), IViewControlledWithParamList(attributes, this)
        {
        }
        void UpdateViewFromModel(ParamId) override {}
    };
    // The initialiser gives the expected roles, the names present, their ids and the generator. A
    // role without a parameter still gets an entry, so role index and entry index are the same
    // number.
    Envelope envelope({roles, {"decay"}, {4}, &mTable});
    EXPECT_EQ(envelope.mParamIds, (std::vector<ParamId>{kNone, 4}));
    EXPECT_EQ(envelope.GetEntries().size(), 2u);
    // The check takes a role index: role 0 has no parameter and throws, role 1 is bound to id 4
    // and passes.
    EXPECT_EQ(CExceptionMessage([&] { envelope.CheckRequiredParam("k", 0); }), "k: Missing required parameter .");
    envelope.CheckRequiredParam("k", 1);
    // Rebinding through the entry has to reach the role list too; the hook carries the new id 2 to
    // mParamIds[0].
    envelope.SetParamIdForIndex(0, 2, true);
    EXPECT_EQ(envelope.mParamIds, (std::vector<ParamId>{2, 4}));
}

TEST_F(ParameterBindingTest, DiscreteChecksAndInitErrors)
{
    BoundWidget widget(&mTable, {5, 3});
    // Cutoff has no item list, and that is what makes a parameter count as continuous.
    EXPECT_EQ(CExceptionMessage([&] { widget.CheckParameterIsDiscrete(5); }),
              "IViewControlled - The parameter Cutoff(attached to k) should be discrete but isn't, maybe you forgot to "
              "assign an item list for this parameter.");
    // Mode has three items, so a component with four values is refused and the call with 3 below
    // passes silently.
    EXPECT_EQ(CExceptionMessage([&] { widget.CheckParameterStepCount(3, 4); }),
              "IViewControlled - The parameter Mode(attached to k) have 3 discrete values but this not match to the "
              "component nb values (4)");
    widget.CheckParameterStepCount(3, 3);

    // The generator is needed as soon as there are ids, so the constructor itself throws.
    EXPECT_EQ(CExceptionMessage([&] { BoundWidget noGenerator(nullptr, {1}); }),
              "Init failed, ParameterController Generator is null for component k");
    // An explicit Init insists on at least one id, although the constructor accepts an empty list.
    EXPECT_EQ(CExceptionMessage([&] { widget.Init({}); }), "Init failed, no param id defined for componentk");
}

TEST_F(ParameterBindingTest, NamedSignalsAreCreatedOnceAndSlotsSelectForMidi)
{
    BoundWidget widget(&mTable, {0, 3});
    SmartComponent& owner = widget;
    SignalInfo first;
    SignalInfo second;
    // Asking twice must hand out the same signal. If each request made a new one, a connection
    // made through the first would never hear what is emitted on the second.
    ASSERT_TRUE(owner.GetSignal("ParameterValueChangedWithParamId", first));
    ASSERT_TRUE(owner.GetSignal("ParameterValueChangedWithParamId", second));
    EXPECT_EQ(first.type, e_void_int_float);
    using Signal = boost::signals2::signal<void(int, float)>*;
    // The stored value is itself a pointer to the signal, so Get returns a pointer to that
    // pointer. The next check dereferences both to compare the signals' addresses.
    ASSERT_NE(first.value.Get<Signal>(), nullptr);
    EXPECT_EQ(*first.value.Get<Signal>(), *second.value.Get<Signal>());
    SignalInfo unknown;
    EXPECT_FALSE(owner.GetSignal("NoSuchSignal", unknown));

    SignalInfo slot;
    ASSERT_TRUE(owner.GetSlot("SelectControllerForAssignment", slot));
    (*slot.value.Get<std::function<void()>>())();
    ASSERT_TRUE(owner.GetSlot("UnselectControllerForAssignment", slot));
    (*slot.value.Get<std::function<void()>>())();
    // Both entries appear although just the first is selected, so the MIDI slots go over the whole
    // list and do not follow the selection.
    EXPECT_EQ(Calls().midiSelections,
              (std::vector<std::pair<int, bool>>{{0, false}, {3, false}, {0, true}, {3, true}}));
}

// The parameter slots, called as GUI XML connections call them.
template <typename Sig>
std::function<Sig> ParameterSlot(SmartComponent& owner, const std::string& name)
{
    SignalInfo info;
    EXPECT_TRUE(owner.GetSlot(name, info)) << name;
    const auto* slot = info.value.Get<std::function<Sig>>();
    // A slot of another type gives an empty function. Calling that throws, so a wrong signature
    // fails the test instead of reading through a null pointer. The function is returned by value
    // and does not depend on info, which ends here.
    return slot != nullptr ? *slot : std::function<Sig>();
}

// Besides turning the writes into pairs, this checks that each one was made with notification, so
// the slot tests need no check of their own for it.
std::vector<std::pair<int, float>> Written(const ControllerCalls& calls)
{
    std::vector<std::pair<int, float>> written;
    for (const auto& write : calls.values) {
        EXPECT_TRUE(write.notify);
        written.emplace_back(write.id, write.value);
    }
    return written;
}

TEST_F(ParameterBindingTest, BindingWithoutComponentLeavesNamesToAttributeSlots)
{
    // A binding with a valid generator and a parameter but a null owner component.
    struct Unowned : IViewControlled {
        explicit Unowned(IParameterControllerGenerator* generator) : IViewControlled(generator, {0}, nullptr) {}
        void UpdateViewFromModel(ParamId) override {}
    } binding(&mTable);
    SmartComponent plain("p");
    // The binding declines the name when asked directly. Below it is also the listener of the
    // plain component, where its refusal must let the normal slot lookup go on.
    EXPECT_FALSE(binding.onSmartComponentSlotRegistered(&plain, "SwitchParam"));
    plain.SetSignalSlotListener(&binding);
    GuiLogRecorder log;
    SignalInfo info;
    EXPECT_FALSE(plain.GetSlot("SwitchParam", info));
    // An empty level is used for the search, and no message about the slot is expected.
    EXPECT_EQ(log.CountGui("", "Slot SwitchParam"), 0u);
    // A "Set..." name goes on to the attribute slots.
    EXPECT_FALSE(plain.GetSlot("SetParamValue", info));
    EXPECT_EQ(log.CountGui("warning", "attribute 'param-value' not found in component 'p'"), 1u);
    plain.SetSignalSlotListener(nullptr);

    BoundWidget widget(&mTable, {0});
    // With an owner the binding answers the same name itself, with a slot taking a double, before
    // the attribute slots come into play.
    ASSERT_TRUE(static_cast<SmartComponent&>(widget).GetSlot("SetParamValue", info));
    EXPECT_EQ(info.type, e_void_double);
}

TEST_F(ParameterBindingTest, SelectionSlotsChooseWhereValuesGo)
{
    BoundWidget widget(&mTable, {4, kNone, 5, 8});
    SmartComponent& owner = widget;
    const auto notifyIdx = ParameterSlot<void(int, int)>(owner, "Parameter_NotifyIdx");
    const auto setValue = ParameterSlot<void(double)>(owner, "SetParamValue");
    // This clears the flag of entry 0, the one selected at the start. With no entry selected, the
    // value that follows is written nowhere.
    notifyIdx(0, 0);
    setValue(0.5);
    EXPECT_TRUE(Calls().values.empty());

    // Selecting all includes the entry without a controller, which is skipped when the value is
    // written. The current index stays -1, since selecting does not make an entry current here.
    ParameterSlot<void()>(owner, "Parameter_NotifyAll")();
    setValue(0.25);
    EXPECT_EQ(Written(Calls()), (std::vector<std::pair<int, float>>{{4, 0.25f}, {5, 0.25f}, {8, 0.25f}}));
    EXPECT_EQ(widget.GetCurrentIndex(), -1);

    Calls().values.clear();
    // The first entry is selected and the others are cleared, so the next value reaches id 4
    // alone.
    ParameterSlot<void()>(owner, "Parameter_NotifyFirst")();
    setValue(0.75);
    EXPECT_EQ(Written(Calls()), (std::vector<std::pair<int, float>>{{4, 0.75f}}));

    // Both slots have to cope with an empty entry list without reading a first entry.
    BoundWidget empty(&mTable, {});
    ParameterSlot<void()>(empty, "Parameter_NotifyFirst")();
    ParameterSlot<void()>(empty, "Parameter_NotifyAll")();
    EXPECT_TRUE(empty.GetEntries().empty());
}

TEST_F(ParameterBindingTest, NotifyIdxSetsOneFlagAndMovesTheCurrentEntry)
{
    BoundWidget widget(&mTable, {0, 3, 8});
    SmartComponent& owner = widget;
    const auto notifyIdx = ParameterSlot<void(int, int)>(owner, "Parameter_NotifyIdx");
    struct Case {
        int index, flag;
        bool entry2Selected;
    };
    // The cases run on one widget and build on each other, so their order counts. A positive flag
    // selects and zero or a negative one clears. {2, 1} comes back before {2, -3} so that there is
    // a set flag to clear, and the indexes 7 and -1 then change nothing.
    for (const Case& c : {Case{2, 1, true}, Case{2, 0, false}, Case{2, 1, true}, Case{2, -3, false},
                          Case{7, 1, false}, Case{-1, 1, false}}) {
        notifyIdx(c.index, c.flag);
        EXPECT_EQ(widget.GetEntries()[2].selected, c.entry2Selected) << c.index << "," << c.flag;
    }
    // No current entry yet: no hook.
    EXPECT_TRUE(widget.updates.empty());

    // From here on entry 1 is current, and this is the condition under which the flag slot also
    // moves the current entry.
    ParameterSlot<void(int)>(owner, "SwitchParam")(1);
    widget.updates.clear();
    notifyIdx(0, 1);
    // Entries 0 and 1 are both selected now, and the current entry becomes the lowest selected
    // one.
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{0}));
    // Out of range: no flag changes, yet the current entry follows the first selected one.
    notifyIdx(5, 0);
    EXPECT_TRUE(widget.GetEntries()[0].selected);
    EXPECT_TRUE(widget.GetEntries()[1].selected);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
    // The view is updated a second time although the index was 0 already, so an update does not
    // imply that the current entry changed.
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{0, 0}));
}

TEST_F(ParameterBindingTest, SwitchParamOutOfRangeAndBelow)
{
    BoundWidget widget(&mTable, {0, 3, 8});
    SmartComponent& owner = widget;
    const auto switchParam = ParameterSlot<void(int)>(owner, "SwitchParam");
    GuiLogRecorder log;
    // Index 3 equals the entry count. It is kept as the current index, but all selections are
    // dropped and the view is updated without a parameter.
    switchParam(3);
    EXPECT_EQ(widget.GetCurrentIndex(), 3);
    for (const auto& entry : widget.GetEntries())
        EXPECT_FALSE(entry.selected);
    EXPECT_EQ(widget.updates.back(), kNone);
    EXPECT_EQ(log.CountGui("error", "Cannot find index 3 on the parameter controller list (size:3)"), 1u);
    // A negative index is raised to 0 and the view is updated with that entry's id. Unlike
    // SwitchParam(2), though, it selects nothing, so the current entry and the selection disagree
    // afterwards.
    switchParam(-1);
    EXPECT_EQ(widget.GetCurrentIndex(), 0);
    for (const auto& entry : widget.GetEntries())
        EXPECT_FALSE(entry.selected);
    EXPECT_EQ(widget.updates.back(), 0u);
}

TEST_F(ParameterBindingTest, ResetParamGivesTheCurrentDefaultToTheSelected)
{
    // Entry 1 has no controller: selected, it is skipped.
    BoundWidget widget(&mTable, {4, kNone, 8});
    SmartComponent& owner = widget;
    // The order sets up the case: entry 2 becomes current and supplies the default, then all
    // entries are selected and receive it.
    ParameterSlot<void(int)>(owner, "SwitchParam")(2);
    ParameterSlot<void()>(owner, "Parameter_NotifyAll")();
    ParameterSlot<void(const std::string&)>(owner, "ResetParam")("any text");
    // Id 4 has the default 0.25 of its own but gets 0.2, the default of the current P8.
    EXPECT_EQ(Written(Calls()), (std::vector<std::pair<int, float>>{{4, 0.2f}, {8, 0.2f}}));

    // Nothing to read a default from: logged, nothing thrown.
    BoundWidget empty(&mTable, {});
    GuiLogRecorder log;
    // With no entries the lookup of the default throws inside the slot, which catches it and logs
    // the text under the slot's and the component's name.
    ParameterSlot<void(const std::string&)>(empty, "ResetParam")("");
    EXPECT_EQ(log.CountGui("error", "Slot ResetParam in component 'k': An IViewControlled does not have its "
                                    "IParameterController param_id 4294967295"),
              1u);
}

TEST_F(ParameterBindingTest, SetParamIdForIndexRebindsOrOnlyTells)
{
    BoundWidget widget(&mTable, {4, 5});
    SmartComponent& owner = widget;
    const auto setId = ParameterSlot<void(int, int)>(owner, "SetParamIdForIndex");
    // The slot takes plain integers, and -1 arrives as kNoParamId, which unbinds the entry and
    // deletes its controller.
    setId(0, -1);
    EXPECT_EQ(Calls().deleted, 1);
    EXPECT_EQ(widget.GetEntries()[0].controller, nullptr);
    ParameterSlot<void()>(owner, "Parameter_NotifyAll")();
    ParameterSlot<void(double)>(owner, "SetParamValue")(0.5);
    // Entry 0 is selected as well but has no controller left, so id 5 receives the only write.
    EXPECT_EQ(Written(Calls()), (std::vector<std::pair<int, float>>{{5, 0.5f}}));

    widget.changes.clear();
    widget.updates.clear();
    // An index without an entry changes no binding, yet the hook and the view still get the values
    // as passed. Implementations of OnParamIdChanged must therefore check the index before using
    // it.
    setId(5, 2);
    setId(-1, 3);
    EXPECT_EQ(widget.GetEntries()[1].paramId, 5u);
    EXPECT_EQ(widget.changes, (std::vector<std::pair<int, ParamId>>{{5, 2}, {-1, 3}}));
    EXPECT_EQ(widget.updates, (std::vector<ParamId>{2, 3}));
}

} // namespace
