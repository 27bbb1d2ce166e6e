/*
 * Runs a panel that opens above its parent, with a transparent sibling behind it that catches
 * outside clicks and can darken the parent. Attributes are read first, then
 * UpdateAfterChildrenLoading attaches the panel to its parent, then InitAfterAllGUILoaded resolves
 * the reference components; Open does nothing until there is a parent. Open remembers who had the
 * keyboard focus and Close gives it back. The place comes from UpdatePosition, either from a named
 * reference component or by centring, and is worked out again when the parent changes size.
 */
#include "widgets/windows/ATopLevelComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/accessibility/AccessibilityLayer.h"
#include "DeclarativeUI/accessibility/AccessibilityLayersManager.h"
#include "DeclarativeUI/component/ModalKeyScope.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "actions/dispatch/EscapeCloser.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/PopupMenuRunner.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

ATopLevelComponent::ATopLevelComponent(const std::string& name, int options)
    : OpenGLRenderedSmartComponent(name), mTransparentPanel(name + "_TransparentPanel"),
      mOptions(static_cast<uint8_t>(options & 0xFF))
{
    ISmartComponentListener::name = name;
    setWantsKeyboardFocus(true);
    mTransparentPanel.AddListener(this);
    // The press on the overlay is the click: it closes on mouse down.
    mTransparentPanel.mClickOnMouseDown = true;
}

// A panel destroyed while open has not been through Close, so it leaves the modal key scope here.
ATopLevelComponent::~ATopLevelComponent()
{
    DeclarativeUI::ModalKeyScope::Leave(*this);
    UnregisterFromAll();
}

// Starts with centring as the one option set; the attributes read next can switch it off or add
// others.
std::unique_ptr<ATopLevelComponent> ATopLevelComponent::Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared)
{
    auto panel = std::make_unique<ATopLevelComponent>(name, kCenterOnOpening);
    panel->SetTopLevelAttributes(node, name, shared);
    return panel;
}

void ATopLevelComponent::SetOption(Option option, bool on)
{
    // Sets or clears the one bit and keeps the others; the cast is needed because the bit
    // operators work on int.
    mOptions = static_cast<uint8_t>(on ? (mOptions | option) : (mOptions & ~option));
}

void ATopLevelComponent::SetTopLevelAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                               DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::pair<const char*, Option> flags[] = {{"close-on-click", kCloseOnClick},
                                                    {"close-on-escape", kCloseOnEscape},
                                                    {"darkening-parent", kDarkeningParent},
                                                    {"center-on-opening", kCenterOnOpening},
                                                    {"capture-all-keys", kCaptureAllKeys}};
    // The present option is passed as the default, so an absent attribute keeps what the
    // constructor was given.
    for (const auto& [attribute, option] : flags)
        SetOption(option, XMLUtils::GetBoolAttribute(attribute, node, style, HasOption(option), shared.mNumericConstants));
    // Relies on the loop above having settled the option; without darkening the colour attribute
    // is not read at all.
    if (HasOption(kDarkeningParent))
        if (const auto* colour = XMLUtils::GetAttribute("darkening-color", node, style))
            mDarkeningColour = AColour::GetColourFromAttribute(colour, shared);
    const std::vector<std::string> containers =
        DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "rf-container-ref", node, style, ";");
    if (!containers.empty()) {
        mInitialReferencePosition.referenceNames = containers;
        mInitialReferencePosition.ReadFromXml(node, style, name, shared);
    }
    mDisableTransparentOverlay =
        XMLUtils::GetBoolAttribute("disable-transparent-overlay", node, style, false, shared.mNumericConstants);
}

// --- attaching and completing ------------------------------------------------------------

void ATopLevelComponent::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    mParent = dynamic_cast<SmartComponent*>(getParentComponent());
    // Placing, focus handling and the overlay all go through mParent, so a parent of another type
    // is an error at load time.
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         __FILE__, __LINE__);
    // Listening to the parent brings the resize that moves the panel and the deletion that clears
    // mParent.
    mParent->AddListener(this);
    if (mDisableTransparentOverlay)
        return;
    // The overlay becomes a child of the parent, not of this panel, so that it can cover the whole
    // parent. addChildComponent leaves it hidden until Open shows it.
    mParent->addChildComponent(&mTransparentPanel, -1);
    mTransparentPanel.InheritContextFromParent();
}

void ATopLevelComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(shared);
    if (!mInitialReferencePosition.referenceNames.empty() && shared.mRootComponent != nullptr) {
        // Each name must exist below the root. The last one ends up current: "A;B" resolves both
        // and leaves B as the reference.
        for (const std::string& referenceName : mInitialReferencePosition.referenceNames) {
            mInitialReferencePosition.references[referenceName] =
                shared.mRootComponent->GetRequiredChild(referenceName, true);
            mInitialReferencePosition.currentReference = referenceName;
        }
        // Copied only after the pointers are resolved, since Close restores this initial state and
        // UpdatePosition needs working references in it.
        mReferencePosition = mInitialReferencePosition;
    }
    if (!mReferencePosition.references.empty() && mReferencePosition.changeCompPos)
        mReferencePosition.InitRefPosition(*this);
}

// --- placing ---------------------------------------------------------------------------------

void ATopLevelComponent::UpdatePosition()
{
    DeclarativeUI::ReferencePosition& position = mReferencePosition;
    if (!position.references.empty()) {
        const juce::Component* parent = getParentComponent();
        // The size is a divisor further down, so a parent not laid out yet has to stop the work
        // here.
        if (parent == nullptr || parent->getWidth() <= 0 || parent->getHeight() <= 0)
            return;
        const auto found = position.references.find(position.currentReference);
        // A current name that is no reference component keeps the panel where it is.
        if (found == position.references.end() || found->second == nullptr)
            return;
        // An absolute position keeps its stored fractions; otherwise they are derived afresh from
        // where the reference lies now.
        if (!position.absolute) {
            const float width = static_cast<float>(parent->getWidth());
            const float height = static_cast<float>(parent->getHeight());
            if (position.alignment != DeclarativeUI::ReferencePosition::kNoAlignment) {
                position.ComputeAlignedPosition(*this);
            } else {
                // Puts the panel directly above the reference, left edges in line. With the
                // reference at (200, 300), a panel 100 high and a parent of 800 by 400, the pixels
                // are (200, 200), the fractions 0.25 and 0.5, and setBounds turns them back into
                // (200, 200).
                const juce::Point<int> origin = parent->getLocalPoint(found->second, juce::Point<int>());
                position.rfX = static_cast<float>(origin.x);
                position.rfY = static_cast<float>(origin.y - getHeight());
            }
            // Up to here rfX and rfY hold pixels; from here on they are fractions of the parent,
            // which is what setBounds below multiplies by.
            position.rfX /= width;
            position.rfY /= height;
        }
        if (position.changeCompPos)
            setBounds(static_cast<int>(static_cast<float>(parent->getWidth()) * position.rfX),
                      static_cast<int>(static_cast<float>(parent->getHeight()) * position.rfY), getWidth(), getHeight());
        return;
    }
    if (!HasOption(kCenterOnOpening) || mParent == nullptr)
        return;
    // Each half is an integer division: a panel 300 wide in a parent 801 wide starts at 400 - 150
    // = 250.
    setBounds(mParent->getWidth() / 2 - getWidth() / 2, mParent->getHeight() / 2 - getHeight() / 2, getWidth(),
              getHeight());
    mTransparentPanel.setSize(mParent->getWidth(), mParent->getHeight());
}

void ATopLevelComponent::SetReferencePosition(const std::string& name)
{
    // Stored even when the name is unknown; UpdatePosition then fails its own lookup too and
    // leaves the panel alone until a known name arrives.
    mReferencePosition.currentReference = name;
    const auto found = mReferencePosition.references.find(name);
    if (found == mReferencePosition.references.end())
        return; // not a reference component: the panel keeps its place
    // A place computed from the previous reference is no fixed place of the XML.
    if (mInitialReferencePosition.rfX == -1.0f && mInitialReferencePosition.rfY == -1.0f) {
        // The -1 pair marks a place not set. Clearing absolute as well makes UpdatePosition
        // compute from the new reference instead of reusing the fractions of the old one.
        mReferencePosition.rfX = mReferencePosition.rfY = -1.0f;
        mReferencePosition.absolute = false;
    }
    // This runs from a slot, so a failure is logged instead of thrown to whoever sent the signal,
    // and UpdatePosition is not reached.
    try {
        mReferencePosition.InitRefPosition(*this);
    } catch (const std::exception& error) {
        CSingleton<CLog>::GetInstance()->LogArgs("[ATopLevelComponent]", CLog::kError,
                                                 "Can not set the reference position: ", error.what());
        return;
    }
    UpdatePosition();
}

// --- opening and closing -----------------------------------------------------------------------

void ATopLevelComponent::ForgetFocusedBeforeOpen()
{
    // Listening and pointer end together, so no deletion notice is expected from a component that
    // is no longer remembered.
    if (mFocusedBeforeOpen != nullptr)
        mFocusedBeforeOpen->RemoveListener(this);
    mFocusedBeforeOpen = nullptr;
}

// Also called by LayoutChildren on a panel that already shows, so each step has to bear repeating.
void ATopLevelComponent::Open()
{
    if (mParent == nullptr)
        return;
    // Opened from a menu's choice, the keys go back where they were before the menu took them.
    juce::Component* focusedNow = juce::Component::getCurrentlyFocusedComponent();
    if (focusedNow == nullptr || !focusedNow->isShowing())
        focusedNow = PopupMenuRunner::FocusedBeforeMenu();
    // The panel itself is not recorded: reopening while it holds the focus keeps the component
    // remembered earlier, which is where the keys should return.
    if (auto* focused = dynamic_cast<SmartComponent*>(focusedNow); focused != nullptr && focused != this) {
        ForgetFocusedBeforeOpen();
        mFocusedBeforeOpen = focused;
        focused->AddListener(this);
    }
    mTransparentPanel.setSize(mParent->getWidth(), mParent->getHeight());
    // Without darkening both colours are fully transparent, yet the overlay is still shown so that
    // it can receive clicks outside the panel.
    mTransparentPanel.mOpenGLOverlayColour =
        HasOption(kDarkeningParent) ? mDarkeningColour : juce::Colour(0x00FFFFFFu);
    mTransparentPanel.Background().SetColour(HasOption(kDarkeningParent) ? mDarkeningColour
                                                                          : juce::Colours::transparentBlack);
    if (!mDisableTransparentOverlay)
        mTransparentPanel.setVisible(true);
    setVisible(true);
    // Each Open takes a new number, so a panel laid out again while showing also gets a fresh one;
    // Close sets it back to 0.
    mOpenOrder = DeclarativeUI::EscapeCloser::NextOpenOrder();
    UpdatePosition();
    // The overlay is raised before the panel so that the panel ends up in front of it. Passing
    // false keeps either call from grabbing the keyboard focus.
    if (!mDisableTransparentOverlay)
        mTransparentPanel.toFront(false);
    setAlwaysOnTop(true);
    toFront(false);
    // A panel that keeps every key is modal: the keys of its window go to it while it shows.
    if (HasOption(kCaptureAllKeys))
        DeclarativeUI::ModalKeyScope::Enter(*this);
    // setVisible alone is not enough: a panel inside a hidden parent is visible but not showing,
    // and does not ask for the keys.
    if (isShowing())
        DeclarativeUI::KeysRecord::Give(*this);
    DeclarativeUI::EmitOwnedSignal(mOpenFinishedSignal);
}

void ATopLevelComponent::Close()
{
    // Nothing shows: the keyboard focus stays where it is.
    if (!isVisible() && !mTransparentPanel.isVisible())
        return;
    // Leaves the modal scope before the keys are handed to a component outside the panel.
    DeclarativeUI::ModalKeyScope::Leave(*this);
    mTransparentPanel.setVisible(false);
    setAlwaysOnTop(false);
    if (mFocusedBeforeOpen != nullptr) {
        // The local copy is needed because ForgetFocusedBeforeOpen clears the member.
        SmartComponent* previous = mFocusedBeforeOpen;
        ForgetFocusedBeforeOpen();
        if (previous->isShowing())
            DeclarativeUI::KeysRecord::Give(*previous);
    } else if (mAccessibilityLayer != nullptr) {
        // Nobody was remembered, so the focus goes to an edge component of the manager's root
        // layer, or of the panel's own layer when there is no manager.
        DeclarativeUI::AccessibilityLayersManager* manager = mAccessibilityLayer->GetManager();
        SmartComponent* first =
            DeclarativeUI::AccessibilityLayer::FindEdgeComponent(
            manager != nullptr ? manager->GetRootLayer() : mAccessibilityLayer, true);
        if (first != nullptr && first->isShowing())
            DeclarativeUI::KeysRecord::Give(*first);
    }
    // Hidden only after the focus has moved on: JUCE passes the focus to the parent when a
    // component holding it is hidden.
    setVisible(false);
    mOpenOrder = 0;
    // Drops a reference chosen through SetReferencePosition, so such a choice lasts until the next
    // Close.
    mReferencePosition = mInitialReferencePosition;
}

void ATopLevelComponent::LayoutChildren()
{
    OpenGLRenderedSmartComponent::LayoutChildren();
    // A showing panel goes through the whole of Open again, which resizes the overlay, places the
    // panel and emits OpenFinished once more. A hidden one is only placed.
    if (isShowing())
        Open();
    else
        UpdatePosition();
}

// --- keys, clicks, listened components -------------------------------------------------------------

bool ATopLevelComponent::keyPressed(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    // Escape closes only when pressed alone; Shift+Escape, for example, takes the normal path
    // below.
    const bool plain = !mods.isShiftDown() && !mods.isCtrlDown() && !mods.isAltDown() && !mods.isCommandDown();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && plain && HasOption(kCloseOnEscape)) {
        // What lies open inside closes first (a page's filter panel); the panel itself on the next Escape.
        // A child that holds the focus has had the key already.
        for (juce::Component* child : getChildren())
            if (child != &mTransparentPanel && child->isVisible() && !child->hasKeyboardFocus(true) &&
                child->keyPressed(key))
                return true;
        Close();
        return true;
    }
    // With capture-all-keys an unused key is still reported as handled, so it does not travel on
    // to the parent component.
    const bool handled = OpenGLRenderedSmartComponent::keyPressed(key);
    return handled || HasOption(kCaptureAllKeys);
}

void ATopLevelComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // The parent and the formerly focused component report their clicks here too; only those on
    // the overlay count.
    if (component != &mTransparentPanel)
        return;
    OLOG("gui", CLog::kInfo, "Click on transparent panel " + mTransparentPanel.getName().toStdString());
    if (HasOption(kCloseOnClick))
        Close();
}

// With mParent cleared, Open returns at once and centring is skipped; a cleared mFocusedBeforeOpen
// makes Close use the accessibility layer instead.
void ATopLevelComponent::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mParent)
        mParent = nullptr;
    else if (component == mFocusedBeforeOpen)
        mFocusedBeforeOpen = nullptr;
}

// Resizes of the remembered focus component arrive here as well and must not move the panel.
void ATopLevelComponent::onSmartComponentResized(SmartComponent* component)
{
    if (component == mParent)
        UpdatePosition();
}

// --- signals and slots -------------------------------------------------------------------------------

bool ATopLevelComponent::RegisterSignalImpl(const std::string& name)
{
    // The signal object is created when this name is registered, not in the constructor.
    if (name == "OpenFinished")
        return DeclarativeUI::MakeOwnedSignal(mOpenFinishedSignal, *this, name, DeclarativeUI::e_void_void);
    return OpenGLRenderedSmartComponent::RegisterSignalImpl(name);
}

bool ATopLevelComponent::RegisterSlotImpl(const std::string& name)
{
    if (name != "SetReferencePosition")
        return OpenGLRenderedSmartComponent::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) { SetReferencePosition(text); }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
