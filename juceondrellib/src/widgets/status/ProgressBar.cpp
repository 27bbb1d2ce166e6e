/*
 * Paints a horizontal bar whose filled part is either the value's share of the width or, for an
 * out-of-range value, a band moving with the clock. PaintContent draws background, fill and text
 * in that order and takes the fill from GetFilledSpan, which reads the followed value and the time
 * at each call. The clock is a single replaceable function shared by all bars.
 */
#include "widgets/status/ProgressBar.h"

#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

ProgressBar::Clock& CurrentClock()
{
    // Built on first use, and empty until SetClock fills it; an empty clock means JUCE's ticks are
    // used.
    static ProgressBar::Clock clock;
    return clock;
}

int64_t NowMicroseconds()
{
    if (const ProgressBar::Clock& clock = CurrentClock())
        return clock();
    return juce::Time::getHighResolutionTicks() * 1000000 / juce::Time::getHighResolutionTicksPerSecond();
}

} // namespace

ProgressBar::ProgressBar(const std::string& name) : IPollingStatusBar(name) {}

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetClock(Clock clock)
{
    CurrentClock() = std::move(clock);
}

std::unique_ptr<ProgressBar> ProgressBar::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared)
{
    auto bar = std::make_unique<ProgressBar>(name);
    bar->ReadBarAttributes(node, shared);
    return bar;
}

void ProgressBar::ReadBarAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mFullHide = XMLUtils::GetBoolAttribute("full-hide", node, style, false, shared.mNumericConstants);
    mConcatenatePercentAndStatus =
        XMLUtils::GetBoolAttribute("concatenate-percent-and-status", node, style, false, shared.mNumericConstants);
}

juce::Range<float> ProgressBar::GetFilledSpan() const
{
    if (mValueSource == nullptr || !mActive)
        return {};
    const auto width = static_cast<float>(getWidth());
    const double value = *mValueSource;
    // At a width of 200, the value 0.25 fills 0 to 50.
    if (InRange(value))
        return {0.0f, std::min(width * static_cast<float>(value), width)};
    // The time within a two-second cycle, in whole milliseconds, becomes the band's leading edge,
    // from 0 to just under 1.4 widths. The extra 0.4 lets the tail leave on the right before the
    // cycle restarts. At 1000 ms and a width of 200 the edge is at 0.7, so the band covers 60 to
    // 140.
    const float position = static_cast<float>((NowMicroseconds() % 2000000) / 1000) * 0.0007f;
    return {std::max(0.0f, (position - 0.4f) * width), std::min(position * width, width)};
}

void ProgressBar::PaintContent(juce::Graphics& g)
{
    // With full-hide, an inactive bar paints nothing, not even its background.
    if (mFullHide && !mActive)
        return;
    IStatusBar::PaintContent(g);
    const juce::Range<float> span = GetFilledSpan();
    if (!span.isEmpty()) {
        // Limits the rounded clip to the fill, so the text below is painted without it.
        juce::Graphics::ScopedSaveState state(g);
        const int corners = static_cast<int>(GetCornerFlags());
        // Bits 1, 2, 4 and 8 stand for the top, bottom, left and right sides, and a corner is
        // rounded when either of its sides is set: flags of 4 round both left corners.
        if (corners != 0) {
            const float size = GetCornerRadius() * Background().GetDrawingScale();
            juce::Path clip;
            clip.addRoundedRectangle(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()), size,
                                     size, (corners & 5) != 0, (corners & 9) != 0, (corners & 6) != 0,
                                     (corners & 10) != 0);
            g.reduceClipRegion(clip);
        }
        g.setColour(Foreground().GetColour());
        g.fillRect(juce::Rectangle<float>(span.getStart(), 0.0f, span.getLength(), static_cast<float>(getHeight())));
    }
    PaintText(g);
}

} // namespace Ondrel::JuceOndrelLib
