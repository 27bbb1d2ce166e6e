// The top-level panel: opening over its parent's overlay, placing, closing by
// click and key, darkening, reference positions and its build errors.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "dialogs/MessagePopup.h"
#include "widgets/windows/ATopLevelComponent.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ATopLevelComponent;
using Ondrel::JuceOndrelLib::MessagePopup;

// Builds a top-level panel from XML markup inside a ButtonBench, drives it by direct calls to
// Open, Close, mouseDown and keyPressed, and checks its state without a real mouse or keyboard.
// Slots and signals are reached by name through CallSlot and SignalJournal. The panel is built
// hidden under the title "p" and looked up by that title, so a test has to call Open before it can
// check visibility or the opened position. One test skips the markup and constructs a panel
// directly, to reach the states before loading.
ATopLevelComponent& BuildPanel(ButtonBench& bench, const std::string& attributes, const std::string& siblings = {})
{
    // The siblings stand before the panel in the markup, and the extra attributes follow the
    // common ones. A failed build throws with the bench's error text, so the test fails there
    // instead of going on to look up a panel that was not built.
    if (!bench.Build(siblings + "<toplevel title='p' x='0' y='0' w='101' h='51' hide='1' " + attributes + "/>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<ATopLevelComponent>("p");
}

juce::KeyPress Key(int code, juce::ModifierKeys mods = {})
{
    // The text character stays 0, so the key is described by its code and modifiers alone.
    return juce::KeyPress(code, mods, 0);
}

TEST(TopLevelComponent, OpensCentredOverATransparentOverlay)
{
    ButtonBench bench;
    ATopLevelComponent& panel = BuildPanel(bench, "", "<label title='other' x='0' y='0' w='50' h='50'/>");
    DUI::SmartComponent& overlay = panel.GetTransparentPanel();
    EXPECT_EQ(overlay.getName(), "p_TransparentPanel");
    EXPECT_EQ(overlay.getParentComponent(), &bench.Root());
    EXPECT_FALSE(overlay.isVisible());
    // Opening shows both components; until this call the overlay is already a child of the root
    // but hidden.
    panel.Open();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(overlay.isVisible());
    // Both sizes are odd, so the rounding is visible: 101 / 2 gives 50 and 51 / 2 gives 25, which
    // puts the panel's centre at 150 + 50 = 200 and 125 + 25 = 150.
    EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(150, 125, 101, 51)) << "integer halving";
    EXPECT_EQ(overlay.getBounds(), bench.Root().getLocalBounds());
    // A higher child index is drawn later in JUCE, so the order has to be sibling, overlay, panel.
    // With another order the overlay would not cover the sibling or would cover the panel itself.
    const int overlayIndex = bench.Root().getIndexOfChildComponent(&overlay);
    EXPECT_GT(overlayIndex, bench.Root().getIndexOfChildComponent(&bench.Get<DUI::SmartComponent>("other")));
    EXPECT_GT(bench.Root().getIndexOfChildComponent(&panel), overlayIndex) << "the panel above its overlay";
    EXPECT_EQ(overlay.Background().GetColour().getAlpha(), 0) << "fully transparent";

    // The capture starts after Open, so it holds what the click logs and not what opening logs.
    LogLines log({"gui"});
    overlay.mouseDown(MouseAt(overlay));
    EXPECT_TRUE(panel.isVisible()) << "a click on the overlay does not close by default";
    bool logged = false;
    // The matches are or-ed together because other lines of the same category may be logged around
    // the click.
    for (const LogLines::Line& line : log.Lines())
        logged |= line.level == "info" && line.message.find("Click on transparent panel p_TransparentPanel") != std::string::npos;
    EXPECT_TRUE(logged) << log.Dump();
    // In JUCE a false return passes the key on to the parent component, so a panel that ignores
    // Escape must not report it as used.
    EXPECT_FALSE(panel.keyPressed(Key(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(panel.isVisible()) << "Escape does not close by default";
}

TEST(TopLevelComponent, ClosingByClickAndKeys)
{
    // Each option gets a bench of its own, so one closing rule can't hide the effect of another.
    ButtonBench clicks;
    ATopLevelComponent& panel = BuildPanel(clicks, "close-on-click='true'");
    panel.Open();
    panel.GetTransparentPanel().mouseDown(MouseAt(panel.GetTransparentPanel()));
    EXPECT_FALSE(panel.isVisible()) << "closed on mouse down, before any release";
    EXPECT_FALSE(panel.GetTransparentPanel().isVisible());

    ButtonBench keys;
    ATopLevelComponent& escape = BuildPanel(keys, "close-on-escape='1'");
    escape.Open();
    // Only the plain key closes the panel. With Shift held the key is neither used nor does it
    // change the panel.
    EXPECT_FALSE(escape.keyPressed(Key(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier)));
    EXPECT_TRUE(escape.isVisible()) << "Escape with Shift held";
    EXPECT_TRUE(escape.keyPressed(Key(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(escape.isVisible());
    // close-on-escape takes no other key: 'a' is still passed on.
    EXPECT_FALSE(escape.keyPressed(Key('a')));

    ButtonBench all;
    ATopLevelComponent& capture = BuildPanel(all, "capture-all-keys='true'");
    // The panel has not been opened here, and capture-all-keys still reports both keys as used.
    EXPECT_TRUE(capture.keyPressed(Key('a')));
    EXPECT_TRUE(capture.keyPressed(Key(juce::KeyPress::F5Key)));
}

// The overlay's colour depends on the element, on darkening-parent and on darkening-color. A plain
// toplevel darkens only on request, a message-popup does so unless told not to, and a colour given
// without darkening-parent has no effect on a toplevel.
TEST(TopLevelComponent, DarkeningTable)
{
    struct Case {
        std::string element;
        juce::uint32 overlay;
    };
    // This string also carries the closing tag of message-popup, so the popup rows end their start
    // tag with ">" and append it.
    const std::string popupChildren = "<label title='MessagePopup Title' x='0' y='0' w='100' h='20'/>"
                                      "<label title='MessagePopup Message' x='0' y='20' w='100' h='20'/></message-popup>";
    // Both elements share one title, so the same lookup serves every row.
    const std::string panel = "<toplevel title='MessagePopup' x='0' y='0' w='100' h='50' hide='1' ";
    const std::string popup = "<message-popup title='MessagePopup' x='0' y='0' w='100' h='50' hide='1' ";
    for (const Case& c : std::vector<Case>{{panel + "darkening-parent='true'/>", 0x80000000u},
                                           {panel + "darkening-parent='true' darkening-color='ff102030'/>", 0xff102030u},
                                           {panel + "darkening-color='ff102030'/>", 0x00000000u},
                                           {popup + ">" + popupChildren, 0x80000000u},
                                           {popup + "darkening-parent='false'>" + popupChildren, 0x00000000u}}) {
        ButtonBench bench;
        ASSERT_TRUE(bench.Build(c.element)) << c.element << ": " << bench.Error();
        auto& built = bench.Get<ATopLevelComponent>("MessagePopup");
        built.Open();
        const juce::Colour overlay = built.GetTransparentPanel().Background().GetColour();
        // An expected 0 stands for "transparent": then only the alpha is compared, because the
        // colour channels under a zero alpha don't matter.
        EXPECT_EQ(c.overlay == 0 ? overlay.getAlpha() : overlay.getARGB(), c.overlay) << c.element;
        EXPECT_EQ(built.getX(), 150) << "centred: " << c.element;
    }
}

TEST(TopLevelComponent, ParentResizeAndOpenFinished)
{
    ButtonBench bench;
    ATopLevelComponent& panel = BuildPanel(bench, "");
    SignalJournal journal;
    journal.Watch<>(panel, "OpenFinished");
    panel.Open();
    // The second call finds the panel already open and must still send the signal.
    panel.Open();
    EXPECT_EQ(journal.Take().size(), 2u) << "every Open";
    bench.Root().setSize(600, 400);
    // Half sizes are subtracted from the parent's half sizes: 300 - 50 = 250 and 200 - 25 = 175.
    // Halving the difference instead would give 249 and 174, so the order of the divisions
    // matters.
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(300 - panel.getWidth() / 2, 200 - panel.getHeight() / 2))
        << "re-centred";
}

TEST(TopLevelComponent, ReferencePositions)
{
    ButtonBench bench;
    // The references are as wide as the panel, 101 pixels, so its left edge lines up with theirs.
    ATopLevelComponent& panel = BuildPanel(bench, "rf-container-ref='a;b' rf-alignment='BO'",
                                           "<label title='a' x='10' y='10' w='101' h='20'/>"
                                           "<label title='b' x='200' y='100' w='101' h='20'/>");
    EXPECT_EQ(panel.mReferencePosition.currentReference, "b") << "the last name is current";
    panel.Open();
    // The top is the bottom edge of b: 100 + 20 = 120.
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(200, 120)) << "below b";
    // The slot moves a panel that is already open: the bottom edge of a is 10 + 20 = 30.
    CallSlot<void(const std::string&)>(panel, "SetReferencePosition", std::string("a"));
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(10, 30)) << "moved under a";
    CallSlot<void(const std::string&)>(panel, "SetReferencePosition", std::string("nowhere"));
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(10, 30)) << "an unknown name keeps the place";
    // A position set through the slot lasts until Close, so the next Open is back under b and not
    // under a.
    panel.Close();
    EXPECT_EQ(panel.mReferencePosition.currentReference, "b") << "Close restores the XML's position";
    panel.Open();
    EXPECT_EQ(panel.getPosition(), juce::Point<int>(200, 120));
}

TEST(TopLevelComponent, PlacementErrorOfTheSlotIsLogged)
{
    ButtonBench bench;
    // Without an alignment the panel goes right above its reference: "top" leaves no room.
    ATopLevelComponent& panel = BuildPanel(bench, "rf-container-ref='top;low'",
                                           "<label title='top' x='10' y='10' w='40' h='20'/>"
                                           "<label title='low' x='10' y='200' w='40' h='20'/>");
    LogLines log({"[ATopLevelComponent]"});
    // The placement error doesn't leave the slot as an exception; it ends up as one logged line.
    CallSlot<void(const std::string&)>(panel, "SetReferencePosition", std::string("top"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "[ATopLevelComponent]");
    EXPECT_EQ(log.Lines()[0].level, "error");
    // A match at position 0 checks the start of the message, leaving the coordinate after "y:"
    // open.
    EXPECT_EQ(log.Lines()[0].message.rfind("Can not set the reference position: Component not well positionned - y:", 0),
              0u)
        << log.Lines()[0].message;
    EXPECT_EQ(panel.mReferencePosition.currentReference, "top") << "the new name stays";
}

TEST(TopLevelComponent, OverlayDisabledParentChecksAndEarlyOpen)
{
    ButtonBench bench;
    ATopLevelComponent& panel = BuildPanel(bench, "disable-transparent-overlay='true' close-on-click='true'");
    // The overlay object still exists and can be asked for; it just has no parent.
    EXPECT_EQ(panel.GetTransparentPanel().getParentComponent(), nullptr) << "nothing put into the parent";
    panel.Open();
    EXPECT_TRUE(panel.isVisible());

    // Constructed without the builder, so UpdateAfterChildrenLoading has not run when Open is
    // called.
    ATopLevelComponent early("early", ATopLevelComponent::kCenterOnOpening);
    early.setVisible(false);
    early.Open();
    EXPECT_FALSE(early.isVisible()) << "Open before loading does nothing";
    // A plain juce::Component is not a SmartComponent, which the panel demands of its parent. The
    // check comes in UpdateAfterChildrenLoading, not when the panel is added.
    juce::Component plainParent;
    plainParent.addChildComponent(early);
    EXPECT_EQ(CExceptionMessage([&] { early.UpdateAfterChildrenLoading(); }),
              "The parent component of toplevel early should be a smartcomponent");
}

} // namespace
