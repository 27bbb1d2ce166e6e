// The button's state: toggling, state colours, label swap, effects, mouse handling.
#include "widgets/buttons/Button.h"

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "images/OndrelImageManager.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/effects/IComponentFX.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

Button::InputSourceKindProbe& TouchProbe()
{
    static Button::InputSourceKindProbe probe;
    return probe;
}

bool EndsWithSvg(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

} // namespace

Button::Button(const std::string& name, int toggleMode)
    : ButtonBase(name), mToggleMode(static_cast<uint8_t>(toggleMode))
{
}

Button::~Button() = default;

void Button::SetTouchInputProbe(InputSourceKindProbe probe)
{
    TouchProbe() = std::move(probe);
}

bool Button::IsTouchInput(const juce::MouseEvent& e)
{
    if (TouchProbe())
        return TouchProbe()(e);
    return e.source.isTouch();
}

// --- state ---------------------------------------------------------------------

void Button::SetToggleState(bool on)
{
    const bool changes = on != mToggleState;
    if (changes) {
        ApplyEffectStates(on);
        SwapLabelAndGlyph(on);
    }
    if (mTextColoursSet)
        ApplyStateTextColour(on);
    ApplyHoverTextColour(on);
    UpdateStateColours(on);
    if (mBgColoursSet)
        ApplyStateBackground(on);
    if (mTextGlowActive)
        Text().SetGlowOn(on);
    if (changes)
        EmitStateChange(on);
    EmitStatus();
}

void Button::ApplyEffectStates(bool on)
{
    ComponentFXStack* stack = GetFXStack();
    if (stack == nullptr || mFxStates.empty())
        return;
    const auto& effects = stack->Effects();
    const std::size_t count = std::min(effects.size(), mFxStates.size());
    for (std::size_t i = 0; i < count; ++i) {
        const bool enabled = (on ? mFxStates[i].whenOn : mFxStates[i].whenOff) != 0;
        // Turning on drops the cached rendering (IComponentFX::SetOn does on every change).
        effects[i]->SetOn(enabled);
    }
}

void Button::ShowPlainIconText()
{
    if (mHasIcon && mToggleState && !mIconTextActive.empty())
        mIconText = mSavedIconText;
    UpdateIconLayout();
}

void Button::SwapLabelAndGlyph(bool on)
{
    const auto swapLabel = [this, on] {
        if (mTextActive.empty())
            return;
        if (on) {
            mTextInactive = GetText();
            SetText(mTextActive);
        } else {
            SetText(mTextInactive);
        }
    };
    bool glyphChanged = false;
    if (!mIconTextActive.empty()) {
        swapLabel();
        if (mHasIcon) {
            if (on) {
                mSavedIconText = mIconText;
                mIconText = mIconTextActive;
            } else {
                mIconText = mSavedIconText;
            }
            glyphChanged = true;
        }
    } else if (!mTextActive.empty()) {
        if (mHasIcon) {
            // An icon button shows its active text as the glyph, not as the label.
            if (on) {
                mTextInactive = mIconText;
                mIconText = mTextActive;
            } else {
                mIconText = mTextInactive;
            }
            glyphChanged = true;
        } else {
            swapLabel();
        }
    }
    if (glyphChanged) {
        mHasIcon = !mIconText.empty();
        UpdateIconLayout();
    }
}

void Button::EmitStatus()
{
    DeclarativeUI::EmitOwnedSignal(mToggleStatus, mToggleState ? 1 : 0);
    DeclarativeUI::EmitOwnedSignal(mToggleStatusInverted, mToggleState ? 0 : 1);
}

void Button::EmitStateChange(bool on)
{
    mToggleState = on;
    DeclarativeUI::EmitOwnedSignal(mToggleStateChanged, on ? 1 : 0);
    DeclarativeUI::EmitOwnedSignal(mToggleStateChangedInverted, on ? 0 : 1);
    DeclarativeUI::EmitOwnedSignal(on ? mToggleOn : mToggleOff);
    const juce::Component::SafePointer<juce::Component> self(this);
    NotifyToggled();
    if (self != nullptr)
        RepaintPaintBounds();
}

// --- colours -------------------------------------------------------------------

void Button::ApplyStateTextColour(bool state)
{
    // Before loading the off colour may still be unset: it never takes effect.
    const juce::Colour colour = mTextColours[state ? 1 : 0];
    if (colour != kUnsetColour)
        SetTextColour(colour);
}

void Button::ApplyHoverTextColour(bool state)
{
    if (mTextColourHover == kUnsetColour)
        return;
    const bool enabled = IsEnabledHere();
    if (mTextColourHoverActive != kUnsetColour && enabled && state)
        GetHoverDrawable().SetTextColour(mTextColourHoverActive);
    else if (state && mTextColoursSet)
        GetHoverDrawable().SetTextColour(mTextColours[1]);
    else if (enabled)
        GetHoverDrawable().SetTextColour(mTextColourHover);
}

void Button::UpdateStateColours(bool state)
{
    if (mBorderColoursSet)
        Border().SetColour(state ? mBorderColourActive : mBorderColourInactive);
    if (mBorderColourHover == kUnsetColour)
        return;
    const bool enabled = IsEnabledHere();
    if (mBorderColourHoverActive != kUnsetColour && enabled && state)
        GetHoverDrawable().Border().SetColour(mBorderColourHoverActive);
    else if (state && mBorderColoursSet)
        GetHoverDrawable().Border().SetColour(mBorderColourActive);
    else if (enabled)
        GetHoverDrawable().Border().SetColour(mBorderColourHover);
}

void Button::SetHoverFill(juce::Colour colour)
{
    const bool clear = colour == kUnsetColour;
    if (clear)
        GetHoverDrawable().Background().ClearColour();
    else
        GetHoverDrawable().Background().SetColour(colour);
    SetRepaintOnMouseActivity(!clear);
}

void Button::ApplyStateBackground(bool state)
{
    Background().SetColour(state ? mBgColourActive : mBgColourInactive);
    if (!mHoverFillCaptured) {
        mBgColourHover = GetHoverDrawable().Background().GetOwnColour().value_or(kUnsetColour);
        mHoverFillCaptured = true;
    }
    if (state)
        SetHoverFill(mHoverActiveColour != kUnsetColour ? mHoverActiveColour : mBgColourActive);
    else
        SetHoverFill(mBgColourHover);
}

juce::Colour Button::ResolvedTextColour() const
{
    return Text().GetColour();
}

// --- look chosen by state ----------------------------------------------------------

const ADrawable* Button::GetCurrentDrawable() const
{
    if (mToggleMode == 0 && mToggleState)
        return this;
    return SmartComponent::GetCurrentDrawable();
}

std::string Button::CurrentImageKey(bool state) const
{
    if (!IsEnabledHere())
        return "img-disable";
    return StateImageKey(state);
}

std::string Button::StateImageKey(bool state) const
{
    if (IsHovered())
        return state ? "img-hover-on" : "img-hover-off";
    return state ? "img-on" : "img-off";
}

juce::Image Button::GetStateImage(bool state) const
{
    if (!IsEnabledHere()) {
        const juce::Image& disabled = GetImage("img-disable");
        if (disabled.isValid())
            return disabled;
    }
    if (IsHovered())
        return GetImage(state ? "img-hover-on" : "img-hover-off");
    return GetImage(state ? "img-on" : "img-off");
}

bool Button::HoverImageDiffers() const
{
    const std::string hover = GetImagePathForKey("img-hover-off");
    if (hover.empty())
        return false;
    if (EndsWithSvg(hover))
        return OndrelImageManager::GetInstance()->GetDrawable(hover) != nullptr;
    return GetImage("img-hover-off").isValid() && hover != GetImagePathForKey("img-off");
}

// --- mouse ---------------------------------------------------------------------------

bool Button::PassesClickFilter(const juce::MouseEvent& e) const
{
    const bool popup = IsPopupClick(e);
    return (!mRightClickOnly || popup) && (!mLeftClickOnly || !popup);
}

void Button::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mClickOnMouseDown && PassesClickFilter(e))
        SetToggleState(!GetToggleState());
    SmartComponent::mouseDown(e);
}

void Button::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    if (mToggleMode == 0)
        SetToggleState(false);
    if (!IsHovered() && !IsTouchInput(e))
        return;
    if (mClickOnMouseDown || mToggleMode == 0) {
        SmartComponent::mouseUp(e);
        return;
    }
    const bool toolClick = (mWatchedByBuilder && e.mods.isAltDown()) || (mHighlighted && e.mods.isShiftDown());
    if (!toolClick && PassesClickFilter(e))
        SetToggleState(!GetToggleState());
    SmartComponent::mouseUp(e);
}

void Button::mouseEnter(const juce::MouseEvent& e)
{
    const bool on = mToggleState;
    if ((on ? mTextColourHoverActive : mTextColourHover) != kUnsetColour) {
        if (mTextColoursSet)
            ApplyStateTextColour(on);
        ApplyHoverTextColour(on);
        RepaintPaintBounds();
    }
    if ((on ? mBorderColourHoverActive : mBorderColourHover) != kUnsetColour) {
        UpdateStateColours(on);
        RepaintPaintBounds();
    }
    if (HoverImageDiffers())
        RepaintPaintBounds();
    if (!mHoverText.empty()) {
        GetHoverDrawable().SetText(mHoverText);
        RepaintPaintBounds();
    }
    SmartComponent::mouseEnter(e);
}

void Button::mouseExit(const juce::MouseEvent& e)
{
    const bool on = mToggleState;
    const bool hoverColours = (on ? mTextColourHoverActive : mTextColourHover) != kUnsetColour ||
                              (on ? mBorderColourHoverActive : mBorderColourHover) != kUnsetColour;
    if (hoverColours || GetHoverDrawable().Background().GetOwnColour().has_value() || HoverImageDiffers())
        RepaintPaintBounds();
    if (!mHoverText.empty()) {
        const std::string& text = on ? mTextActive : mTextInactive;
        if (!text.empty())
            SetText(text);
        RepaintPaintBounds();
    }
    SmartComponent::mouseExit(e);
}

bool Button::hitTest(int x, int y)
{
    if (!juce::Component::hitTest(x, y))
        return false;
    if (mNoAlphaHitTest)
        return true;
    const juce::Image& image = GetImage(mToggleState ? "img-on" : "img-off");
    if (image.isValid() && getWidth() > 0 && getHeight() > 0) {
        const int px = static_cast<int>(static_cast<double>(x) * image.getWidth() / getWidth());
        const int py = static_cast<int>(static_cast<double>(y) * image.getHeight() / getHeight());
        return image.getPixelAt(px, py).getFloatAlpha() >= mAlphaHitTestThreshold;
    }
    return Background().GetColour().getAlpha() != 0;
}

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    const bool disabled = IsDisabledHere();
    // Without its own disabled image a bitmap button keeps its state image:
    // the foreground must not take the disabled tint (it would stay after re-enabling).
    const std::string key = disabled && !GetImagePathForKey("img-disable").empty() ? std::string("img-disable")
                                                                                     : StateImageKey(mToggleState);
    if (!GetImagePathForKey(key).empty())
        return;
    Foreground().SetColour(disabled ? mDisableColour : mFgColourEnabled);
    RepaintPaintBounds();
}

// --- build phases ----------------------------------------------------------------------

void Button::UpdateAfterChildrenLoading()
{
    mTextColours[0] = ResolvedTextColour();
    if (mTextColours[1] == kUnsetColour)
        mTextColours[1] = mTextColours[0];
    mBgColourInactive = Background().GetColour();
    if (mBgColourActive == kUnsetColour)
        mBgColourActive = mBgColourInactive;
    mBorderColourInactive = Border().GetColour();
    if (mBorderColourActive == kUnsetColour)
        mBorderColourActive = mBorderColourInactive;
    mFgColourEnabled = Foreground().GetColour();
    const float width = static_cast<float>(getWidth());
    if (mHasIcon && width > 0.0f) {
        ButtonIconLayout& layout = mIconLayout;
        layout.mIconFontRatio =
            (layout.mIconFontRatio <= 0.0f ? Text().GetFont().getHeight() : layout.mIconFontRatio) / width;
        if (!layout.mAutoIconLayout) {
            const float height = static_cast<float>(getHeight());
            juce::Rectangle<float>& box = layout.mIconBounds;
            const float x = box.getX() / width;
            const float y = height > 0.0f ? box.getY() / height : 0.0f;
            const float w = box.getWidth() == 0.0f ? 1.0f - x : box.getWidth() / width;
            const float h = box.getHeight() == 0.0f ? 1.0f - y : (height > 0.0f ? box.getHeight() / height : 0.0f);
            box = {x, y, w, h};
        }
    }
    UpdateIconLayout();
}

void Button::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    EmitStatus();
}

void Button::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdateIconLayout();
}

} // namespace Ondrel::JuceOndrelLib
