// The MIDI-learn overlay of a bound parameter: the assignment it shows, its
// tint and outline by mode, its visibility, and how it follows its entry.
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "MidiLearn/MidiAssignable.h"
#include "PaintProbe.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::MidiAssignable;
using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using OrvexTest::FakeController;
using OrvexTest::FakeMidiStore;
using OrvexTest::FakeParameter;

// The store is filled under this id and the bench's controller is built with it, so a lookup by
// parameter finds the stored assignments.
constexpr uint32_t kParamId = 7;

// The flags are positional in the tables below: Capable(false, false, true) is mapping capable B
// and nothing else, Capable(false, true) is A alone.
FakeParameter Capable(bool midi, bool a = false, bool b = false, bool second = false)
{
    FakeParameter parameter{"Cutoff"};
    parameter.midiAssignable = midi;
    parameter.mappingCapableA = a;
    parameter.mappingCapableB = b;
    parameter.secondMappingCapable = second;
    return parameter;
}

// A 40 x 20 widget inside a panel, its overlay bound to one fake parameter.
struct OverlayBench {
    // Without a store the overlay gets a null pointer, although the store member still exists and
    // can be filled.
    explicit OverlayBench(const FakeParameter& parameter, bool withStore = true)
        : controller(parameter, static_cast<int>(kParamId))
    {
        panel.setSize(100, 100);
        widget.setBounds(0, 0, 40, 20);
        panel.addAndMakeVisible(widget);
        // Init must be enough to take on the controller: later tests read the capabilities right
        // after construction, with no attach of their own.
        assignable.Init(withStore ? &store : nullptr, &widget, &controller);
    }
    // Paints the overlay over white; answers whether it applied.
    bool Paint(OrvexTest::PaintProbe& probe)
    {
        // Starts as false, so a paint callback that never runs counts as not applied.
        bool applied = false;
        probe.Paint([&](juce::Graphics& g) {
            // The white ground lets the tests tell pixels the overlay drew from pixels it left
            // alone.
            g.fillAll(juce::Colours::white);
            applied = assignable.PaintMidiLearnOverlay(g);
        });
        return applied;
    }

    // Members are destroyed in reverse order, so the overlay goes first, while the controller,
    // widget and store it was given still exist. Keep it declared last.
    FakeMidiStore store;
    juce::Component panel;
    SmartComponent widget{"k"};
    FakeController controller;
    MidiAssignable assignable;
};

TEST(MidiAssignable, InitRefusesANullParentBeforeStoringAnything)
{
    FakeMidiStore store;
    // An assignment is waiting under the right id, so the -1 expected below can't come from an
    // empty store.
    store.SetAssignments(kParamId, {{74, 3, false}});
    FakeController controller(Capable(true), static_cast<int>(kParamId));
    MidiAssignable assignable;
    EXPECT_EQ(CExceptionMessage([&] { assignable.Init(&store, nullptr, &controller); }), "Cannot have a parent null");
    // The refused Init must not have registered the overlay with the controller either.
    EXPECT_EQ(controller.AttachedMidiAssignable(), nullptr);
    // No store was kept: attaching looks nothing up and, with no widget, the parameter is not learnable.
    assignable.AttachParamController(&controller);
    EXPECT_EQ(assignable.GetAssignedController(), -1);
    // The parameter itself is learnable here, so the false answer comes from the missing widget.
    EXPECT_FALSE(assignable.IsMidiAssignable());
    EXPECT_EQ(controller.AttachedMidiAssignable(), &assignable);
}

TEST(MidiAssignable, ShownAssignmentPrefersTheExclusiveController)
{
    struct Case {
        const char* what;
        std::vector<FakeMidiStore::Assignment> stored;
        // The expected result; -1 for both controller and channel means no assignment is shown.
        int controller;
        int channel;
    };
    // The third value of an assignment marks it non-exclusive. With {10, 1, true} before {74, 3,
    // false} the first is passed over and 74 on channel 3 is shown; with two exclusive ones, the
    // earlier wins.
    const Case cases[] = {
        {"none", {}, -1, -1},
        {"one exclusive", {{74, 3, false}}, 74, 3},
        {"the first of several exclusive", {{20, 0, false}, {74, 3, false}}, 20, 0},
        {"the exclusive one after a non-exclusive one", {{10, 1, true}, {74, 3, false}}, 74, 3},
        {"all non-exclusive: the shown one stays", {{10, 1, true}, {11, 1, true}}, 5, 2},
    };
    for (const Case& c : cases) {
        OverlayBench bench(Capable(true));
        // Puts a known value in place, so that the rows can tell a reset from a value left alone:
        // an empty store must turn 5 and 2 into -1 and -1, while non-exclusive entries must leave
        // them.
        bench.assignable.SetAssignedController(5, 2);
        bench.store.SetAssignments(kParamId, c.stored);
        // Init attached this controller while the store was still empty. Attaching it again, after
        // the store is filled, is what makes the overlay look the assignments up.
        bench.assignable.AttachParamController(&bench.controller);
        EXPECT_EQ(bench.assignable.GetAssignedController(), c.controller) << c.what;
        EXPECT_EQ(bench.assignable.GetAssignedChannel(), c.channel) << c.what;
    }
}

TEST(MidiAssignable, AttachTakesTheCapabilitiesAndClearsTheSelections)
{
    // A and B differ on purpose, so mixing up the two flags would fail the test.
    OverlayBench bench(Capable(true, false, true, true));
    EXPECT_TRUE(bench.assignable.IsMidiAssignable());
    EXPECT_FALSE(bench.assignable.IsMappingCapableA());
    EXPECT_TRUE(bench.assignable.IsMappingCapableB());
    EXPECT_TRUE(bench.assignable.IsSecondMappingCapable());
    bench.assignable.SetLearnTargetSelected(true);
    bench.assignable.SetMappingSourceSelected(true);
    bench.assignable.SetMappingTargetModeOn(true);
    // Target mode alone gives the available tint, so the selected one proves that the mapping
    // source selection took hold before the next attach has to clear it.
    EXPECT_EQ(bench.assignable.GetOverlayColour(), juce::Colour(MidiAssignable::kSelectedFill));

    // Capable of nothing, so a flag still true after the attach would be left over from the first
    // controller.
    FakeController other(Capable(false), 9);
    bench.assignable.AttachParamController(&other);
    EXPECT_FALSE(bench.assignable.IsLearnTargetSelected());
    EXPECT_FALSE(bench.assignable.IsMidiAssignable());
    EXPECT_FALSE(bench.assignable.IsMappingCapableB());
    EXPECT_EQ(other.AttachedMidiAssignable(), &bench.assignable);
}

TEST(MidiAssignable, TintAndOutlineByMode)
{
    using Setup = std::function<void(MidiAssignable&)>;
    struct Case {
        const char* what;
        FakeParameter parameter;
        Setup setup;
        // Whether painting applies is separate from the tint: learn mode on a parameter that can't
        // be learned applies, yet has no tint.
        bool applies;
        uint32_t colour;
        bool outline;
    };
    const uint32_t none = MidiAssignable::kNoTint;
    const uint32_t available = MidiAssignable::kAvailableFill;
    const uint32_t selected = MidiAssignable::kSelectedFill;
    // Where modes overlap, second mapping comes before learn, and learn before mapping. The
    // overlapping rows are set up so that the losing mode would give the other tint.
    const Case cases[] = {
        {"no mode on", Capable(true), [](MidiAssignable&) {}, false, none, false},
        {"learn, unassigned", Capable(true), [](MidiAssignable& m) { m.SetMidiLearnOn(true); }, true, available, false},
        {"learn, assigned", Capable(true),
         [](MidiAssignable& m) {
             m.SetMidiLearnOn(true);
             m.SetAssignedController(74, 3);
         },
         true, selected, false},
        {"learn target", Capable(true),
         [](MidiAssignable& m) {
             m.SetMidiLearnOn(true);
             // Being the learn target adds the outline and leaves the tint alone; the fill is
             // still the available one because nothing is assigned.
             m.SetLearnTargetSelected(true);
         },
         true, available, true},
        {"learn on a parameter that is not learnable", Capable(false),
         [](MidiAssignable& m) { m.SetMidiLearnOn(true); }, true, none, false},
        {"mapping target mode, unselected", Capable(false, false, true),
         [](MidiAssignable& m) { m.SetMappingTargetModeOn(true); }, true, available, false},
        {"mapping mode, target selected", Capable(false, false, true),
         [](MidiAssignable& m) {
             m.SetMappingModeOn(true);
             m.SetMappingTargetSelected(true);
         },
         true, selected, false},
        {"mapping source selected: outlined", Capable(false, false, true),
         [](MidiAssignable& m) {
             m.SetMappingModeOn(true);
             // A selected source gets the same fill as a selected target; the outline is what sets
             // it apart.
             m.SetMappingSourceSelected(true);
         },
         true, selected, true},
        {"learn overrides the mapping tint", Capable(true, false, true),
         [](MidiAssignable& m) {
             m.SetMappingModeOn(true);
             m.SetMappingTargetSelected(true);
             // Mapping alone would give the selected tint here. Learn is on with nothing assigned,
             // so the result drops to available.
             m.SetMidiLearnOn(true);
         },
         true, available, false},
        {"second mapping wins over learn", Capable(true, false, false, true),
         [](MidiAssignable& m) {
             m.SetMidiLearnOn(true);
             // The assignment would make learn show the selected tint; available therefore comes
             // from the unselected second mapping.
             m.SetAssignedController(74, 3);
             m.SetSecondMappingModeOn(true);
         },
         true, available, false},
        {"second mapping, selected", Capable(false, false, false, true),
         [](MidiAssignable& m) {
             m.SetSecondMappingModeOn(true);
             m.SetSecondMappingSelected(true);
         },
         true, selected, false},
        {"mappable only: no tint, still outlined", Capable(false, true),
         [](MidiAssignable& m) {
             // Capability A is enough for the mode to be accepted and the paint to apply, but the
             // mapping tint needs B. The outline follows the learn target selection even with
             // learn mode off.
             m.SetMappingModeOn(true);
             m.SetLearnTargetSelected(true);
         },
         true, none, true},
        {"guards refuse: nothing changes", Capable(true),
         [](MidiAssignable& m) {
             // The parameter is learnable but has no mapping capability, so each of these setters
             // must leave the overlay as it was, and painting reports false.
             m.SetMappingModeOn(true);
             m.SetMappingTargetModeOn(true);
             m.SetMappingSourceSelected(true);
             m.SetSecondMappingModeOn(true);
         },
         false, none, false},
    };
    for (const Case& c : cases) {
        // A new bench for each row, so no mode or selection carries over from the row before.
        OverlayBench bench(c.parameter);
        c.setup(bench.assignable);
        OrvexTest::PaintProbe probe(40, 20, juce::Colours::white, c.what);
        EXPECT_EQ(bench.Paint(probe), c.applies) << c.what;
        EXPECT_EQ(bench.assignable.GetOverlayColour(), juce::Colour(c.colour)) << c.what;
        // The outline is a 2-pixel black line on the bounds inset by 1.
        EXPECT_EQ(probe.At(1, 10) == juce::Colours::black, c.outline) << c.what;
        // The centre stays white even in rows whose tint is selected: painting draws the outline
        // at most, and the tint is handed out through GetOverlayColour.
        EXPECT_EQ(probe.At(20, 10), juce::Colours::white) << c.what << ": the widget fills its own shape";
    }
}

TEST(MidiAssignable, HiddenWhileDisabledUnlessReactingToTheMouse)
{
    struct Case {
        const char* what;
        bool widgetDisabled;
        bool panelDisabled;
        bool reacts;
        bool withStore;
        bool applies;
    };
    const Case cases[] = {
        {"enabled", false, false, false, true, true},
        {"disabled", true, false, false, true, false},
        {"inside a disabled panel", false, true, false, true, false},
        {"disabled, reacting to the mouse", true, false, true, true, true},
        {"no assignment store", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        OverlayBench bench(Capable(true), c.withStore);
        // With learn on and nothing assigned, a visible overlay has the available tint in every
        // row.
        bench.assignable.SetMidiLearnOn(true);
        bench.widget.setEnabled(!c.widgetDisabled);
        // The widget's own flag stays enabled in the panel row; JUCE reports a component as
        // disabled when a parent is.
        bench.panel.setEnabled(!c.panelDisabled);
        bench.widget.mReactToMouseWhenDisabled = c.reacts;
        OrvexTest::PaintProbe probe(40, 20, juce::Colours::white, c.what);
        EXPECT_EQ(bench.Paint(probe), c.applies) << c.what;
        // Reads as (widget or panel disabled) ? !reacts : false. The store plays no part: without
        // one, painting doesn't apply, yet the tint is still the available one.
        const bool hidden = c.widgetDisabled || c.panelDisabled ? !c.reacts : false;
        EXPECT_EQ(bench.assignable.GetOverlayColour(),
                  juce::Colour(hidden ? MidiAssignable::kNoTint : MidiAssignable::kAvailableFill))
            << c.what;
    }
}

TEST(MidiAssignable, AssignmentTakesTheMouseOnlyInAModeThatApplies)
{
    using Setup = std::function<void(MidiAssignable&)>;
    const struct {
        const char* what;
        FakeParameter parameter;
        Setup setup;
        // True needs both a mode that is on and the capability that mode uses. Mapping mode with A
        // alone is accepted, as the tint table shows, but doesn't take the mouse; all capabilities
        // with no mode on don't either.
        bool active;
    } cases[] = {
        {"learn, learnable", Capable(true), [](MidiAssignable& m) { m.SetMidiLearnOn(true); }, true},
        {"learn, not learnable", Capable(false), [](MidiAssignable& m) { m.SetMidiLearnOn(true); }, false},
        {"mapping mode, B", Capable(false, false, true), [](MidiAssignable& m) { m.SetMappingModeOn(true); }, true},
        {"mapping target mode, B", Capable(false, false, true),
         [](MidiAssignable& m) { m.SetMappingTargetModeOn(true); }, true},
        {"mapping mode, A only", Capable(false, true), [](MidiAssignable& m) { m.SetMappingModeOn(true); }, false},
        {"second mapping", Capable(false, false, false, true),
         [](MidiAssignable& m) { m.SetSecondMappingModeOn(true); }, true},
        {"nothing on", Capable(true, true, true, true), [](MidiAssignable&) {}, false},
    };
    for (const auto& c : cases) {
        OverlayBench bench(c.parameter);
        c.setup(bench.assignable);
        EXPECT_EQ(bench.assignable.IsAssignmentActive(), c.active) << c.what;
    }
}

// A widget whose binding can be rebound and whose entries can move.
class Bound : public SmartComponent, public IViewControlled {
public:
    // SmartComponent comes first in the base list, so it is already constructed when this is
    // passed on to IViewControlled.
    Bound(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator* generator,
          const std::vector<ParamId>& ids)
        : SmartComponent("k"), IViewControlled(generator, ids, this)
    {
    }
    // Nothing to refresh, since the test reads the entries directly.
    void UpdateViewFromModel(ParamId) override {}
};

TEST(MidiAssignable, FollowsItsEntry)
{
    // Declared before the widget so that it outlives it, as the widget holds a pointer to it as
    // its generator.
    OrvexTest::FakeParameterTable table;
    table.mParameters = {FakeParameter{"A"}, FakeParameter{"B"}};
    Bound widget(&table, {0, 1});
    // Overlays are bound without a store, as this test looks at the links between overlay and
    // controller and not at assignments.
    for (const auto& entry : widget.GetEntries())
        widget.GetMidiAssignable(entry.paramId).Init(nullptr, &widget, entry.controller.get());

    // A moved entry: its controller now tells the moved overlay.
    auto entry = std::move(const_cast<IViewControlled::Entry&>(widget.GetEntries()[0]));
    // A cast to a reference throws if the table made another kind of controller, so the test can't
    // go on with a wrong one.
    const auto& controller = dynamic_cast<const FakeController&>(*entry.controller);
    // The overlay has a new address after the move, so the pointer held by the controller must
    // have been renewed; the old one would lead to the emptied entry.
    EXPECT_EQ(controller.AttachedMidiAssignable(), &entry.midiAssignable);

    // An unbound entry forgets its controller, which is deleted.
    widget.SetParamIdForIndex(1, Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId, false);
    // Index 1 is used because entry 0 has been moved from. A pointer kept here would dangle once
    // the controller is gone.
    EXPECT_EQ(widget.GetEntries()[1].midiAssignable.GetParamController(), nullptr);
    EXPECT_FALSE(widget.GetEntries()[1].midiAssignable.IsMidiAssignable());
}

} // namespace
