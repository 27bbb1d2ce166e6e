/*
 * Turns a drag on the corner grip into a choice of GUI resolution. Loading records the parent's
 * width and finds the named resizers; a press freezes the parent to a snapshot and derives the
 * size limits; each move stretches the parent from its bounds at the press. The release compares
 * the width reached with the one at loading and hands the nearest entry's name to the builder.
 * UpdateAfterChildrenLoading has to run first, because without a recorded width the release
 * chooses no resolution.
 */
#include "widgets/windows/ScaleCornerComponent.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "DeclarativeUI/views/IWindowResizer.h"
#include "DeclarativeUI/views/Resolution.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/Button.h"
#include "widgets/controls/WindowResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr float kDefaultMinScale = 0.25f;
constexpr int kReleaseNudge = 10;

// Empty parts are dropped and blanks are kept: "a,,b," gives "a" and "b", while "a, b" gives "a"
// and " b".
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return parts;
}

} // namespace

ScaleCornerComponent::ScaleCornerComponent(const std::string& name, DeclarativeUI::UIBuilder* builder, float minScale,
                                           std::vector<std::string> resizerNames)
    : CornerGrip(name), mMinScale(minScale), mUIBuilder(builder), mResizerNames(std::move(resizerNames))
{
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}


std::unique_ptr<ScaleCornerComponent> ScaleCornerComponent::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared,
                                                                   DeclarativeUI::UIBuilder* builder)
{
    std::vector<std::string> resizers;
    // Constants are replaced before the split, so one constant can expand to several names.
    if (const auto* attribute = node->first_attribute("resizers"))
        resizers = SplitAtCommas(shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size())));
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const float minScale = XMLUtils::GetFloatAttribute("min-scale", node, style, shared.mNumericConstants,
                                                       kDefaultMinScale, std::numeric_limits<float>::max());
    return std::make_unique<ScaleCornerComponent>(name, builder, minScale, std::move(resizers));
}

int ScaleCornerComponent::ChooseResolution(const std::vector<DeclarativeUI::Resolution>& entries, float ratio,
                                           float initialWidth)
{
    int chosen = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < entries.size(); ++i) {
        // With an initialWidth of 1600 and a ratio of 0.8, widths of 800, 1200 and 1600 give 0.5,
        // 0.75 and 1.0; the differences are 0.3, 0.05 and 0.2, so index 1 wins. An initialWidth of
        // 0 gives infinity or NaN, which fails the comparison below and leaves the result at -1.
        const float difference = std::abs(static_cast<float>(entries[i].width) / initialWidth - ratio);
        if (difference < best) {
            best = difference;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

void ScaleCornerComponent::UpdateAfterChildrenLoading()
{
    CornerGrip::UpdateAfterChildrenLoading();
    const SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    // Cleared first so that a repeated call does not list a resizer twice. Names that match no
    // IWindowResizer are skipped silently, and the pointers found are not owned.
    mResizers.clear();
    const SmartComponent* root = mUIBuilder != nullptr ? mUIBuilder->GetShared().mRootComponent : nullptr;
    if (root != nullptr)
        for (const std::string& resizerName : mResizerNames)
            if (auto* resizer = dynamic_cast<DeclarativeUI::IWindowResizer*>(root->FindChild(resizerName, true)))
                mResizers.push_back(resizer);
    mInitialParentWidth = static_cast<float>(parent->getWidth());
}

float ScaleCornerComponent::BaseWidth() const
{
    float base = mInitialParentWidth;
    // A resizer button that is on has widened the window by its amount: the scale is measured without it.
    for (DeclarativeUI::IWindowResizer* resizer : mResizers) {
        // A resizer that is not also a Button with ResizerAttributes adds nothing. A width of 1000
        // at loading and one pressed button with an mWidthResize of 200 give 1200.
        const auto* button = dynamic_cast<const Button*>(resizer);
        const auto* amounts = dynamic_cast<const ResizerAttributes*>(resizer);
        if (button != nullptr && amounts != nullptr && button->GetToggleState())
            base += static_cast<float>(amounts->mWidthResize);
    }
    return base;
}

void ScaleCornerComponent::mouseDown(const juce::MouseEvent& /*e*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    mStartBounds = parent->getBounds().toFloat();
    if (parent->getHeight() > 0)
        mLimits.aspectRatio = std::max(0.0, static_cast<double>(parent->getWidth()) / parent->getHeight());
    // Dragging stretches one picture of the GUI instead of redrawing it.
    parent->mFrozenToSnapshot = true;
    parent->mSnapshotRequested = true;
    parent->repaint();
    const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
    const int available = AvailableHeightBelow(*parent);
    // Dividing by the current scale gives the size at 100 %. A parent of 800 x 600 at scale 0.5 is
    // 1600 x 1200 there, so a minimum scale of 0.25 gives minimums of 400 x 300 and a maxHeight of
    // 1200, provided that much height is available.
    mLimits.minWidth = static_cast<int>(mStartBounds.getWidth() * mMinScale / scale);
    mLimits.minHeight = std::min(static_cast<int>(mStartBounds.getHeight() / scale * mMinScale), available);
    mLimits.maxHeight = std::min(static_cast<int>(mStartBounds.getHeight() / scale), available);
}

void ScaleCornerComponent::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    // The distance counts from the press, so it is added to the bounds of the press; adding it to
    // the current size would count earlier movement again.
    ApplyResizeLimits(mLimits, *parent,
                      {0, 0, static_cast<int>(mStartBounds.getWidth()) + e.getDistanceFromDragStartX(),
                       static_cast<int>(mStartBounds.getHeight()) + e.getDistanceFromDragStartY()});
}

void ScaleCornerComponent::mouseUp(const juce::MouseEvent& /*e*/)
{
    SmartComponent* parent = SmartParent();
    if (parent == nullptr)
        return;
    const float base = BaseWidth();
    // The ratio uses the base that includes pressed resizers, while the entries are measured
    // against the plain width at loading. With 1000 at loading, a base of 1200 and a final width
    // of 600, the ratio is 0.5 and matches an entry 500 wide.
    const float ratio = base > 0.0f ? static_cast<float>(parent->getWidth()) / base : 0.0f;
    const std::vector<DeclarativeUI::Resolution> noEntries;
    const auto& entries = mUIBuilder != nullptr ? mUIBuilder->GetShared().mResolutions : noEntries;
    const int chosen = mInitialParentWidth > 0.0f ? ChooseResolution(entries, ratio, mInitialParentWidth) : -1;
    const int nudge = chosen <= 0 ? kReleaseNudge : -kReleaseNudge;
    ApplyResizeLimits(mLimits, *parent, {0, 0, parent->getWidth() + nudge, parent->getHeight() + nudge});
    parent->mFrozenToSnapshot = false;
    parent->mSnapshotRequested = true;
    // Without entries there is no resolution to switch to.
    if (chosen >= 0 && mUIBuilder != nullptr)
        mUIBuilder->SetResolution(entries[static_cast<size_t>(chosen)].name);
    // A marker in the timing log; it times no work.
    CTiming("Reload Cache after ScaleCornerComponent change", CLog::kInfo, true, "timing");
}

void ScaleCornerComponent::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float size = static_cast<float>(mXmlBounds.getWidth()) * GetScale();
    const float step = size / 4.0f;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    for (int k = 1; k <= 3; ++k) {
        // With a size of 16 the step is 4, so the three line pairs cut the corner at distances 4,
        // 8 and 12; the light line lies one pixel further out than the dark one.
        const float d = static_cast<float>(k) * step;
        g.setColour(juce::Colour(0xff555555u));
        g.drawLine(w - d, h, w, h - d);
        g.setColour(juce::Colour(0xffd3d3d3u));
        g.drawLine(w - d - 1.0f, h, w, h - d - 1.0f);
    }
}

} // namespace Ondrel::JuceOndrelLib
