// The component tree, layout, text, alpha, rotation, images, listeners and built-in signals.
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"
#include "SignalTestOwner.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// A component that counts the registry's creation requests.
class CountingComponent : public SmartComponent {
public:
    using SmartComponent::HasSignal;
    using SmartComponent::SmartComponent;
    // Rises with a call of RegisterSignalImpl, not with a lookup, so two lookups of one name that
    // leave it at 1 show that the second was answered from what is already registered.
    int signalRequests = 0;

protected:
    bool RegisterSignalImpl(const std::string& name) override
    {
        ++signalRequests;
        return SmartComponent::RegisterSignalImpl(name);
    }
};

std::unique_ptr<SmartComponent> Make(const std::string& name, juce::Rectangle<int> bounds = {}, int mode = 1)
{
    auto component = std::make_unique<SmartComponent>(name);
    component->setBounds(bounds);
    component->mLayoutMode = mode;
    return component;
}

// Adds a child both as a juce child and an owned child.
SmartComponent* Adopt(SmartComponent& parent, std::unique_ptr<SmartComponent> child)
{
    // The juce parent is set first, while child still holds the object; after the move below, the
    // pointer is empty. The parent then owns the component, and the returned raw pointer is valid
    // as long as the parent keeps it.
    parent.addAndMakeVisible(*child);
    return parent.AddSmartChild(std::move(child));
}

// The calls of the recording owner's slot connected to the component's signal.
struct SignalProbe {
    SignalTesting::Owner owner;
    bool Connect(SmartComponent& component, const std::string& signal, const std::string& slot)
    {
        return SignalConnector(component, owner).Connect(signal, slot);
    }
    const std::vector<std::string>& Calls() const { return owner.Calls(); }
};

TEST(SmartComponentLayout, ScaleAndScaledBoundsWithoutContext)
{
    SmartComponent component("C");
    component.setBounds(3, 4, 50, 60);
    EXPECT_FLOAT_EQ(component.GetScale(), 1.0f);
    EXPECT_EQ(component.GetScaledBounds(), component.getBounds());

    OndrelContext context;
    context.SetScale(1.5f);
    // Just the horizontal edges are fractional: the right one, 4.5 + 75 = 79.5, goes up to 80, so
    // the width is 80 - 4 = 76. The edges 6 and 96 are whole, and the height stays 90.
    component.SetContext(&context);
    // (4.5, 6, 75, 90): floor of the left, ceiling of the right.
    EXPECT_EQ(component.GetScaledBounds(), juce::Rectangle<int>(4, 6, 76, 90));
}

TEST(SmartComponentLayout, ModesPlaceChildrenByParentSizeScaleOrNotAtAll)
{
    OndrelContext context;
    context.SetScale(2.0f);
    auto parent = Make("P", {0, 0, 100, 100});
    parent->SetContext(&context);
    // The four children start from the same rectangle, so a difference afterwards comes from the
    // mode. They get no context of their own: the one set on the parent reaches them through it.
    SmartComponent* relative = Adopt(*parent, Make("Relative", {10, 10, 20, 20}, SmartComponent::RelativeToParent));
    SmartComponent* scaled = Adopt(*parent, Make("Scaled", {10, 10, 20, 20}, SmartComponent::ByScale));
    SmartComponent* fixed = Adopt(*parent, Make("Fixed", {10, 10, 20, 20}, SmartComponent::Fixed));
    SmartComponent* desktop = Adopt(*parent, Make("Desktop", {10, 10, 20, 20}, SmartComponent::ByDesktopScale));

    parent->setSize(200, 100);
    // The width doubled and the height stayed, so x and width double (10 of 100 becomes 20 of 200)
    // while y and height remain 10 and 20. ByScale multiplies both axes by 2 and ignores the
    // parent's size.
    EXPECT_EQ(relative->getBounds(), juce::Rectangle<int>(20, 10, 40, 20));
    EXPECT_EQ(scaled->getBounds(), juce::Rectangle<int>(20, 20, 40, 40));
    EXPECT_EQ(fixed->getBounds(), juce::Rectangle<int>(10, 10, 20, 20));
    // The desktop scale of the context (1) by half.
    EXPECT_EQ(desktop->getBounds(), juce::Rectangle<int>(5, 5, 10, 10));

    // Without a context mode 3 uses 0.5 and mode 2 the scale 1.
    parent->SetContext(nullptr);
    // The context is detached by now, so this 4 must have no effect; read through it, the size 20
    // would become 20 * 4 * 0.5 = 40 instead of 10.
    context.SetDesktopScale(4.0f);
    parent->setSize(300, 100);
    EXPECT_EQ(desktop->getBounds(), juce::Rectangle<int>(5, 5, 10, 10));
    // Computed from the stored 10, 10, 20, 20 and not from the current 20, 20, 40, 40, so repeated
    // layouts do not pile up the scale.
    EXPECT_EQ(scaled->getBounds(), juce::Rectangle<int>(10, 10, 20, 20));
    EXPECT_EQ(fixed->getBounds(), juce::Rectangle<int>(10, 10, 20, 20));
}

TEST(SmartComponentLayout, ChildOfZeroSizedParentStaysUntilGivenRealBounds)
{
    auto parent = Make("P", {0, 0, 0, 100});
    SmartComponent* child = Adopt(*parent, Make("C", {10, 10, 20, 20}));
    // A fraction of a width of 0 can't be formed, so the entry has no relative bounds and the
    // resize to 200 by 100 leaves the child where it is.
    EXPECT_FALSE(parent->GetSmartChildren().front().relativeBounds.has_value());
    parent->setSize(200, 100);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(10, 10, 20, 20));

    parent->UpdateDrawableBounds();
    // Now the fractions can be taken against 200 by 100: x 10/200 = 0.05, y 10/100 = 0.1, width
    // 0.1, height 0.2. At 400 by 200 they give 20, 20, 40, 40.
    child->StoreRelativeBoundsInParent();
    ASSERT_TRUE(parent->GetSmartChildren().front().relativeBounds.has_value());
    parent->setSize(400, 200);
    EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(20, 20, 40, 40));
}

TEST(SmartComponentLayout, EveryLayoutRaisesHeightThenWidth)
{
    auto component = Make("C", {0, 0, 100, 50});
    SignalProbe probe;
    ASSERT_TRUE(probe.Connect(*component, "HeightChanged", "T1"));
    ASSERT_TRUE(probe.Connect(*component, "WidthChanged", "T1"));
    // No size has changed here, yet both signals are raised with the current 50 and 100; a slot
    // must not take a call as proof of a new size.
    component->LayoutChildren();
    component->setSize(120, 60);
    EXPECT_EQ(probe.Calls(), (std::vector<std::string>{"T1(50)", "T1(100)", "T1(60)", "T1(120)"}));
}

TEST(SmartComponentLayout, RotationAboutTheCentreAndReset)
{
    auto component = Make("C", {10, 20, 40, 60});
    component->SetRotation(90.0f);
    EXPECT_TRUE(component->isTransformed());
    // The middle of 10, 20, 40, 60 is 10 + 40/2 and 20 + 60/2. It has to stay put under the turn;
    // about the origin, x would land near -50. The tolerance takes up the rounding of the float
    // arithmetic.
    const juce::Point<float> centre(30.0f, 50.0f);
    EXPECT_NEAR(centre.transformedBy(component->getTransform()).x, 30.0f, 1e-3f);
    component->SetRotation(0.0f);
    EXPECT_FALSE(component->isTransformed());
    EXPECT_FLOAT_EQ(component->GetRotation(), 0.0f);
}

TEST(SmartComponentText, SameTextIsSilentNewTextRaisesBothSignals)
{
    auto component = Make("C", {0, 0, 10, 10});
    component->SetText("hello");
    SignalProbe probe;
    ASSERT_TRUE(probe.Connect(*component, "TextChanged", "T5"));
    ASSERT_TRUE(probe.Connect(*component, "TextChangedVoid", "T0"));
    // Switching the fit on doesn't resize by itself, and setting the same text doesn't either, so
    // the width stays 10 until the text really changes.
    component->SetFitWidthToText(true);
    component->SetText("hello");
    EXPECT_TRUE(probe.Calls().empty());
    EXPECT_EQ(component->getWidth(), 10);
    component->SetText("world");
    EXPECT_EQ(probe.Calls(), (std::vector<std::string>{"T5(world)", "T0()"}));
    EXPECT_GT(component->getWidth(), 10);
}

TEST(SmartComponentText, FitFlagsExcludeEachOther)
{
    SmartComponent component("C");
    // The later call wins: asking for the width fit drops the height fit. The component starts at
    // size 0 by 0, so a width above 0 has to come from the text.
    component.SetFitHeightToText(true);
    component.SetFitWidthToText(true);
    component.SetText("x");
    // Only the width flag is left: the width follows the text, the height not.
    EXPECT_GT(component.getWidth(), 0);
    EXPECT_EQ(component.getHeight(), 0);
}

TEST(SmartComponentTree, FailedRecursiveSearchLogsOnceAtTheRoot)
{
    auto root = Make("Root", {0, 0, 100, 100});
    SmartComponent* middle = Adopt(*root, Make("Middle", {0, 0, 50, 50}));
    Adopt(*middle, Make("Leaf", {0, 0, 10, 10}));
    {
        GuiLogRecorder log;
        EXPECT_EQ(root->FindChild("X", true), nullptr);
        // The trailing 1 is the recursive flag printed as a number. The second count leaves out
        // the name: the search also went through Middle and Leaf, which must not add lines of
        // their own.
        EXPECT_EQ(log.CountGui("info", "Child X not found for component Root - recursive search : 1"), 1u);
        EXPECT_EQ(log.CountGui("info", "not found for component"), 1u);
    }
    EXPECT_EQ(root->FindChild("Leaf", true)->getName(), "Leaf");
    EXPECT_EQ(root->FindChild("Leaf", false), nullptr);
}

TEST(SmartComponentTree, RequiredChildThrowsItsMessage)
{
    auto root = Make("Root");
    EXPECT_EQ(CExceptionMessage([&] { root->GetRequiredChild("X", true); }),
              "[SmartComponent] Mandatory child X not found");
    EXPECT_EQ(CExceptionMessage([&] { root->GetRequiredChild("X", false, "the caller's words"); }),
              "the caller's words");
}

TEST(SmartComponentTree, ReleaseDetachAndRemove)
{
    auto root = Make("Root", {0, 0, 100, 100});
    Adopt(*root, Make("A"));
    SmartComponent* b = Adopt(*root, Make("B"));
    Adopt(*b, Make("Deep"));
    Adopt(*root, Make("C"));

    EXPECT_EQ(root->ReleaseSmartChildByName("missing"), nullptr);
    EXPECT_EQ(root->GetSmartChildren().size(), 3u);

    // Release hands the ownership to the caller but leaves the juce link to the root in place, as
    // the child count at the end shows.
    std::unique_ptr<SmartComponent> a = root->ReleaseSmartChildByName("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(root->GetSmartChildren().front().name, "B");
    EXPECT_EQ(root->GetSmartChildren().back().name, "C");
    EXPECT_EQ(root->GetLastAddedChildName(), "C");

    // Deep belongs to B, so the search has to go down to find it, and it is B's list that shrinks.
    // Unlike a release, a detach also cuts the juce parent.
    std::unique_ptr<SmartComponent> deep = root->DetachSmartChild("Deep", true);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getParentComponent(), nullptr);
    EXPECT_TRUE(b->GetSmartChildren().empty());

    root->RemoveSmartChild(b);
    EXPECT_EQ(root->getNumChildComponents(), 2); // A (released, still a juce child) and C
    root->removeChildComponent(a.get());
}

TEST(SmartComponentImages, EmptyPathKeepsEntryNoImageCountsAsAbsent)
{
    SmartComponent component("C");
    EXPECT_TRUE(component.SetImagePath("bg-image", "NO_IMAGE"));
    // An empty path is refused and leaves the entry as it was, so the default path still reads
    // back the earlier value.
    EXPECT_FALSE(component.SetImagePath("bg-image", ""));
    EXPECT_EQ(component.GetDefaultImagePath(), "NO_IMAGE");
    EXPECT_FALSE(component.GetImage("bg-image").isValid());
    int w = 0;
    int h = 0;
    EXPECT_FALSE(component.GetImageSize("bg-image", w, h));
    EXPECT_FALSE(component.GetImageSize("missing", w, h));
    EXPECT_FALSE(component.GetImageFromStrip("bg-image", 1).isValid());
}

TEST(SmartComponentState, OpenCloseAndAlpha)
{
    struct Case {
        bool openOrClose;
        int n;
        bool visibleAfter;
    };
    const Case cases[] = {{true, 0, false}, {true, -3, false}, {true, 1, true}, {false, 1, false}, {false, 0, true}};
    for (const Case& c : cases) {
        SmartComponent component("C");
        // Starts from the opposite state, so a call that did nothing would fail the check.
        component.setVisible(!c.visibleAfter);
        c.openOrClose ? component.OpenOrClose(c.n) : component.CloseOrOpen(c.n);
        EXPECT_EQ(component.isVisible(), c.visibleAfter) << c.openOrClose << " " << c.n;
    }

    auto root = Make("Root", {0, 0, 100, 100});
    SmartComponent* child = Adopt(*root, Make("Child"));
    SmartComponent* grandchild = Adopt(*child, Make("Grandchild"));
    // The value is held to a maximum of 1, so 1.5 reads back as 1.0. With the flag true, the alpha
    // goes down the tree, past the child to the grandchild.
    root->SetAlpha(false, 1.5f);
    EXPECT_FLOAT_EQ(root->getAlpha(), 1.0f);
    root->SetAlpha(true, 0.0f);
    EXPECT_FLOAT_EQ(child->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(grandchild->getAlpha(), 0.0f);
}

// A listener that records deletions and may remove itself while told.
class DeletionListener : public ISmartComponentListener {
public:
    int deleted = 0;
    bool removeItself = false;
    void onSmartComponentDeleted(SmartComponent* component) override
    {
        ++deleted;
        if (removeItself)
            component->RemoveListener(this);
    }
};

TEST(SmartComponentListeners, EachListenerToldOnceAlsoWhenOneRemovesItself)
{
    DeletionListener first;
    DeletionListener second;
    // The listener that removes itself stands between two others, where a plain walk over the
    // changing list could skip the third.
    second.removeItself = true;
    DeletionListener third;
    {
        SmartComponent component("C");
        for (DeletionListener* listener : {&first, &second, &third}) {
            component.AddListener(listener);
            component.AddListener(listener);
        }
    }
    for (DeletionListener* listener : {&first, &second, &third}) {
        EXPECT_EQ(listener->deleted, 1);
        EXPECT_TRUE(listener->watchedComponents.empty());
    }

    // A listener that goes first unregisters itself.
    SmartComponent component("D");
    {
        // Goes at the closing brace while the component lives on. Its destruction has to take it
        // off the component's list, or the visibility change below would call a dead object.
        DeletionListener shortLived;
        component.AddListener(&shortLived);
    }
    component.setVisible(false); // reaches no destroyed listener
}

// A listener whose destructor has begun (the flag its unregistering sets) owns components that
// go with its members: it is told nothing, registers nowhere, and forgets each as it goes, so
// that the listener base's destructor reaches no freed component.
TEST(SmartComponentListeners, AListenerOnItsWayOutIsNotToldAndForgetsWhatGoes)
{
    DeletionListener going;
    auto owned = std::make_unique<SmartComponent>("Owned");
    owned->AddListener(&going);
    going.destroying = true;
    SmartComponent later("Later");
    later.AddListener(&going);
    EXPECT_EQ(going.watchedComponents.count(&later), 0u) << "no registration once it goes";
    owned->RemoveListener(&going);
    EXPECT_TRUE(going.watchedComponents.empty()) << "a removal while going is forgotten too";

    // Lowered for a moment, because a registration with the flag up would be refused and the reset
    // below would have nothing to forget.
    going.destroying = false;
    owned->AddListener(&going);
    going.destroying = true;
    owned.reset();
    EXPECT_EQ(going.deleted, 0);
    EXPECT_TRUE(going.watchedComponents.empty());
}

TEST(SmartComponentSignals, CreatedOnceOnFirstRequest)
{
    CountingComponent component("C");
    SignalInfo info;
    EXPECT_TRUE(component.GetSignal("MouseClick", info));
    EXPECT_TRUE(component.GetSignal("MouseClick", info));
    EXPECT_EQ(component.signalRequests, 1);
    EXPECT_EQ(info.type, e_void_int);

    ParamsLogRecorder log({"internal"});
    EXPECT_FALSE(component.GetSignal("mousedown", info));
    size_t warnings = 0;
    for (const std::string& line : log.Lines())
        warnings += line.find("mousedown") != std::string::npos ? 1 : 0;
    EXPECT_GE(warnings, 1u);
}

TEST(SmartComponentSignals, UnknownNamesGoToTheParameterBinding)
{
    struct FakeBinding : IRegisterSignalSlotListener {
        Ondrel::JuceOndrelLib::DeclarativeUI::NamedSignal<void(double)> signal;
        bool onSmartComponentSignalRegistered(SmartComponent* component, const std::string& name) override
        {
            if (name != "ParameterValueChanged")
                return false;
            // The component gets the address of a signal that lives in the binding, so the binding
            // has to outlive the component's use of it; below, it is declared first and so
            // destroyed last. Returning true tells the component that the name is registered now.
            component->RegisterSignal(name, e_void_double, &signal);
            return true;
        }
        bool onSmartComponentSlotRegistered(SmartComponent*, const std::string&) override { return false; }
    };
    SignalInfo info;
    {
        ParamsLogRecorder quiet({"internal"});
        SmartComponent plain("Plain");
        EXPECT_FALSE(plain.GetSignal("ParameterValueChanged", info));
    }
    FakeBinding binding;
    SmartComponent bound("Bound");
    bound.SetSignalSlotListener(&binding);
    EXPECT_TRUE(bound.GetSignal("ParameterValueChanged", info));
    EXPECT_EQ(info.type, e_void_double);
}

TEST(SmartComponentSignals, EnablementFollowsTheParentAndVisibilitySignalsInOrder)
{
    auto parent = Make("P", {0, 0, 100, 100});
    SmartComponent* child = Adopt(*parent, Make("C", {0, 0, 10, 10}));
    SignalProbe probe;
    ASSERT_TRUE(probe.Connect(*child, "EnablementChanged", "T1"));
    parent->setEnabled(false);
    parent->setEnabled(true);
    EXPECT_EQ(probe.Calls(), (std::vector<std::string>{"T1(0)", "T1(1)"}));

    SignalProbe visibility;
    for (const char* name : {"VisibilityChanged", "IsVisible", "SwitchToVisible", "IsNotVisible", "SwitchToNotVisible"})
        ASSERT_TRUE(visibility.Connect(*child, name, std::string(name) == "VisibilityChanged" ? "T1" : "T0"));
    child->setVisible(true); // already visible
    child->setVisible(false);
    // Four of the five signals share T0, so the list shows the order and number of the calls but
    // not which of the four was raised. The repeated true gives T1(1) and one T0, the real change
    // T1(0) and two.
    EXPECT_EQ(visibility.Calls(), (std::vector<std::string>{"T1(1)", "T0()", "T1(0)", "T0()", "T0()"}));
}

TEST(SmartComponentSignals, NeverRequestedMeansNoSignalObject)
{
    CountingComponent component("C");
    component.setSize(10, 10);
    component.SetText("x");
    component.setVisible(false);
    component.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                         0.0f, 0.0f, 0.0f, &component, &component, juce::Time(), {},
                                         juce::Time(), 1, false));
    // Raising a signal must not create it, so after a resize, a new text, a visibility change and
    // a mouse press no built-in signal is there. The loop relies on the enum values running from 0
    // without gaps.
    for (int i = 0; i < SmartComponent::kBuiltInSignalCount; ++i)
        EXPECT_FALSE(component.HasSignal(static_cast<SmartComponent::BuiltInSignal>(i)));
    EXPECT_EQ(component.signalRequests, 0);
}

} // namespace

namespace {

TEST(SmartComponentAccessibility, TextsAndThePressAction)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent component("C");
    component.SetAccessibilityInfo("Title", "Description", "Help", true);
    // JUCE hands handlers out only for components on the desktop: made directly here.
    const std::unique_ptr<juce::AccessibilityHandler> handler = component.createAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::unspecified);
    EXPECT_EQ(handler->getTitle(), "Title");
    EXPECT_EQ(handler->getDescription(), "Description");
    EXPECT_EQ(handler->getHelp(), "Help");
    EXPECT_TRUE(handler->getActions().contains(juce::AccessibilityActionType::press));
    // The result tells that the action was found and run; what the press does to the component
    // isn't checked here.
    EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
}

} // namespace
