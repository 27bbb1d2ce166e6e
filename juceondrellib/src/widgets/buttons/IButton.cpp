/*
 * Keeps an on/off state and ties it to two values of a parameter when the button has a controller.
 * A click goes through SetToggleState, which writes the value with WriteStateValue and then sends
 * the signals. A parameter change comes in through UpdateViewFromModel and takes the same path
 * with mUpdatingFromParam set, so nothing is written back. SetWidgetAttributes reads the values,
 * looks, images and effect states before InitAfterAllGUILoaded announces the first state. Painting
 * and hit testing then choose looks by the toggle state, with fallbacks to the normal ones.
 */
#include "widgets/buttons/IButton.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/buttons/Buttons.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

// Exact equality, a NaN on either side counting as equal.
bool SameValue(float a, float b)
{
    // A NaN compares unequal even to itself, so it is tested separately. As a result a NaN limit
    // is refused in ReadValues, and a NaN parameter value counts as the active one in
    // IsParamActive.
    return a == b || std::isnan(a) || std::isnan(b);
}

} // namespace

IButton::IButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<DeclarativeUI::ParamId>& ids)
    : ButtonBase(name), IViewControlled(generator, ids, this)
{
    // What the active looks leave unset comes from the normal look, then from the active one.
    mActiveDrawable.SetParent(this);
    // Together these calls form a chain: a value missing in the hover or disabled active look is
    // sought in the active look, then in the button itself.
    mHoverActiveDrawable.SetParent(&mActiveDrawable);
    mDisableActiveDrawable.SetParent(&mActiveDrawable);
    for (ADrawable* drawable : {&mActiveDrawable, &mHoverActiveDrawable, &mDisableActiveDrawable})
        drawable->SetTitle(name);
}

IButton::~IButton() = default;

std::unique_ptr<IButton> IButton::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared)
{
    // The factory binds the MIDI-learn objects once; binding again would change nothing.
    return CreateButtonFromXml(node, name, midiAssignment, shared);
}

// --- values ------------------------------------------------------------------------

float IButton::GetValueForState(bool state)
{
    // The comparison works as an exclusive or: without mInvert, on gives mActiveValue; with it, on
    // gives mInactiveValue.
    return state != mInvert ? mActiveValue : mInactiveValue;
}

bool IButton::IsParamActive(DeclarativeUI::ParamId id)
{
    // The inverse of GetValueForState. The comparison is exact and made with mActiveValue alone,
    // so with active 1 and inactive 0 a parameter at 0.5 shows as off, or as on when inverted.
    return mInvert != SameValue(GetParameterController(id).GetValue(), mActiveValue);
}

void IButton::SetToggleState(bool on)
{
    // Setting the same state again sends no signals and writes nothing. This also ends the circle
    // in which a write here comes back through UpdateViewFromModel.
    if (mToggleState == on)
        return;
    // Must be assigned before the parameter is written, since a notification during the write
    // compares with this state.
    mToggleState = on;
    if (HasController() && !mUpdatingFromParam)
        WriteStateValue(on);
    // The signals follow the write, so a connected slot that reads the parameter finds it already
    // changed.
    DeclarativeUI::EmitOwnedSignal(mToggleStateChangedSignal, on ? 1 : 0);
    DeclarativeUI::EmitOwnedSignal(on ? mToggledOnSignal : mToggledOffSignal);
    NotifyToggled();
    RepaintPaintBounds();
}

void IButton::WriteStateValue(bool on)
{
    // A change made here is the user's: the host sees it as one edit gesture per parameter.
    const float value = GetValueForState(on);
    // The list is fixed before the write, so each BeginEdit is matched by an EndEdit on the same
    // controller even if a reaction to the write changes the selection. Entries that are not
    // selected or have no controller take no part.
    std::vector<DeclarativeUI::IParameterController*> edited;
    for (const Entry& entry : GetEntries())
        if (entry.selected && entry.controller)
            edited.push_back(entry.controller.get());
    for (auto* controller : edited)
        controller->BeginEdit();
    SetSelectedValue(true, value);
    for (auto* controller : edited)
        controller->EndEdit();
}

void IButton::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    if (!HasController())
        return;
    // Tells SetToggleState that the change comes from the parameter, so that it updates the look
    // and sends signals without writing a value or opening an edit gesture.
    mUpdatingFromParam = true;
    try {
        SetToggleState(IsParamActive(id));
    } catch (...) {
        // The flag has to be cleared on this path too; if it stayed set, later clicks would no
        // longer reach the parameter.
        mUpdatingFromParam = false;
        throw;
    }
    mUpdatingFromParam = false;
}

// --- build phases ------------------------------------------------------------------

void IButton::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  DeclarativeUI::SShared& shared)
{
    const auto& constants = shared.mNumericConstants;
    // An absent "monostable" keeps the present setting, whereas an absent "trig-on-mouse-down"
    // below sets its flag to false.
    if (const auto monostable = XMLUtils::GetOptionalBoolAttribute("monostable", node, style, constants))
        mMonostable = *monostable;
    mClickOnMouseDown =
        XMLUtils::GetOptionalBoolAttribute("trig-on-mouse-down", node, style, constants).value_or(false);
    // The inversion and the two values have a meaning just with a parameter, and ReadValues asks
    // the controller for its kind.
    if (HasController()) {
        if (const auto invert = XMLUtils::GetOptionalBoolAttribute("invert", node, style, constants))
            mInvert = *invert;
        ReadValues(node, style, shared);
    }
    const std::pair<const char*, ADrawable*> looks[] = {
        {"active-", &mActiveDrawable}, {"hover-active-", &mHoverActiveDrawable},
        {"disable-active-", &mDisableActiveDrawable}};
    // A look without attributes of its own is not read at all, so it stays unset and inherits
    // through the parents set in the constructor.
    for (const auto& [prefix, drawable] : looks)
        if (XMLUtils::HasAttributeStartingWith(prefix, node, style))
            drawable->ReadXmlAttributes(node, style, shared, prefix, false);
    ReadImages(node, style, shared);
    ReadEffectStates(node, style, shared);
}

void IButton::ReadValues(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                         const DeclarativeUI::SShared& shared)
{
    const auto& constants = shared.mNumericConstants;
    // Discrete parameters are described by item index and converted to the range 0 to 1 by
    // dividing by n - 1. With 5 items the defaults 4 and 0 become 1 and 0, and an active index of
    // 2 becomes 0.5.
    if (GetParameterController(kNoParamId).IsDiscrete()) {
        const int n = GetParamItemCount(kNoParamId);
        const int maximum = std::numeric_limits<int>::max();
        const int active = XMLUtils::GetAttribute<int>("active-discrete-value", node, style, constants, n - 1, maximum);
        const int inactive = XMLUtils::GetAttribute<int>("inactive-discrete-value", node, style, constants, 0, maximum);
        const float last = static_cast<float>(n - 1);
        // One item leaves nothing to divide by. Both values then become 0, and the check at the
        // end throws.
        mActiveValue = n - 1 == 0 ? 0.0f : static_cast<float>(active) / last;
        mInactiveValue = n - 1 == 0 ? 0.0f : static_cast<float>(inactive) / last;
    } else {
        const float maximum = std::numeric_limits<float>::max();
        // The value held so far is the default, so naming just one of the two attributes leaves
        // the other unchanged.
        mActiveValue = XMLUtils::GetAttribute<float>("active-value", node, style, constants, mActiveValue, maximum);
        mInactiveValue =
            XMLUtils::GetAttribute<float>("inactive-value", node, style, constants, mInactiveValue, maximum);
    }
    // With equal values the parameter could not tell on from off, so IsParamActive would give the
    // same answer for both states.
    if (SameValue(mActiveValue, mInactiveValue))
        throw CException("[IButton] " + getName().toStdString() + ": active-value and inactive-value cannot be the same.",
                         __FILE__, __LINE__);
}

void IButton::ReadImages(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                         const DeclarativeUI::SShared& shared)
{
    // An absent or empty path is passed over, while a path that cannot be loaded stops the build
    // with the path and the component in the message.
    for (const char* key : {"active-bg-image", "disable-active-bg-image", "hover-active-bg-image"}) {
        const std::string path = XMLUtils::GetAttributeString(shared, key, node, style, "");
        if (!path.empty() && !SetImagePath(key, path))
            throw CException("Can't find image " + path + " for component " + getName().toStdString(), __FILE__,
                             __LINE__);
    }
    // Without an active image the whole rectangle takes the mouse.
    if (!mNoAlphaHitTest && !HasImage("active-bg-image"))
        mNoAlphaHitTest = true;
}

void IButton::ReadEffectStates(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                               const DeclarativeUI::SShared& shared)
{
    // Without an effect stack both state lists stay as they are, and BeforePaint returns early on
    // the same condition.
    const ComponentFXStack* stack = GetFXStack();
    if (stack == nullptr)
        return;
    const auto& effects = stack->Effects();
    mInactiveFxOn.resize(effects.size());
    mActiveFxOn.resize(effects.size());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // The effects' present flags are taken as the look of the off state, before BeforePaint
        // begins to overwrite them.
        mInactiveFxOn[i] = effects[i]->IsOn() ? 1 : 0;
        // The attribute counts from 1 and the list from 0: effects[0] is controlled by
        // "active-fx1-on". Without the attribute the effect keeps its off-state setting when the
        // button is on.
        const std::string name = "active-fx" + std::to_string(i + 1) + "-on";
        mActiveFxOn[i] = XMLUtils::GetOptionalBoolAttribute(name, node, style, shared.mNumericConstants)
                             .value_or(mInactiveFxOn[i] != 0)
                             ? 1
                             : 0;
    }
}

void IButton::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    // Nothing has changed at this point; the signals are sent so that connected components start
    // out in line with the button's state. SetToggleState would not do it, as it returns when the
    // state is the same.
    DeclarativeUI::EmitOwnedSignal(mToggleStateChangedSignal, mToggleState ? 1 : 0);
    DeclarativeUI::EmitOwnedSignal(mToggleState ? mToggledOnSignal : mToggledOffSignal);
}

// --- looks ------------------------------------------------------------------------

const ADrawable* IButton::GetCurrentDrawable() const
{
    // The off state is left to the base class. For the on state, disabled is tested before
    // hovered, so a disabled button does not take the hover look.
    if (!mToggleState)
        return SmartComponent::GetCurrentDrawable();
    if (IsDisabledHere())
        return &mDisableActiveDrawable;
    if (IsHovered())
        return &mHoverActiveDrawable;
    return &mActiveDrawable;
}

std::string IButton::GetCurrentImageName() const
{
    // Each image falls through to the next when it is missing: disabled, hovered, plain active,
    // and then the choice of the base class. A button that is on but has no active image therefore
    // shows a normal one.
    if (mToggleState) {
        if (IsDisabledHere() && HasImage("disable-active-bg-image"))
            return "disable-active-bg-image";
        if (IsHovered() && HasImage("hover-active-bg-image"))
            return "hover-active-bg-image";
        if (HasImage("active-bg-image"))
            return "active-bg-image";
    }
    return SmartComponent::GetCurrentImageName();
}

void IButton::BeforePaint()
{
    ComponentFXStack* stack = GetFXStack();
    if (stack == nullptr)
        return;
    // Effects are switched just before painting, from the list that belongs to the present state,
    // so a toggle needs no more than a repaint to change them.
    const std::vector<uint8_t>& states = mToggleState ? mActiveFxOn : mInactiveFxOn;
    const auto& effects = stack->Effects();
    // Switching an effect on drops its cached rendering (IComponentFX::SetOn), so it renders afresh.
    for (std::size_t i = 0; i < states.size() && i < effects.size(); ++i)
        effects[i]->SetOn(states[i] != 0);
}

void IButton::PaintContent(juce::Graphics& g)
{
    // The normal content goes first, so that the MIDI-learn overlay covers it.
    SmartComponent::PaintContent(g);
    if (IsMouseBlocked() || !HasController())
        return;
    if (!GetMidiAssignable(kNoParamId).PaintMidiLearnOverlay(g))
        return;
    // The overlay gets the image and the shape of the look being shown, so it follows the state of
    // the button.
    FillLearnOverlay(g, GetImage(GetCurrentImageName()), GetCurrentDrawable()->GetContentShape().ToPath());
}

void IButton::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The three active looks get the area of the button whatever its state, so no new layout is
    // needed when it toggles. Without an area they get an empty rectangle.
    const juce::Rectangle<float> area = GetArea().value_or(juce::Rectangle<float>());
    for (ADrawable* drawable : {&mActiveDrawable, &mHoverActiveDrawable, &mDisableActiveDrawable})
        drawable->SetBounds(area);
}

// --- mouse ---------------------------------------------------------------------------

void IButton::mouseEnter(const juce::MouseEvent& e)
{
    if (!IsMouseBlocked())
        SmartComponent::mouseEnter(e);
}

void IButton::mouseExit(const juce::MouseEvent& e)
{
    if (!IsMouseBlocked())
        SmartComponent::mouseExit(e);
}

void IButton::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (HasController())
        mMouseDownTakenByController = GetParameterController(kNoParamId).SelectForMidiLearn(IsPopupClick(e), false);
    if (mMouseDownTakenByController)
        return; // the press belongs to MIDI learn, and so does its release
    // Three ways of clicking meet here: a monostable button is on while held, one with
    // mClickOnMouseDown toggles at the press, and others wait for mouseUp. Monostable is tested
    // first and so wins when both flags are set.
    if (mMonostable)
        SetToggleState(true);
    else if (mClickOnMouseDown)
        SetToggleState(!mToggleState);
    // Called after the state change, so what the base class does with the press sees the new
    // state. A press taken by MIDI learn does not get this far.
    SmartComponent::mouseDown(e);
}

void IButton::mouseUp(const juce::MouseEvent& e)
{
    // The flag was set by the press, so a release that belongs to MIDI learn neither toggles nor
    // reaches the base class.
    if (IsMouseBlocked() || mMouseDownTakenByController)
        return;
    // Wherever the pointer is released.
    if (mMonostable)
        SetToggleState(false);
    else if (!mClickOnMouseDown)
        SetToggleState(!mToggleState);
    SmartComponent::mouseUp(e);
}

bool IButton::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    // Set by ReadImages when there is no active image; the transparency of images and colours then
    // plays no part.
    if (mNoAlphaHitTest)
        return true;
    const bool disabled = IsDisabledHere();
    // The image and the drawable are chosen by the toggle and disabled states alone. Hover is left
    // out, so moving onto the button does not change the area that reacts.
    const ADrawable* drawable = this;
    std::string key = "bg-image";
    if (mToggleState) {
        const char* own = disabled ? "disable-active-bg-image" : "active-bg-image";
        // A missing state image falls back to the normal "bg-image", while the drawable still
        // follows the state.
        key = HasImage(own) ? own : "bg-image";
        drawable = disabled ? &mDisableActiveDrawable : &mActiveDrawable;
    } else if (disabled) {
        key = HasImage("disable-bg-image") ? "disable-bg-image" : "bg-image";
        drawable = &GetDisableDrawable();
    }
    const juce::Image& image = GetImage(key);
    if (image.isValid() && getWidth() > 0 && getHeight() > 0) {
        // Scales the point from component to image pixels: x 50 in a button 100 wide maps to
        // column 100 of an image 200 wide. The size test above keeps the division away from zero.
        const int px = static_cast<int>(static_cast<float>(x * image.getWidth()) / static_cast<float>(getWidth()));
        const int py = static_cast<int>(static_cast<float>(y * image.getHeight()) / static_cast<float>(getHeight()));
        return image.getPixelAt(px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
    }
    // Without a usable image the background colour decides: a fully transparent one lets the mouse
    // through, and the slightest opacity catches it.
    return drawable->Background().GetColour().getAlpha() != 0;
}

// --- signals and slots ----------------------------------------------------------------

bool IButton::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // The signal objects are set up here, by name. This one carries 1 for on and 0 for off, while
    // the two below carry no value and tell the direction by which of them is sent.
    if (name == "ToggleStateChanged")
        return MakeOwnedSignal(mToggleStateChangedSignal, *this, name, e_void_int);
    if (name == "ToggledOn")
        return MakeOwnedSignal(mToggledOnSignal, *this, name, e_void_void);
    if (name == "ToggledOff")
        return MakeOwnedSignal(mToggledOffSignal, *this, name, e_void_void);
    return SmartComponent::RegisterSignalImpl(name);
}

// The three slots go through SetToggleState, so they write the parameter and send the signals as a
// click does, and repeating the present state has no effect. "SetToggleState" takes numbers above
// 0 as on, so 0 and negative ones switch off.
bool IButton::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    // IButton's own operation, not an override of a composer or subclass.
    if (name == "SwitchOn")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { IButton::SetToggleState(true); }));
    else if (name == "SwitchOff")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { IButton::SetToggleState(false); }));
    else if (name == "SetToggleState")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int v) { IButton::SetToggleState(v > 0); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

// --- attribute map ---------------------------------------------------------------------

const AttributesMap& IButton::GetAttributesMap() const
{
    // Built on the first call and shared by the buttons after that, so the map must hold nothing
    // that belongs to a single button. The base map is asked for by class name, which avoids a
    // virtual call back into this method.
    static const AttributesMap map = BuildAttributesMap(SmartComponent::GetAttributesMap());
    return map;
}

AttributesMap IButton::BuildAttributesMap(const AttributesMap& base)
{
    // A plain drawable supplies the map of drawable attributes, which is then reused under three
    // prefixes for the active looks. It is a local object that lives until the sub-maps have been
    // defined.
    const ADrawable plain;
    const AttributesMap& drawable = plain.ADrawable::GetAttributesMap();
    AttributesMap m("ibutton", base);
    m.DefSubMap("active-", &IButton::mActiveDrawable, drawable);
    m.DefSubMap("hover-active-", &IButton::mHoverActiveDrawable, drawable);
    m.DefSubMap("disable-active-", &IButton::mDisableActiveDrawable, drawable);
    m.DefReadWrite("monostable", &IButton::mMonostable, false);
    m.DefImage<IButton>("active-bg-image", 0);
    m.DefImage<IButton>("hover-active-bg-image", 0);
    m.DefImage<IButton>("disable-active-bg-image", 0);
    m.DefAccessors(
        "trig-on-mouse-down", [](const IButton& b) { return b.mClickOnMouseDown; },
        [](IButton& b, bool on) { b.mClickOnMouseDown = on; }, false);
    return m;
}

} // namespace Ondrel::JuceOndrelLib
