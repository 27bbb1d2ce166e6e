/*
 * Lets the user resize the parent component by dragging a corner grip. Create reads the mode and
 * the unscaled limits from the XML node, mouseDown turns them into limits for this one drag, and
 * mouseDrag applies the mouse distance to the bounds remembered at the press. mouseDrag therefore
 * relies on a preceding mouseDown for both mStartBounds and mLimits.
 */
#include "widgets/windows/ResizableCornerComponent.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CLog.h"
#include "log/CTiming.h"
#include "DeclarativeUI/builder/SShared.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

int ReadLimit(const rapidxml::xml_node<char>* node, const char* name, const DeclarativeUI::SShared& shared,
              int defaultValue)
{
    const auto* attribute = node->first_attribute(name);
    if (attribute == nullptr)
        return defaultValue;
    const std::string text(attribute->value(), attribute->value_size());
    // The attribute may be an expression over the shared numeric constants; the cast cuts off the
    // fraction, so 99.9 becomes 99.
    return static_cast<int>(ArithmeticExpression(text).Evaluate(shared.mNumericConstants));
}

ResizableCornerComponent::Mode ReadMode(const rapidxml::xml_node<char>* node)
{
    const auto* attribute = node->first_attribute("mode");
    const std::string mode = attribute != nullptr ? std::string(attribute->value(), attribute->value_size()) : "";
    if (mode == "uniform")
        return ResizableCornerComponent::Mode::kUniform;
    if (mode == "vertical")
        return ResizableCornerComponent::Mode::kVertical;
    if (mode == "horizontal")
        return ResizableCornerComponent::Mode::kHorizontal;
    // A missing attribute and an unknown word both end up here.
    return ResizableCornerComponent::Mode::kFree;
}

} // namespace

ResizableCornerComponent::ResizableCornerComponent(const std::string& name, Mode mode, int minWidth, int minHeight,
                                                   int maxHeight)
    : CornerGrip(name), mMode(mode), mMinWidth(minWidth), mMinHeight(minHeight), mMaxHeight(maxHeight)
{
    mLimits.minWidth = minWidth;
    mLimits.minHeight = minHeight;
    // The free and uniform modes keep the cursor they already have.
    if (mode == Mode::kVertical)
        setMouseCursor(juce::MouseCursor::BottomEdgeResizeCursor);
    else if (mode == Mode::kHorizontal)
        setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor);
}


std::unique_ptr<ResizableCornerComponent> ResizableCornerComponent::Create(const rapidxml::xml_node<char>* node,
                                                                           const std::string& name,
                                                                           DeclarativeUI::SShared& shared)
{
    return std::make_unique<ResizableCornerComponent>(
        name, ReadMode(node), ReadLimit(node, "resize-min-width", shared, 0),
        ReadLimit(node, "resize-min-height", shared, 0),
        ReadLimit(node, "resize-max-height", shared, CornerResizeLimits::kUnlimited));
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent& /*e*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    mStartBounds = parent->getBounds();
    // The ratio is taken afresh at each press, so 800 by 400 gives 2.0; the height check avoids a
    // division by zero.
    if (mMode == Mode::kUniform && parent->getHeight() > 0)
        mLimits.aspectRatio = std::max(0.0, static_cast<double>(parent->getWidth()) / parent->getHeight());
    const float scale = GetScale();
    const int available = AvailableHeightBelow(*parent);
    // Scaled from the untouched members instead of from mLimits, so repeated drags do not multiply
    // the scale: a minimum of 200 at scale 1.5 is 300 every time.
    mLimits.minWidth = static_cast<int>(static_cast<float>(mMinWidth) * scale);
    // The space below the parent wins over the configured minimum: with 400 asked for and 300
    // available, the minimum is 300. This also keeps it from exceeding a maximum that was cut to
    // the same space.
    mLimits.minHeight = std::min(static_cast<int>(static_cast<float>(mMinHeight) * scale), available);
    mLimits.maxHeight = std::min(static_cast<int>(static_cast<float>(mMaxHeight) * scale), available);
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    // Each event starts again from the bounds at the press, because the drag distance is a total
    // and not a step. A width of 300 dragged by 40 and then 45 gives 340 and then 345, not 385.
    juce::Rectangle<int> requested = mStartBounds;
    // Uniform mode changes both sides here; its ratio goes along in mLimits.
    if (mMode != Mode::kVertical)
        requested.setWidth(mStartBounds.getWidth() + e.getDistanceFromDragStartX());
    if (mMode != Mode::kHorizontal)
        requested.setHeight(mStartBounds.getHeight() + e.getDistanceFromDragStartY());
    ApplyResizeLimits(mLimits, *parent, requested);
}

// A click without a drag ends here too, so the marker is also written when the size did not
// change.
void ResizableCornerComponent::mouseUp(const juce::MouseEvent& /*e*/)
{
    if (SmartParent() == nullptr)
        return;
    // A marker in the timing log; it times no work.
    CTiming("Reload Cache after ResizableCornerComponent change", CLog::kInfo, true, "timing");
}

void ResizableCornerComponent::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    // The drawing method belongs to the ResizableWindow look interface; a look and feel that lacks
    // it leaves the grip with its base content only.
    auto* look = dynamic_cast<juce::ResizableWindow::LookAndFeelMethods*>(&getLookAndFeel());
    if (look == nullptr)
        return;
    const bool down = isMouseButtonDown();
    // A pressed button counts as hovering, which keeps the highlight when the pointer leaves the
    // grip during a drag.
    look->drawCornerResizer(g, getWidth(), getHeight(), down || isMouseOver(), down);
}

} // namespace Ondrel::JuceOndrelLib
