/*
 * Runs a ruler that is as many times wider than its visible window as the zoom says, and scrolls
 * by moving the whole component to the left. Mouse, trackpad and slots end in ApplyZoom or MoveTo,
 * which keep the window covered. The anchor pair says which fraction of the axis ApplyZoom should
 * hold at which window pixel, so it is set before zooming. EmitZoomChanged reports the visible
 * fraction and the start fraction, and NewZoom takes the same pair back, which lets rulers follow
 * each other. PaintContent works out its ticks from the current width and the clip area.
 */
#include "widgets/rulers/TimeRuler.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/TextDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <climits>
#include <cstdio>
#include <regex>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kTimeRulerSource = "juceondrellib/src/widgets/TimeRuler";
// The share of the axis shown around content that fills a fraction of it: a 5 % margin.
constexpr float kAutoZoomMargin = 1.05f;

std::optional<juce::Rectangle<int>> JuceDisplayArea(juce::Point<int> point)
{
    // A point on no display gives an empty result, which DragPoint passes on as a failure.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(point);
    return display == nullptr ? std::nullopt : std::optional<juce::Rectangle<int>>(display->totalArea);
}

TimeRuler::DisplayAreaSource& DisplayArea()
{
    // Created on first use, so it does not depend on the order in which static objects are set up.
    // All rulers share this one source.
    static TimeRuler::DisplayAreaSource source = &JuceDisplayArea;
    return source;
}

} // namespace

void TimeRuler::SetDisplayAreaSource(DisplayAreaSource source)
{
    // An empty function puts the JUCE source back, so that DragPoint has something to call.
    DisplayArea() = source ? std::move(source) : DisplayAreaSource(&JuceDisplayArea);
}

// The default zoom is held to at least 1, since a smaller one would leave the ruler narrower than
// its window.
TimeRuler::TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom)
    : SmartComponent(name), mMaxTime(maxTime), mRulerHeight(rulerHeight), mDefaultZoom(std::max(defaultZoom, 1.0f))
{
    using namespace DeclarativeUI;
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("ZoomChanged", e_void_double_double, &mZoomChanged);
    RegisterSignal("AutoZoomReset", e_void_void, &mAutoZoomResetSignal);
    RegisterSlot("AutoZoom", e_void_double, std::function<void(double)>([this](double f) { AutoZoom(f); }));
    RegisterSlot("ResetZoom", e_void_void, std::function<void()>([this] { ResetZoom(); }));
    RegisterSlot("NewZoom", e_void_double_double,
                 std::function<void(double, double)>([this](double v, double s) { NewZoom(v, s); }));
    RegisterSlot("SetMaxValue", e_void_double, std::function<void(double)>([this](double t) { SetMaxValue(t); }));
    RegisterSlot("SetMaxValueInt", e_void_int, std::function<void(int)>([this](int t) { SetMaxValue(t); }));
}

TimeRuler::~TimeRuler() = default;

std::unique_ptr<TimeRuler> TimeRuler::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto expression = [&](const rapidxml::xml_attribute<char>* attribute) {
        return ArithmeticExpression(attribute->value()).Evaluate(constants);
    };
    const auto* maxTime = XMLUtils::GetAttribute("max_time", node, style);
    if (maxTime == nullptr)
        throw Ondrel::CException("Time Ruler - undefined max time value", kTimeRulerSource, __LINE__);
    const auto* rulerHeight = XMLUtils::GetAttribute("ruler_height", node, style);
    if (rulerHeight == nullptr)
        throw Ondrel::CException("Time Ruler - undefined ruler height", kTimeRulerSource, __LINE__);
    float defaultZoom = 1.0f;
    if (const auto* zoom = XMLUtils::GetAttribute("default_zoom", node, style))
        defaultZoom = static_cast<float>(expression(zoom));
    // The maximum goes through std::stof and has to be a plain number, unlike the height and the
    // zoom, which may be expressions. A text without a number makes std::stof throw
    // std::invalid_argument.
    auto ruler = std::make_unique<TimeRuler>(name, std::stof(maxTime->value()),
                                             static_cast<int>(expression(rulerHeight)), defaultZoom);
    const auto flag = [&](const char* attributeName, bool& field) {
        if (const auto* attribute = XMLUtils::GetAttribute(attributeName, node, style))
            field = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    };
    if (XMLUtils::GetAttribute("zoom_reset", node, style) != nullptr) {
        flag("zoom_reset", ruler->mZoomReset);
        flag("auto_zoom_reset", ruler->mAutoZoomReset);
    }
    const auto* factor = XMLUtils::GetAttribute("max-zoom-factor", node, style);
    const auto* interval = XMLUtils::GetAttribute("min-time-interval", node, style);
    // Both attributes set the same zoom limit, so giving both is an error, not a matter of which
    // comes last.
    if (factor != nullptr && interval != nullptr)
        throw Ondrel::CException("TimeRuler '" + name + "': " + "max-zoom-factor" + " and " + "min-time-interval" +
                                     " are mutually exclusive.",
                                 kTimeRulerSource, __LINE__);
    if (factor != nullptr) {
        const double value = expression(factor);
        // Compared before the cast, because converting a double beyond the int range is undefined.
        ruler->SetMaxZoomFactor(value >= 2147483647.0 ? INT_MAX : static_cast<int>(std::max(value, 1.0)));
        // Turns the interval off. Otherwise SetMaxValue could compute a new limit and overwrite
        // the factor given here.
        ruler->mMinTimeInterval = -1.0f;
    }
    if (interval != nullptr)
        ruler->SetMinTimeInterval(static_cast<float>(expression(interval)));
    flag("display-mouse", ruler->mDisplayMouse);
    flag("trackpad-scroll", ruler->mTrackpadScroll);
    flag("trackpad-zoom", ruler->mTrackpadZoom);
    ruler->SetTickLevelsFromText(XMLUtils::GetAttributeString(shared, "specific-zoom-levels", node, style, ""));
    return ruler;
}

void TimeRuler::SetMaxZoomFactor(int factor)
{
    // A limit below 1 would leave no zoom at all: 1 is the least.
    mMaxZoomFactor = std::max(1, factor);
}

// The limit is the zoom at which the window shows just one interval: a maximum of 10 with an
// interval of 0.5 allows a zoom of 20. It depends on mMaxTime and has to be computed again when
// that changes. An interval of 0 or less is stored but leaves the limit as it is.
void TimeRuler::SetMinTimeInterval(float interval)
{
    mMinTimeInterval = interval;
    if (interval > 0.0f) {
        const float ratio = mMaxTime / interval;
        const int factor = ratio >= 2147483647.0f ? INT_MAX : static_cast<int>(ratio);
        SetMaxZoomFactor(factor < 2 ? 1 : factor);
    }
}

void TimeRuler::SetTickLevelsFromText(const std::string& text)
{
    static const std::regex kLevels(R"(([0-9]+(\.[0-9]+)?,\s*)*([0-9]+(\.[0-9]+)?))");
    // The whole text has to be a list of unsigned decimals with blanks only after commas, such as
    // "0.5, 1, 5". Anything else keeps the present levels.
    if (text.empty() || !std::regex_match(text, kLevels))
        return;
    mTickLevels.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        // After the last comma the length is huge, and substr cuts it at the end of the text. stof
        // skips the blanks after a comma.
        mTickLevels.push_back(std::stof(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

void TimeRuler::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                    DeclarativeUI::SShared& shared)
{
    const ADrawable* drawable = GetCurrentDrawable();
    const juce::Colour foreground = drawable != nullptr ? drawable->Foreground().GetColour() : juce::Colour();
    // Each colour falls back to the drawable's foreground on its own, and without a drawable to
    // JUCE's transparent default.
    mMarkerTextColour = AColour::GetOptionalColourAttribute("marker-text-color", node, style, shared).value_or(foreground);
    mMarkerLineColour = AColour::GetOptionalColourAttribute("marker-line-color", node, style, shared).value_or(foreground);
}

// --- zoom ------------------------------------------------------------------------

void TimeRuler::ApplyZoom(float zoom)
{
    // Brings the zoom into 1..mMaxZoomFactor, so callers may pass any product or quotient.
    mZoom = std::min(static_cast<float>(mMaxZoomFactor), std::max(zoom, 1.0f));
    const int width = static_cast<int>(static_cast<float>(mVisibleWidth) * mZoom);
    // Places the component so that the anchor stays where it was on screen. With a window of 400,
    // zoom 2 and fraction 0.5 at pixel 200 the width is 800 and x is -(400 - 200) = -200.
    int x = -static_cast<int>(static_cast<float>(width) * mAnchorFraction - static_cast<float>(mAnchorPosition));
    // x may run from mVisibleWidth - width to 0, here -400 to 0; beyond that a gap would open at
    // one end of the window.
    x = std::max(std::min(x, 0), mVisibleWidth - width);
    // Tells LayoutChildren that the new width comes from zooming. Without the flag it would take
    // the zoomed width for the window's and enlarge it again.
    mResizing = true;
    SetWidth(width);
    setBounds(x, getY(), getWidth(), getHeight());
    mResizing = false;
}

void TimeRuler::EmitZoomChanged()
{
    // A receiver may call a slot that emits again, AutoZoom for one; the flag ends that loop.
    if (mEmitting)
        return;
    mEmitting = true;
    const double width = getWidth();
    // Zoom 4 in a window of 400 makes the width 1600. With x at -400 the signal carries 0.25
    // visible, starting at 0.25.
    mZoomChanged(1.0 / static_cast<double>(mZoom), width > 0.0 ? -static_cast<double>(getX()) / width : 0.0);
    mEmitting = false;
}

// Also returns to the start of the axis and clears the anchor, which would otherwise shift the
// next zoom. A zoom of 0 or less stands for the default.
void TimeRuler::ResetToZoom(float zoom)
{
    ApplyZoom(zoom > 0.0f ? zoom : mDefaultZoom);
    setBounds(0, getY(), getWidth(), getHeight());
    mAnchorFraction = 0.0f;
    mAnchorPosition = 0;
    EmitZoomChanged();
}

void TimeRuler::MoveTo(int x)
{
    x = std::max(std::min(x, 0), mVisibleWidth - getWidth());
    setBounds(x, getY(), getWidth(), getHeight());
}

void TimeRuler::ScrollBy(int dx)
{
    MoveTo(getX() + dx);
    // The anchor pixel moves along with the content. Otherwise the next ApplyZoom would pull the
    // content back to its place before the scroll.
    mAnchorPosition += dx;
}

void TimeRuler::AutoZoom(double fraction)
{
    if (fraction == 0.0) {
        ResetZoom();
        return;
    }
    // A fraction of 0.5 becomes 0.525 with the margin and zooms to about 1.9. A fraction of 1
    // would give 0.95, which ApplyZoom raises to 1.
    ResetToZoom(static_cast<float>(1.0 / static_cast<double>(static_cast<float>(fraction * kAutoZoomMargin))));
}

// Does not emit ZoomChanged, so a ruler that follows another one does not answer it.
void TimeRuler::NewZoom(double visibleFraction, double startFraction)
{
    mZoom = std::min(static_cast<float>(mMaxZoomFactor), std::max(1.0f / static_cast<float>(visibleFraction), 1.0f));
    ApplyZoom(mZoom);
    setBounds(0, getY(), getWidth(), getHeight());
    mAnchorFraction = 0.0f;
    // Undoes the start fraction of EmitZoomChanged: a width of 1600 and 0.25 give -400.
    const int d = static_cast<int>(static_cast<float>(getWidth()) * -static_cast<float>(startFraction));
    MoveTo(d);
    // Fraction 0 at pixel d describes the axis start where it now lies, so a later ApplyZoom works
    // from this position.
    mAnchorPosition = d;
    repaint();
}

void TimeRuler::SetMaxValue(double maxTime)
{
    mMaxTime = static_cast<float>(maxTime);
    if (mMinTimeInterval > 0.0f) {
        // A smaller maximum lowers the limit: from 10 to 5 with an interval of 0.5 it drops from
        // 20 to 10. The component is resized only if the current zoom is now too high.
        SetMinTimeInterval(mMinTimeInterval);
        if (static_cast<float>(mMaxZoomFactor) < mZoom)
            ApplyZoom(mZoom);
    }
    repaint();
}

// --- life cycle ------------------------------------------------------------------

void TimeRuler::UpdateAfterChildrenLoading()
{
    // The band is kept as a share of the height so that it grows with the component: 20 of 80 is
    // 0.25, which gives 40 at a height of 160. Without a height the band takes all of it.
    mRulerFraction = getHeight() > 0 ? static_cast<float>(mRulerHeight) / static_cast<float>(getHeight()) : 1.0f;
    // The width still is the window's here. It has to be stored before ResetToZoom, which
    // multiplies it by the zoom.
    mVisibleWidth = mLaidOutWidth = getWidth();
    mLaidOutHeight = getHeight();
    ResetToZoom(mDefaultZoom);
}

void TimeRuler::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    // Sends the state again for receivers that were connected after the reset in
    // UpdateAfterChildrenLoading.
    EmitZoomChanged();
}

void TimeRuler::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // Nothing to do if the size is unchanged or the new width comes from ApplyZoom itself.
    if (getHeight() == mLaidOutHeight && (mResizing || getWidth() == mLaidOutWidth)) {
        mLaidOutWidth = getWidth();
        return;
    }
    // Scales the anchor pixel to the new window, 200 of 400 becoming 300 of 600. It needs the old
    // mVisibleWidth and so comes before the assignment below.
    mAnchorPosition = mVisibleWidth > 0 ? mAnchorPosition * getWidth() / mVisibleWidth : 0;
    mLaidOutHeight = getHeight();
    mLaidOutWidth = mVisibleWidth = getWidth();
    ApplyZoom(mZoom);
}

int TimeRuler::BandHeight() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mRulerFraction);
}

// --- mouse -----------------------------------------------------------------------

bool TimeRuler::DragPoint(const juce::MouseEvent& e, juce::Point<int>& point) const
{
    // The press decides the display, so the whole drag is measured against one screen.
    const juce::Point<int> pressOnScreen = localPointToGlobal(e.getMouseDownPosition());
    const std::optional<juce::Rectangle<int>> area = DisplayArea()(pressOnScreen);
    if (!area)
        return false;
    const juce::Point<int> screen = localPointToGlobal(e.getPosition());
    if (mDisplayMouse) {
        // x is taken on screen because scrolling moves the component itself, and a local x would
        // shift along with it.
        point = {screen.x, e.getPosition().y};
    } else {
        point = {juce::jlimit(0, area->getWidth(), screen.x - area->getX()), screen.y};
    }
    return true;
}

void TimeRuler::mouseDown(const juce::MouseEvent& e)
{
    const juce::Point<float> press = e.position;
    // A press below the band leaves mMouseDown false, so the drag that follows is ignored too.
    if (juce::roundToInt(press.y) >= BandHeight())
        return;
    mMouseDown = true;
    // Takes the pressed point as the anchor: x = 500 in a width of 800 with the ruler at -300 is
    // fraction 0.625 at window pixel 200.
    mAnchorFraction = getWidth() > 0 ? static_cast<float>(juce::roundToInt(press.x)) / static_cast<float>(getWidth())
                                     : 0.0f;
    mAnchorPosition = juce::roundToInt(press.x) + getX();
    juce::Point<int> point;
    if (!DragPoint(e, point))
        return;
    mLastX = point.x;
    mLastY = mDisplayMouse ? juce::roundToInt(press.y) : point.y;
    if (!mDisplayMouse)
        e.source.enableUnboundedMouseMovement(true, false);
}

void TimeRuler::mouseDrag(const juce::MouseEvent& e)
{
    juce::Point<int> current;
    if (!mMouseDown || !DragPoint(e, current))
        return;
    const int dx = current.x - mLastX;
    const int dy = current.y - mLastY;
    mLastX = current.x;
    // The larger movement decides: sideways scrolls, up or down zooms.
    if (std::abs(dx) > std::abs(dy)) {
        ScrollBy(dx);
        mLastY = current.y;
        mDragStarted = true;
    } else if (!mDragStarted && std::abs(dy) < BandHeight() / 2) {
        // Small vertical movements add up until they pass the threshold.
    } else {
        // The movement that passes the threshold only starts the zoom, with a step of 0, so the
        // view does not jump. After that each pixel counts one percent: 10 down multiplies the
        // zoom by 1.1, 10 up by 0.9.
        const int step = mDragStarted ? dy : 0;
        ApplyZoom(mZoom * (static_cast<float>(step) * 0.01f + 1.0f));
        mLastY = current.y;
        mDragStarted = true;
    }
    EmitZoomChanged();
}

void TimeRuler::mouseUp(const juce::MouseEvent& e)
{
    mMouseDown = false;
    mDragStarted = false;
    if (!mDisplayMouse)
        SetMouseScreenPosition(e, {}, false);
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    if (!mZoomReset)
        return;
    // With the automatic reset the ruler does not change its own zoom but leaves that to the
    // receivers of the signal, which can reply through the AutoZoom slot.
    if (mAutoZoomReset)
        mAutoZoomResetSignal();
    else
        ResetToZoom(mDefaultZoom);
    EmitZoomChanged();
}

void TimeRuler::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (mTrackpadScroll) {
        // Only the horizontal delta scrolls; 0.1 moves the ruler by 30 pixels.
        ScrollBy(static_cast<int>(wheel.deltaX * 300.0f));
        EmitZoomChanged();
    }
    // The parent gets the event whether or not the ruler used it, with the position converted to
    // its own coordinates.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove(e.getEventRelativeTo(parent), wheel);
}

void TimeRuler::mouseMagnify(const juce::MouseEvent& e, float scaleFactor)
{
    if (mTrackpadZoom) {
        // Zooms about the pointer, so the anchor has to be set before ApplyZoom reads it.
        mAnchorFraction = getWidth() > 0 ? e.position.x / static_cast<float>(getWidth()) : 0.0f;
        mAnchorPosition = static_cast<int>(e.position.x) + getX();
        ApplyZoom(mZoom * scaleFactor);
        EmitZoomChanged();
    }
    if (auto* parent = getParentComponent())
        parent->mouseMagnify(e.getEventRelativeTo(parent), scaleFactor);
}

// --- painting --------------------------------------------------------------------

std::string TimeRuler::LabelOf(float t)
{
    char text[16];
    // Uses as few decimals as the value needs: 5 gives "5", 0.5 gives "0.50" and 0.125 gives
    // "0.125".
    const char* format = std::fmod(t, 1.0f) == 0.0f ? "%.f" : (std::fmod(t, 0.25f) == 0.0f ? "%.2f" : "%.3f");
    std::snprintf(text, sizeof text, format, static_cast<double>(t));
    return text;
}

const std::vector<float>& TimeRuler::DefaultTickLevels()
{
    // In ascending order, as ChooseIntervals takes the first entry that is wide enough.
    static const std::vector<float> levels{0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f};
    return levels;
}

int TimeRuler::LabelWidthOf(const juce::Font& font, float maxTime)
{
    char text[64];
    // "%f" writes six decimals while LabelOf writes at most three, so neighbouring labels keep
    // some space between them.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(maxTime + 0.25f));
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

int TimeRuler::LabelWidth(const juce::Font& font) const
{
    return LabelWidthOf(font, mMaxTime);
}

std::pair<float, float> TimeRuler::ChooseIntervals(const std::vector<float>& levels, float pixelsPerUnit,
                                                   int labelWidth)
{
    // The first level whose doubled spacing exceeds the label width becomes the tick, and the next
    // one the label step. With 100 pixels per unit and labels of 60, 0.25 gives 50 and fails,
    // while 0.5 gives 100: ticks every 0.5, labels every 1. The last level serves as both.
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (2.0f * pixelsPerUnit * levels[i] > static_cast<float>(labelWidth))
            return {levels[i], i + 1 < levels.size() ? levels[i + 1] : levels[i]};
    // Also the answer for an empty list.
    return {1.0f, 1.0f};
}

std::pair<float, float> TimeRuler::Intervals(int labelWidth) const
{
    return ChooseIntervals(mTickLevels, static_cast<float>(getWidth()) / mMaxTime, labelWidth);
}

void TimeRuler::PaintContent(juce::Graphics& g)
{
    const int band = BandHeight();
    const ADrawable* drawable = GetCurrentDrawable();
    g.setColour(drawable != nullptr ? drawable->Background().GetColour() : juce::Colour());
    g.fillRect(0, 0, getWidth(), band);
    // Checked before the width is divided by the maximum here and in Intervals.
    if (mMaxTime == 0.0f || std::isnan(mMaxTime) || getWidth() <= 0)
        return;
    const juce::Font font = drawable != nullptr ? drawable->Text().GetFont() : juce::Font(14.0f);
    g.setFont(font);
    const float ppu = static_cast<float>(getWidth()) / mMaxTime;
    const int labelWidth = LabelWidth(font);
    const auto [tick, labelStep] = Intervals(labelWidth);
    if (!(tick > 0.0f) || !(labelStep > 0.0f))
        return; // a level of 0 would never move on
    const juce::Rectangle<int> clip = g.getClipBounds();
    // The range reaches one label width past the clip on both sides, so a label centred outside it
    // still shows the part that lies inside.
    const int left = clip.getX() - labelWidth;
    const int right = left + std::max(0, clip.getWidth() + 2 * labelWidth);
    const float perPixel = 1.0f / ppu;
    const float t0 = static_cast<float>(left) * perPixel;
    // Goes back to a multiple of the label step, from 2.3 to 2 with a step of 1. The loop then
    // meets the multiples that the fmod test below looks for.
    const float start = std::max(0.0f, t0 - std::fmod(t0, labelStep));
    const float t1 = static_cast<float>(right) * perPixel;
    // Goes on to the next multiple, from 7.3 to 8, but not past the end of the axis.
    const float end = std::min(mMaxTime, labelStep - std::fmod(t1, labelStep) + t1);
    if (start > end)
        return;
    // Labelled ticks take the top quarter of the band and the text starts below them. A band of 40
    // gives 10 pixels, and 6 for a tick without a label.
    const int q = band / 4;
    const int minorLength = static_cast<int>(static_cast<float>(q) * 0.6f);
    const int labelHeight = std::min(band - q, static_cast<int>(font.getHeight() * 1.5f));
    // If the ticks are already a label width apart each gets a label; otherwise only multiples of
    // the label step do.
    const bool everyTickLabelled = tick * ppu >= static_cast<float>(labelWidth);
    for (float t = start; t <= end; t += tick) {
        const int px = static_cast<int>(t * ppu);
        int length = minorLength;
        if (everyTickLabelled || std::fmod(t, labelStep) == 0.0f) {
            g.setColour(mMarkerTextColour);
            g.drawFittedText(LabelOf(t), px - labelWidth / 2, q, labelWidth, labelHeight, juce::Justification::centred,
                             1);
            length = q;
        }
        // In a very low band the shorter ticks round to nothing: a band of 4 leaves 1 pixel for
        // labelled ticks and 0 for the others.
        if (length >= 1) {
            g.setColour(mMarkerLineColour);
            g.fillRect(px, 0, 1, length);
        }
    }
}

} // namespace Ondrel::JuceOndrelLib
