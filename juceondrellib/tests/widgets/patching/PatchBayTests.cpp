// The patch bay: jacks read from XML, the manager's construction errors,
// cable placement, the drag gestures with their undo step, the context menus,
// hidden jacks, the timer's repaint test and the stackable jacks.
#include "PatchTestSupport.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/patching/StackableCableInput.h"
#include "widgets/patching/StackableCableOutput.h"

#include <boost/signals2.hpp>
#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CableInput;
using Ondrel::JuceOndrelLib::CableManager;
using Ondrel::JuceOndrelLib::CableOutput;
using Ondrel::JuceOndrelLib::StackableCableInput;
using Ondrel::JuceOndrelLib::StackableCableOutput;

// One jack made by its tag from inline XML, with styles and constants.
template <class Jack>
std::unique_ptr<Jack> MakeJack(PatchBuilder& builder, const std::string& tag, const std::string& attributes)
{
    MutableXml node("<" + tag + " title='j' " + attributes + "/>");
    bool children = false;
    std::unique_ptr<DUI::SmartComponent> made(builder.CreateComponentFromTag(node.Root(), tag, "j", children));
    // The cast comes before the release: if the tag made another type, the smart pointer still
    // owns the component and deletes it, and the caller gets null.
    auto* jack = dynamic_cast<Jack*>(made.get());
    if (jack == nullptr)
        return nullptr;
    made.release();
    return std::unique_ptr<Jack>(jack);
}


// Jacks are made one at a time, without a patch around them, to show where each value comes from:
// the node's own attribute wins over the predefined style, and the style wins over the default.
TEST(PatchJacks, AttributesFromTheNodeTheStyleAndTheConstants)
{
    PatchParameters table;
    AddSmallPatchParameters(table);
    PatchBuilder builder(table);
    MutableXml styles("<s none-index='2' bypass-index='0' cable-color='FF102030'/>");
    builder.Shared().mPredefinedStyles["jack"] = styles.Root();
    builder.Shared().mStringConstants["SOURCE"] = "B";

    // Parameter ids count from 0, so In 2 has id 1. An index that neither the node nor a style
    // gives stays at -1, which keeps it apart from item 0.
    auto plain = MakeJack<CableInput>(builder, "cableinput", "param='In 2'");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mParamId, 1);
    EXPECT_EQ(plain->mNoneIndex, -1);
    EXPECT_EQ(plain->mBypassIndex, -1);
    // An attribute that is present but holds no number reads as 0, not as the -1 of a missing one.
    EXPECT_EQ(MakeJack<CableInput>(builder, "cableinput", "param='In 1' none-index='abc'")->mNoneIndex, 0);
    auto styled = MakeJack<CableInput>(builder, "cableinput", "param='In 1' predefined-style='jack' none-index='3'");
    // The node's 3 replaces the style's 2, while the bypass index, which the node leaves out, is
    // still taken from the style.
    EXPECT_EQ(styled->mNoneIndex, 3);
    EXPECT_EQ(styled->mBypassIndex, 0);

    EXPECT_EQ(MakeJack<CableOutput>(builder, "cableoutput", "out-target='A' predefined-style='jack'")->mCableColour,
              juce::Colour(0xFF102030));
    EXPECT_EQ(MakeJack<CableOutput>(builder, "cableoutput", "out-target='A' predefined-style='jack' cable-color='FFFF0000'")
                  ->mCableColour,
              juce::Colour(0xFFFF0000));
    EXPECT_EQ(MakeJack<CableOutput>(builder, "cableoutput", "out-target='A'")->mCableColour.getARGB(), 0u);
    EXPECT_EQ(MakeJack<CableOutput>(builder, "cableoutput", "out-target='SOURCE'")->mTarget, "B");
    // With the variable syntax on, the constant is written inside ${}; with it off, the bare name
    // above is replaced. The flag belongs to the shared builder, so it is put back before the next
    // jacks are made.
    builder.Shared().mVariableSyntax = true;
    EXPECT_EQ(MakeJack<CableOutput>(builder, "cableoutput", "out-target='${SOURCE}'")->mTarget, "B");
    builder.Shared().mVariableSyntax = false;
    EXPECT_EQ(CExceptionMessage([&] { MakeJack<CableOutput>(builder, "cableoutput", "cable-color='FF000000'"); }),
              "Attribute (out-target) required not defined");
    EXPECT_EQ(CExceptionMessage([&] { MakeJack<CableOutput>(builder, "stackable_cableoutput", ""); }),
              "Attribute (out-target) required not defined");
}

TEST(PatchManager, ConstructionErrors)
{
    // Valid attributes for the small patch. Most cases start from them and break one thing, so
    // that the expected message can be put down to that one change.
    const std::string three = "param='In 1,In 2,In 3' nb-inputs='3' nb-outputs='5' none-index='1'";
    struct Case {
        std::string what;
        std::string gui;
        std::string error; // the start of the build's message
    };
    // In SmallPatchGui the second argument adds elements and the third leaves out the standard
    // jack with that title, so giving both swaps a jack for another. Output targets are items of
    // the parameter: C is item 4, so nb-outputs='5' admits it and nb-outputs='4', with items 0 to
    // 3, does not.
    const std::vector<Case> cases = {
        {"no nb-outputs", SmallPatchGui("param='In 1,In 2,In 3' nb-inputs='3' none-index='1'"),
         "Attribute (nb-outputs) required not defined"},
        {"more inputs than parameters", SmallPatchGui("param='In 1,In 2,In 3' nb-inputs='4' nb-outputs='5' none-index='1'"),
         "Cable Manager - The number of cable inputs does not match the number of parameters"},
        {"a continuous parameter", SmallPatchGui("param='In 1,In 2,Cutoff' nb-inputs='3' nb-outputs='5' none-index='1'"),
         "IViewControlled - The parameter Cutoff(attached to P) should be discrete but isn't, maybe you forgot to "
         "assign an item list for this parameter."},
        {"a missing input jack", SmallPatchGui(three, "", "P In 2"), "Cable Manager - Cable input not found: P In 2"},
        {"an input jack of another parameter",
         SmallPatchGui(three, "<cableinput title='P In 2' param='Cutoff' x='40' y='130' w='20' h='20'/>", "P In 2"),
         "Cable Manager - Param id for cable input: P In 2 not found in the cable manager param list"},
        {"a missing output jack", SmallPatchGui(three, "", "P Out 3"), "Cable Manager - Cable output not found: P Out 3"},
        {"an unknown target",
         SmallPatchGui(three, "<cableoutput title='P Out 3' out-target='Foo' x='320' y='140' w='20' h='20'/>", "P Out 3"),
         "Cable Manager - Target : Foo, for cable ouput: P Out 3 not found in the cable manager out target list"},
        {"a target beyond nb-outputs",
         SmallPatchGui("param='In 1,In 2,In 3' nb-inputs='3' nb-outputs='4' none-index='1'",
                       "<cableoutput title='P Out 4' out-target='C' x='320' y='200' w='20' h='20'/>", "P Out 4"),
         "Cable Manager - Target : C, for cable ouput: P Out 4 is beyond nb-outputs"},
        {"an input submenu naming a fourth input", SmallPatchGui(three, "<input-submenu title='T' display-order='0_9'/>"),
         "display-order 0_9 attribute on component P out of order for indexParam 9"},
        {"an output submenu longer than the inputs",
         SmallPatchGui(three, "<output-submenu title='T' display-order='0_1_2_3'/>"),
         "display-order 0_1_2_3 attribute on component P not well formed (idxVstX_idxVstY_...)"},
        {"a bad finger_active", SmallPatchGui(three + " finger_active='yes'"),
         "Invalid argument for attribute finger_active"},
        {"an unknown style", SmallPatchGui(three + " predefined-style='nostyle'"), "Style nostyle not existing"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, table and builder, so that no message or registered jack
        // is left over from the case before.
        ResourceFolderFixture resources;
        PatchParameters table;
        AddSmallPatchParameters(table);
        PatchBuilder builder(table);
        EXPECT_FALSE(builder.Build(resources.Write("gui.xml", c.gui))) << c.what;
        EXPECT_EQ(builder.ErrorMessage().find(c.error) != std::string::npos, true)
            << c.what << ": " << builder.ErrorMessage();
    }
}

// Covers the way from XML to a drawn cable: the manager reads its attributes, finds its jacks by
// title, and then shows, hides and places one cable per input whenever that input's parameter
// changes.
TEST(PatchManager, BindsJacksAndPlacesCablesFromTheParameters)
{
    SmallPatch patch(SmallPatchGui("param='In 1,In 2,In 3' nb-inputs='3' nb-outputs='5' none-index='1' gravity='250' "
                                   "finger_active='0'",
                                   "<input-submenu title='Ins' display-order='2_0'/><input-submenu title='No'/>"
                                   "<output-submenu title='Outs' display-order='2_3_4'/>"));
    CableManager& manager = *patch.manager;
    EXPECT_EQ(manager.GetInputCount(), 3);
    EXPECT_EQ(manager.GetNoneIndex(), 1);
    // With no drag yet, the source index rests at the none index.
    EXPECT_EQ(manager.GetDragSourceIndex(), 1);
    // Gravity and the finger switch come from the attributes; the mass is not given and keeps its
    // default.
    EXPECT_EQ(manager.GetPhysics().gravity, 250.0);
    EXPECT_FALSE(manager.GetPhysics().fingerActive);
    EXPECT_EQ(manager.GetPhysics().mass, 0.01);
    ASSERT_EQ(manager.GetInputSubMenus().size(), 1u); // the one without display-order is skipped
    EXPECT_EQ(manager.GetInputSubMenus()[0].items.size(), 2u);
    // Titles count from 1 and indices from 0. P Out 3 is therefore index 2, which is target A; P
    // Out 4 is B with item 3, and P Out 5 is C with item 4. The drags and menus below rely on this
    // shift.
    EXPECT_EQ(manager.GetOutputs()[2], &patch.Jack("P Out 3"));
    EXPECT_EQ(manager.GetInputs()[1], &patch.Jack("P In 2"));
    EXPECT_EQ(manager.GetCurrentCable().GetStyle().getName(), "Current Cable");
    EXPECT_TRUE(manager.isTimerRunning());
    EXPECT_EQ(manager.getTimerInterval(), 25);
    // The cables are as wide as the first input jack.
    EXPECT_EQ(manager.GetCable(0)->GetStyle().GetThickness(), 20);

    // At or below the none index, or from a hidden output: no cable.
    for (const int index : {0, 1})
        patch.table.SetFromHost(0, Item(index));
    EXPECT_FALSE(manager.GetCable(0)->GetStyle().isVisible());
    patch.table.SetFromHost(0, Item(3)); // B: the fourth output
    const auto& cable = *manager.GetCable(0);
    EXPECT_TRUE(cable.GetStyle().isVisible());
    // The last shade is the light core of the tube. It differs from the cable's colour in
    // saturation and brightness, so the hue is what can be compared.
    EXPECT_NEAR(cable.GetStyle().GetShades()[255].getHue(), juce::Colour(0xFF30A0E0).getHue(), 0.01f);
    // The chain runs from the input to the output: its first particle sits on the input jack and
    // its last on the output jack.
    EXPECT_EQ(cable.GetParticles().front().x, 50.0); // the input jack's centre
    EXPECT_EQ(cable.GetParticles().front().y, 50.0);
    EXPECT_EQ(cable.GetParticles().back().x, 330.0); // the output's
    EXPECT_EQ(cable.GetParticles().back().y, 210.0);
    EXPECT_EQ(manager.GetInputIndex(0), 3);

    // The menu slots: items numbered across the submenus; out of range changes nothing.
    const auto call = [&manager](const std::string& name, int a, int b) {
        // A slot is looked up by name and holds a std::function. Get returns null if the stored
        // type differs, so the signature is checked here as well as the name.
        DUI::SignalInfo slot;
        ASSERT_TRUE(manager.GetSlot(name, slot)) << name;
        const auto* function = slot.value.Get<std::function<void(int, int)>>();
        ASSERT_NE(function, nullptr) << name;
        (*function)(a, b);
    };
    // The number is a position in the menu, not a parameter index. The display order 2_0 gives
    // positions 0 and 1, so 1 disables the second entry, while 2 and -1 hit nothing.
    call("SetInputMenuItemEnabled", 1, 0);
    call("SetInputMenuItemEnabled", 2, 0);
    call("SetInputMenuItemEnabled", -1, 0);
    call("SetOutputSubMenuEnabled", 0, 0);
    // There is one output submenu, so index 1 is out of range and must leave the first one
    // disabled.
    call("SetOutputSubMenuEnabled", 1, 1);
    // Position 2 in the order 2_3_4 is the third entry, the one for output index 4.
    call("SetOutputMenuItemEnabled", 2, 0);
    EXPECT_TRUE(manager.GetInputSubMenus()[0].items[0].enabled);
    EXPECT_FALSE(manager.GetInputSubMenus()[0].items[1].enabled);
    EXPECT_FALSE(manager.GetOutputSubMenus()[0].enabled);
    EXPECT_FALSE(manager.GetOutputSubMenus()[0].items[2].enabled);
    EXPECT_EQ(patch.table.writes.size(), 0u) << "placing cables writes nothing";
}

// Each block builds its own patch, so its list of writes starts empty and can be compared whole. A
// gesture is made of Drag calls on the starting jack, a PointAt that sets what lies under the
// pointer, and a Release on the starting jack again, not on the target.
TEST(PatchManager, DragsWriteTheInputsAndFormOneUndoStep)
{
    // From an output, dropped on an input: one write, no undo transaction.
    {
        SmallPatch patch;
        patch.Drag("P Out 4");
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::FromOutput);
        // Borders mark the jacks where the cable may land: the inputs for a drag from an output.
        EXPECT_TRUE(patch.Jack("P In 1").IsBorderShown());
        EXPECT_FALSE(patch.Jack("P Out 3").IsBorderShown());
        EXPECT_TRUE(patch.manager->GetCurrentCable().GetStyle().isVisible());
        patch.Drag("P Out 4");
        patch.PointAt("P In 2");
        patch.Release("P Out 4");
        // P Out 4 has index 3, so In 2, which is parameter 1, receives item 3.
        EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{1, Item(3)}}));
        EXPECT_EQ(patch.table.undo.begins, 0);
        EXPECT_FALSE(patch.Jack("P In 1").IsBorderShown());
        EXPECT_FALSE(patch.manager->GetCurrentCable().GetStyle().isVisible());
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::Idle);
        // Dropped on an output or on the panel: nothing.
        for (const bool onPanel : {false, true}) {
            patch.Drag("P Out 3");
            if (onPanel)
                patch.PointAtPanel();
            else
                patch.PointAt("P Out 5");
            patch.Release("P Out 3");
        }
        EXPECT_EQ(patch.table.writes.size(), 1u);
    }
    // From a connected input to another input: the cable leaves at once, lands once, one undo step.
    {
        SmallPatch patch;
        // A change from the host is not listed in writes, so the list below begins with the drag's
        // own unplugging.
        patch.table.SetFromHost(0, Item(4));
        patch.Drag("P In 1");
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::FromConnectedInput);
        // The input goes to the none index as soon as the drag starts, and the transaction opened
        // with it stays open until the release. This is what lets the unplugging and the landing
        // be undone together.
        EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{0, Item(1)}}));
        EXPECT_TRUE(patch.manager->HasOpenTransaction());
        // A cable pulled off an input keeps its output end, so the other inputs are the targets
        // here, not the outputs.
        EXPECT_TRUE(patch.Jack("P In 3").IsBorderShown());
        EXPECT_FALSE(patch.Jack("P Out 5").IsBorderShown());
        patch.PointAt("P In 3");
        patch.Release("P In 1");
        EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{0, Item(1)}, {2, Item(4)}}));
        EXPECT_FALSE(patch.manager->HasOpenTransaction());
        EXPECT_EQ(patch.table.undo.begins, 1);
        EXPECT_EQ(patch.table.undo.ends, 1);
        // One undo takes back both writes: In 1 returns to item 4 and In 3 to the 0.0 it had
        // before it was ever set.
        patch.table.undo.Undo();
        EXPECT_EQ(patch.Value(0), Item(4));
        EXPECT_EQ(patch.Value(2), 0.0f);
        EXPECT_TRUE(patch.manager->GetCable(0)->GetStyle().isVisible()) << "undo redraws the patch";
        // Let go over the panel: the input stays unplugged.
        patch.Drag("P In 1");
        patch.PointAtPanel();
        patch.Release("P In 1");
        EXPECT_EQ(patch.Value(0), Item(1));
        EXPECT_FALSE(patch.manager->GetCable(0)->GetStyle().isVisible());
    }
    // From an unconnected input to an output: the none index first, then the output's item.
    {
        SmallPatch patch;
        patch.Drag("P In 2");
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::FromUnconnectedInput);
        // With no output behind it yet, the cable looks for one, so the borders appear on the
        // outputs and not on the other inputs.
        EXPECT_TRUE(patch.Jack("P Out 5").IsBorderShown());
        EXPECT_FALSE(patch.Jack("P In 3").IsBorderShown());
        patch.PointAt("P Out 5");
        patch.Release("P In 2");
        EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{1, Item(1)}, {1, Item(4)}}));
    }
    // Popup drags are ignored; the free end follows the mouse at once.
    {
        SmallPatch patch;
        patch.Drag("P Out 3", juce::ModifierKeys::rightButtonModifier);
        patch.Drag("P Out 3", juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::Idle);
        patch.Drag("P Out 3");
        auto& rope = patch.manager->GetCurrentCable();
        // A copy, because the drag moves the rope's own particles; a reference would show the new
        // positions on both sides of the comparison.
        const std::vector<Ondrel::JuceOndrelLib::CableParticle> before = rope.GetParticles();
        DUI::SmartComponent& jack = patch.Jack("P In 3");
        // The jack stands at (40, 220), so the point (7, 2) inside it is (47, 222) for the
        // manager, where the free end must be at once.
        patch.manager->onSmartComponentMouseDrag(&jack, MouseAt(jack, juce::ModifierKeys::leftButtonModifier, 7.0f, 2.0f));
        const auto& after = rope.GetParticles();
        // The shift is cut to whole pixels and then shared out along the 40 particles: particle m
        // moves by m / 39 of it. Particle 20 goes a little over half the way, particle 38 nearly
        // all of it, and the fixed front end stays.
        const double dx = static_cast<int>(47.0 - before.back().x), dy = static_cast<int>(222.0 - before.back().y);
        for (const size_t m : {size_t(1), size_t(20), size_t(38)}) {
            EXPECT_NEAR(after[m].x - before[m].x, dx * static_cast<double>(m) / 39.0, 1e-9) << m;
            EXPECT_NEAR(after[m].y - before[m].y, dy * static_cast<double>(m) / 39.0, 1e-9) << m;
        }
        EXPECT_EQ(after.back().x, 47.0);
        EXPECT_EQ(after.back().y, 222.0);
        EXPECT_EQ(after.front().x, before.front().x);
    }
}

TEST(PatchManager, DraggedYReachesItsSignal)
{
    SmallPatch patch;
    std::vector<int> ys;
    DUI::SignalInfo signal;
    ASSERT_TRUE(patch.manager->GetSignal("ComponentDraggedY", signal));
    // The signal is handed out as a pointer to the manager's own object, so connecting through it
    // reaches the signal that the drag raises.
    auto* raised = signal.value.Get<boost::signals2::signal<void(int)>*>();
    ASSERT_NE(raised, nullptr);
    (*raised)->connect([&ys](int y) { ys.push_back(y); });
    patch.Drag("P In 2");
    patch.Drag("P In 2", juce::ModifierKeys::rightButtonModifier);
    // One value arrives: the drag with the right button adds none.
    EXPECT_EQ(ys, (std::vector<int>{134}));
}

// In the menu text, # marks the header, > a submenu, + a tick and -- a separator, and the number
// before a colon is the entry's id. Ids from 10 up are a jack's index plus 10, so 12 is input or
// output 2. Id 1 sets the bypass index, 2 removes, and 0 means that the menu was dismissed.
TEST(PatchManager, MenusOfOutputsAndInputs)
{
    SmallPatch patch(SmallPatchGui(
        "param='In 1,In 2,In 3' nb-inputs='3' nb-outputs='5' none-index='1'",
        "<input-submenu title='Ins' display-order='2_0'/><output-submenu title='Osc' display-order='2_3'/>"
        "<output-submenu title='Other' display-order='4'/>"
        "<cableinput title='P In 3' param='In 3' none-index='1' bypass-index='0' x='40' y='220' w='20' h='20'/>",
        "P In 3"));
    // Output C (item 4), nothing plugged: no "Remove Connections".
    EXPECT_EQ(patch.MenuText("P Out 5"), "#C|>Ins(12:In 3|10:In 1)");
    patch.table.SetFromHost(0, Item(4));
    patch.table.SetFromHost(1, Item(4));
    EXPECT_EQ(patch.MenuText("P Out 5"), "#C|>Ins(12:In 3|10:In 1)|--|2:Remove Connections");
    patch.manager->ApplyMenuResult(&patch.Jack("P Out 5"), 0); // dismissed
    EXPECT_TRUE(patch.table.writes.empty());
    // Chosen from an output's menu, 12 names input 2, which then receives this output's item 4.
    patch.manager->ApplyMenuResult(&patch.Jack("P Out 5"), 12);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{2, Item(4)}}));
    // Removing from an output frees each input plugged into it, in input order: the two set by the
    // host and the one that the menu has just connected.
    patch.manager->ApplyMenuResult(&patch.Jack("P Out 5"), 2);
    EXPECT_EQ(patch.table.writes,
              (std::vector<PatchWrite>{{2, Item(4)}, {0, Item(1)}, {1, Item(1)}, {2, Item(1)}}));
    patch.table.writes.clear();

    // Input 1 at B: its submenu and entry ticked; "Remove Connection" since B is not its none index.
    patch.table.SetFromHost(0, Item(3));
    // B is item 3, so entry 13 is ticked, and so is the submenu that holds it, which shows the way
    // to the current source.
    EXPECT_EQ(patch.MenuText("P In 1"), "#In 1|>Osc+(12:A|13:B+)|>Other(14:C)|--|2:Remove Connection");
    // A jack without its own none index uses the manager's: nothing to remove at the none index.
    patch.table.SetFromHost(0, Item(1));
    EXPECT_EQ(patch.MenuText("P In 1"), "#In 1|>Osc(12:A|13:B)|>Other(14:C)|--");
    // The answer is applied by its id alone, without asking whether the menu offered it: the none
    // index is written although the input already has it.
    patch.manager->ApplyMenuResult(&patch.Jack("P In 1"), 2);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{0, Item(1)}}));
    // Input 3 has a bypass index: offered at the manager's none index only.
    patch.table.SetFromHost(2, Item(1));
    EXPECT_EQ(patch.MenuText("P In 3"), "#In 3|>Osc(12:A|13:B)|>Other(14:C)|--|1:Bypass Default Connection");
    patch.table.SetFromHost(2, Item(2));
    EXPECT_EQ(patch.MenuText("P In 3"), "#In 3|>Osc+(12:A+|13:B)|>Other(14:C)|--|2:Remove Connection");
    patch.table.writes.clear();
    // In 3 gets its bypass index 0 from id 1, output C from id 14 and its none index 1 from id 2.
    patch.manager->ApplyMenuResult(&patch.Jack("P In 3"), 1);
    patch.manager->ApplyMenuResult(&patch.Jack("P In 3"), 14);
    patch.manager->ApplyMenuResult(&patch.Jack("P In 3"), 2);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{2, Item(0)}, {2, Item(4)}, {2, Item(1)}}));

    // A right click (or ctrl) shows the jack's menu through the library's runner; its answer is applied.
    patch.table.writes.clear();
    int shown = 0;
    // Takes the place of the real menu while in scope and answers through the callback at once, so
    // the test does not wait for a user.
    Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower shower(
        [&shown](const juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                 Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) {
            ++shown;
            EXPECT_EQ(SmallPatch::Describe(menu).substr(0, 2), "#C");
            // Id 10 is input 0. The menu belongs to output C, so each of the two showings writes
            // item 4 to In 1.
            done(10);
        });
    DUI::SmartComponent& out = patch.Jack("P Out 5");
    patch.manager->onSmartComponentClicked(&out, MouseAt(out, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ(shown, 0);
    patch.manager->onSmartComponentClicked(&out, MouseAt(out, juce::ModifierKeys::rightButtonModifier));
    patch.manager->onSmartComponentClicked(
        &out, MouseAt(out, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(patch.table.writes, (std::vector<PatchWrite>{{0, Item(4)}, {0, Item(4)}}));
}

// A stackable jack counts its cables. AddCable returns the place the new one takes, from 0, and
// CanAcceptCable turns false at the maximum, which is one for the input and for an output without
// stack-max.
TEST(PatchStackableJacks, CountsRingsAndColours)
{
    PatchParameters table;
    AddSmallPatchParameters(table);
    PatchBuilder builder(table);
    builder.Shared().mNumericConstants["THREE"] = 3.0;
    auto input = MakeJack<StackableCableInput>(builder, "stackable_cableinput", "param='In 2' none-index='1'");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->mParamId, 1);
    EXPECT_EQ(input->mNoneIndex, 1);
    EXPECT_EQ(input->AddCable(), 0);
    EXPECT_FALSE(input->CanAcceptCable());
    EXPECT_EQ(input->GetCableCount(), 1);
    input->RemoveCable();
    EXPECT_TRUE(input->CanAcceptCable());
    EXPECT_EQ(input->mHighlightColour, juce::Colour(0x99FF0000));

    auto single = MakeJack<StackableCableOutput>(builder, "stackable_cableoutput", "out-target='A'");
    EXPECT_EQ(single->AddCable(), 0);
    EXPECT_FALSE(single->CanAcceptCable());
    single->RemoveCable();
    EXPECT_TRUE(single->CanAcceptCable());
    EXPECT_EQ(single->mHighlightColour, juce::Colour(0x9900FF29));
    // The maximum may name a numeric constant: THREE gives places 0, 1 and 2. It is read as an
    // expression, so a malformed number such as 1.2.3 throws while the jack is being made.
    auto three = MakeJack<StackableCableOutput>(builder, "stackable_cableoutput", "out-target='A' stack-max='THREE'");
    EXPECT_EQ(three->AddCable(), 0);
    EXPECT_EQ(three->AddCable(), 1);
    EXPECT_EQ(three->AddCable(), 2);
    EXPECT_EQ(three->GetCableCount(), 3);
    EXPECT_NE(CExceptionMessage([&] {
                  MakeJack<StackableCableOutput>(builder, "stackable_cableoutput", "out-target='A' stack-max='1.2.3'");
              }).find("Unknown character or missing operator"),
              std::string::npos);

    // The highlight slot: eight hexadecimal digits, or 0x00FFFFFF; no repaint.
    DUI::SignalInfo slot;
    ASSERT_TRUE(three->GetSlot("SetHighlightColor", slot));
    const auto* set = slot.value.Get<std::function<void(const std::string&)>>();
    ASSERT_NE(set, nullptr);
    (*set)("FF123456");
    // The eight digits are alpha, red, green and blue, in that order.
    EXPECT_EQ(three->mHighlightColour, juce::Colour(0xFF123456));
    (*set)("zz");
    EXPECT_EQ(three->mHighlightColour, juce::Colour(0x00FFFFFFu));

    // The ring: none unless highlighted; its square and width; strong is wider and lighter.
    for (const int mode : {0, 1, 2}) {
        input->setBounds(0, 0, 30, 20);
        input->mRingHighlighted = mode > 0;
        input->mRingStrong = mode == 2;
        // Pure red has no green in it, so the green of a ring pixel measures how far the strong
        // ring is blended towards white.
        input->mHighlightColour = juce::Colour(0xFFFF0000);
        OrvexTest::PaintProbe probe(30, 20, juce::Colours::transparentBlack, "ring" + std::to_string(mode));
        probe.Paint([&input](juce::Graphics& g) { input->PaintContent(g); });
        probe.Save();
        if (mode == 0) {
            EXPECT_EQ(probe.CountPainted(), 0);
            continue;
        }
        // Ring square (15 - 20/3, 10 - 20/3, 40/3, 40/3): its left edge at x = 8.33, centre row y = 10.
        EXPECT_GT(probe.At(8, 10).getAlpha(), 100) << mode;
        EXPECT_EQ(probe.At(15, 10).getAlpha(), 0) << mode;  // the middle
        EXPECT_EQ(probe.At(3, 10).getAlpha(), 0) << mode;   // outside
        // Pixel 8 covers x from 8 to 9 and so contains the ring's left edge at 8.33. The plain
        // ring must stay nearly free of green there, and the strong one must exceed 60.
        const juce::Colour edge = probe.At(8, 10);
        if (mode == 2)
            EXPECT_GT(edge.getGreen(), 60) << "blended towards white";
        else
            EXPECT_LT(edge.getGreen(), 10);
    }
}

} // namespace
