/*
 * Keeps a window of two fractions, mStart and mEnd, over an axis and draws the ticks and labels
 * that fall inside it. mouseDown records the pressed point, and each mouseDrag step then either
 * pans or zooms the window from the movement since the previous event. Changes made here by a drag
 * or a reset go out through EmitZoomChanged, while NewZoom takes a window from elsewhere silently.
 * PaintContent derives its scale from the window and mMaxValue on each call and borrows label
 * sizes and tick spacing from TimeRuler.
 */
#include "widgets/rulers/ZoomRuler.h"

#include "mapping/ArithmeticExpression.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/rulers/TimeRuler.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

ZoomRuler::ZoomRuler(const std::string& name) : SmartComponent(name)
{
    using namespace DeclarativeUI;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    // The signal and the NewZoom slot share one signature and argument order, so one view's signal
    // can drive another's slot.
    RegisterSignal("ZoomChanged", e_void_double_double, &mZoomChanged);
    RegisterSlot("ResetZoom", e_void_void, std::function<void()>([this] { ResetZoom(); }));
    RegisterSlot("NewZoom", e_void_double_double,
                 std::function<void(double, double)>([this](double v, double s) { NewZoom(v, s); }));
    RegisterSlot("SetMaxValue", e_void_double, std::function<void(double)>([this](double v) { SetMaxValue(v); }));
    RegisterSlot("SetMaxValueInt", e_void_int, std::function<void(int)>([this](int v) { SetMaxValue(v); }));
}

ZoomRuler::~ZoomRuler() = default;

std::unique_ptr<ZoomRuler> ZoomRuler::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    auto ruler = std::make_unique<ZoomRuler>(name);
    ruler->SetMaxValue(XMLUtils::GetDoubleAttributeWithMax("max-value", node, style, shared.mNumericConstants, 10.0,
                                                           DBL_MAX));
    if (const auto* factor = XMLUtils::GetAttribute("max-zoom-factor", node, style)) {
        const double value = ArithmeticExpression(factor->value()).Evaluate(shared.mNumericConstants);
        // A factor of 256 allows a window down to 1/256 of the axis. Zero or a negative factor
        // gives 1.0, which keeps the whole axis in view.
        ruler->mMinVisibleFraction = value > 0.0 ? 1.0 / value : 1.0;
    }
    if (const auto* display = XMLUtils::GetAttribute("display-mouse", node, style))
        ruler->mDisplayMouse =
            XMLUtils::ResolveConstantReference(display->value(), "display-mouse", name, shared.mNumericConstants);
    return ruler;
}

void ZoomRuler::EmitZoomChanged()
{
    // The width is subtracted in double and then rounded to float, so receivers get float
    // precision while the window itself stays double.
    mZoomChanged(static_cast<double>(static_cast<float>(mEnd - mStart)), static_cast<double>(static_cast<float>(mStart)));
}

void ZoomRuler::ResetZoom()
{
    mStart = 0.0;
    mEnd = 1.0;
    EmitZoomChanged();
    repaint();
}

// Does not emit, so two views that follow each other cannot send a change back and forth. The
// fractions are stored as given; the caller has to keep them within 0..1.
void ZoomRuler::NewZoom(double visibleFraction, double startFraction)
{
    mStart = startFraction;
    mEnd = startFraction + visibleFraction;
    mAnchorFraction = 0.0;
    repaint();
}

void ZoomRuler::SetMaxValue(double value)
{
    mMaxValue = static_cast<float>(value);
    repaint();
}

void ZoomRuler::UpdateAfterChildrenLoading()
{
    ResetZoom();
}

void ZoomRuler::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    // Sends the window as it stands instead of resetting it, so one set earlier through NewZoom
    // survives.
    EmitZoomChanged();
    repaint();
}

void ZoomRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    repaint();
}

void ZoomRuler::mouseDown(const juce::MouseEvent& e)
{
    const int x = juce::roundToInt(e.position.x);
    // Holds for the whole gesture: mouseDrag zooms around this share of the width, not around the
    // current mouse position.
    mAnchorFraction = getWidth() > 0 ? static_cast<double>(x) / getWidth() : 0.0;
    mLastX = x;
    mLastY = juce::roundToInt(e.position.y);
    // With unbounded movement a long drag keeps delivering distance after the pointer would have
    // hit the screen edge.
    if (!mDisplayMouse)
        e.source.enableUnboundedMouseMovement(true, false);
}

void ZoomRuler::mouseDrag(const juce::MouseEvent& e)
{
    const juce::Point<int> at = e.getPosition();
    // Positive when the mouse moves left, so the axis follows the hand. The last position is
    // updated before any early return, so each event counts just its own movement.
    const int dx = mLastX - at.x;
    const int dy = at.y - mLastY;
    mLastX = at.x;
    mLastY = at.y;
    if (std::abs(dx) > std::abs(dy)) {
        double shift = getWidth() > 0 ? dx * (mEnd - mStart) / getWidth() : 0.0;
        // Limits the shift rather than the ends, which keeps the window's width: 0.6..0.9 asked to
        // move by 0.15 moves by 0.1 to 0.7..1.0.
        shift = std::max(std::min(shift, 1.0 - mEnd), -mStart);
        mStart += shift;
        mEnd += shift;
    } else {
        // Ten pixels down give 1.1 and zoom in; ten up give 0.9 and zoom out. A jump of 100 or
        // more pixels up in one event would give zero or less and is dropped.
        const double f = dy * 0.01 + 1.0;
        if (f <= 0.0)
            return;
        // c is the axis point under the press. With window 0.2..0.6, anchor 0.25 and f = 2, c is
        // 0.3, left 0.05 and right 0.15; the new window 0.25..0.45 still has c a quarter of the
        // way in. Sharing the minimum width in the same ratio preserves this at the zoom limit.
        const double c = mStart + (mEnd - mStart) * mAnchorFraction;
        const double left = std::max(mAnchorFraction * mMinVisibleFraction, (c - mStart) * (1.0 / f));
        const double right = std::max((1.0 - mAnchorFraction) * mMinVisibleFraction, (mEnd - c) * (1.0 / f));
        // Each end is limited on its own, so close to an axis end c can drift from the pressed
        // position.
        mStart = c - left > 0.0 ? c - left : 0.0;
        mEnd = c + right < 1.0 ? c + right : 1.0;
    }
    EmitZoomChanged();
    repaint();
}

void ZoomRuler::mouseUp(const juce::MouseEvent& e)
{
    if (!mDisplayMouse)
        SetMouseScreenPosition(e, {}, false);
}

void ZoomRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    ResetZoom();
}

void ZoomRuler::PaintContent(juce::Graphics& g)
{
    const ADrawable* drawable = GetCurrentDrawable();
    g.setColour(drawable != nullptr ? drawable->Background().GetColour() : juce::Colour());
    g.fillRect(0, 0, getWidth(), getHeight());
    // Each of these would make the scale below zero or a division by zero.
    if (mMaxValue == 0.0f || mEnd == mStart || getWidth() <= 0)
        return;
    g.setColour(drawable != nullptr ? drawable->Foreground().GetColour() : juce::Colour());
    const juce::Font font = drawable != nullptr ? drawable->Text().GetFont() : juce::Font(14.0f);
    g.setFont(font);
    // Pixels per axis unit: 400 pixels showing half of a maximum of 10 give 80.
    const float ppu = static_cast<float>(getWidth()) / (static_cast<float>(mEnd - mStart) * mMaxValue);
    const int labelWidth = TimeRuler::LabelWidthOf(font, mMaxValue);
    const auto [tick, labelStep] = TimeRuler::ChooseIntervals(TimeRuler::DefaultTickLevels(), ppu, labelWidth);
    const auto t0 = static_cast<float>(mStart * mMaxValue);
    const auto t1 = static_cast<float>(mMaxValue * mEnd);
    const float first = std::floor(t0);
    const float last = std::ceil(t1);
    // The negated test also catches NaN; a step of zero would keep the loop from ending.
    if (first > last || !(tick > 0.0f))
        return;
    // At height 48 with a font height of 14, labelled ticks are 12 long, the others 7, and labels
    // start at y = 12 with height 21.
    const int q = getHeight() / 4;
    const int minorLength = static_cast<int>(static_cast<float>(q) * 0.6f);
    const int labelHeight = std::min(getHeight() - q, static_cast<int>(font.getHeight() * 1.5f));
    // Ticks may stand closer than a label is wide: 40 pixels apart with 50 pixel labels, just the
    // multiples of labelStep get text; at 60 apart, all do.
    const bool everyTickLabelled = tick * ppu >= static_cast<float>(labelWidth);
    for (float t = first; t <= last; t += tick) {
        // The walk starts at a whole number at or below t0, so its first values can lie left of
        // the window.
        if (t < t0 || t > t1)
            continue;
        const int px = static_cast<int>((t - t0) * ppu);
        int length = minorLength;
        if (everyTickLabelled || std::fmod(t, labelStep) == 0.0f) {
            g.drawFittedText(TimeRuler::LabelOf(t), px - labelWidth / 2, q, labelWidth, labelHeight,
                             juce::Justification::centred, 1);
            length = q;
        }
        // At heights of 4 to 7 pixels the minor length is cut to 0, leaving just the labelled
        // ticks.
        if (length > 0)
            g.fillRect(px, 0, 1, length);
    }
}

} // namespace Ondrel::JuceOndrelLib
