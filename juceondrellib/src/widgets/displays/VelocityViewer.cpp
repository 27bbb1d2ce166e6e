/*
 * Marks one velocity or a range on a vertical scale, with low values at the bottom. The slot
 * stores the two ends and requests a repaint, and PaintContent does the rest: it draws the markers
 * first and then the numbers, moving the numbers of a narrow range apart so both can be read.
 * Markers and numbers use the same velocity scale but different margins, half a notes band for the
 * markers and the text height for the numbers.
 */
#include "widgets/displays/VelocityViewer.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "Utils/XMLNumericAttributes.h"

#include <cfloat>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kLowestVelocity = 1;
constexpr int kHighestVelocity = 127;
// Horizontally centred, bottom aligned.
constexpr int kTextJustification = juce::Justification::horizontallyCentred | juce::Justification::bottom;

bool IsVelocity(int value)
{
    return value >= kLowestVelocity && value <= kHighestVelocity;
}

// Where a velocity lies on the scale, 0 for velocity 1.
float ScalePosition(int velocity)
{
    return static_cast<float>(velocity - 1) / 127.0f;
}

int TextTop(int velocity, float height, float textHeight)
{
    // Velocity 1 puts the number's lower edge on the component's bottom, and higher velocities
    // move it up.
    return static_cast<int>((height - textHeight) - ScalePosition(velocity) * (height - textHeight));
}

} // namespace

std::unique_ptr<VelocityViewer> VelocityViewer::Create(const rapidxml::xml_node<char>*, const std::string& name,
                                                       DeclarativeUI::SShared&)
{
    return std::make_unique<VelocityViewer>(name);
}

void VelocityViewer::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                         DeclarativeUI::SShared& shared)
{
    // Kept unscaled; PaintContent applies the current scale on each paint.
    mNotesHeight = XMLUtils::GetAttribute<float>("notes-height", node, style, shared.mNumericConstants, 20.0f, FLT_MAX);
}

bool VelocityViewer::RegisterSlotImpl(const std::string& name)
{
    if (name == "SetSelectedVelocityRange") {
        // The signal type and the function's signature describe the same two int arguments and
        // have to be changed together.
        RegisterSlot(name, DeclarativeUI::e_void_int_int,
                     std::function<void(int, int)>([this](int low, int high) { SetSelectedVelocityRange(low, high); }));
        return true;
    }
    return SmartComponent::RegisterSlotImpl(name);
}

void VelocityViewer::SetSelectedVelocityRange(int low, int high)
{
    // The values are stored unchecked. PaintContent draws nothing if either lies outside 1 to 127,
    // so passing 0 and 0 clears the display.
    mLowVelocity = low;
    mHighVelocity = high;
    repaint();
}

int VelocityViewer::MarkerRow(int velocity, float height, float notesBand)
{
    // Half a band is kept free below velocity 1. With a height of 300 and a band of 20, velocity 1
    // lands on row 290 and velocity 64 on 290 - 63/127 * 280, cut to 151.
    return static_cast<int>(height - 0.5f * notesBand - ScalePosition(velocity) * (height - notesBand));
}

VelocityViewer::TextTops VelocityViewer::RangeTextTops(int low, int high, int height, int textHeight)
{
    const auto h = static_cast<float>(height);
    const auto th = static_cast<float>(textHeight);
    // Rows grow downwards, so the low number's top a is normally the larger one. For 60 to 64 with
    // height 100 and text height 15, the tops are 45 and 42; they overlap by 12 and are moved to
    // 51 and 36.
    int a = TextTop(low, h, th);
    int b = TextTop(high, h, th);
    // Numbers closer than their height are pushed apart by half the overlap each.
    if (const int overlap = textHeight - (a - b); overlap > 0) {
        const int half = overlap / 2;
        a += half;
        b -= half;
    }
    // Both numbers shift by the same amount, which keeps their distance. For 126 to 127 in the
    // same setting, 8 and -7 become 15 and 0.
    if (b < 0) {
        a -= b;
        b = 0;
    }
    // For 1 to 2, 92 and 77 become 85 and 70. This test runs last, so when the height cannot hold
    // both numbers, it is the low one that stays inside.
    if (const int lowest = static_cast<int>(h - th); a > lowest) {
        b -= a - lowest;
        a = lowest;
    }
    return {a, b};
}

void VelocityViewer::PaintMarker(juce::Graphics& g, int velocity, float notesBand) const
{
    const auto width = static_cast<float>(getWidth());
    if (getWidth() <= 0)
        return;
    const int row = MarkerRow(velocity, static_cast<float>(getHeight()), notesBand);
    g.fillRect(juce::Rectangle<float>(0.8f * width, static_cast<float>(row), (1.0f - 0.8f) * width, 1.0f));
}

void VelocityViewer::PaintNumber(juce::Graphics& g, int velocity, int top, int textHeight) const
{
    const auto width = static_cast<float>(getWidth());
    // The number's box reaches to about 95 percent of the width and so overlaps the marker, which
    // starts at 80 percent. The text is bottom aligned within it.
    g.drawText(std::to_string(velocity),
               juce::Rectangle<int>(static_cast<int>(0.25f * width), top, static_cast<int>(0.7f * width), textHeight),
               juce::Justification(kTextJustification), true);
}

void VelocityViewer::PaintContent(juce::Graphics& g)
{
    const int lo = mLowVelocity;
    const int hi = mHighVelocity;
    // Both ends start at 0, so the view stays blank until a range is set.
    if (!IsVelocity(lo) || !IsVelocity(hi))
        return;
    const ADrawable& drawable = *GetCurrentDrawable();
    const float notesBand = mNotesHeight * GetScale();
    const int height = getHeight();
    g.setFont(drawable.Text().GetFont());
    // Measured on the low number only; the height is used for both.
    const float glyphHeight = drawable.Text().GetTextWidth(std::to_string(lo), false).getHeight();
    // A single velocity needs one marker and one number, and no spacing.
    if (hi == lo) {
        const float textHeight = std::round(glyphHeight) + 1.0f;
        g.setColour(drawable.Border().GetColour());
        PaintMarker(g, lo, notesBand);
        g.setColour(drawable.Text().GetColour());
        PaintNumber(g, lo, TextTop(lo, static_cast<float>(height), textHeight), static_cast<int>(textHeight));
        return;
    }
    const int textHeight = static_cast<int>(glyphHeight + 1.0f);
    g.setColour(drawable.Border().GetColour());
    PaintMarker(g, lo, notesBand);
    PaintMarker(g, hi, notesBand);
    const TextTops tops = RangeTextTops(lo, hi, height, textHeight);
    g.setColour(drawable.Text().GetColour());
    PaintNumber(g, lo, tops.low, textHeight);
    PaintNumber(g, hi, tops.high, textHeight);
}

} // namespace Ondrel::JuceOndrelLib
