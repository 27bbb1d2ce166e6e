/*
 * Lays two draggable markers over a keyboard child and ties them to a start and a stop parameter.
 * Create resolves the parameter ids, builds the widget and rejects bad initial values;
 * UpdateAfterChildrenLoading then has to find the child, since marker positions and mouse values
 * are both measured against its bounds. A press picks the marker to edit, drags write its
 * parameter, and painting reads the parameters afresh instead of keeping copies. Changes of the
 * optional split parameters take the same write path through UpdateViewFromModel.
 */
#include "widgets/keyboards/RangeSelector.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/component/IDrawableComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "images/OndrelImageManager.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kRangeSelectorSource = "juceondrellib/src/widgets/RangeSelector";
// JUCE's darkgrey at half opacity: the shading outside the range.
constexpr juce::uint32 kShading = 0x80555555u;

// An image the image manager already holds, by its reference or by the file it resolves to; null otherwise.
juce::Image LoadedImage(const std::string& reference)
{
    // The reference is tried as a key first; the path lookup runs when that misses. A null result
    // still takes its place in the marker list, and DrawMarker then draws nothing for that marker
    // rather than the triangle.
    auto& manager = *CSingleton<OndrelImageManager>::GetInstance();
    const auto& images = manager.Images();
    auto found = images.find(reference);
    if (found == images.end()) {
        std::string key;
        if (manager.GetImageFullPath(reference, key, false, false))
            found = images.find(key);
    }
    return found == images.end() ? juce::Image() : found->second.image;
}

} // namespace

// The order of settings.ids is a contract: StartId and StopId read positions 0 and 1.
RangeSelector::RangeSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             Settings settings)
    : SmartComponent(name),
      IViewControlled(generator, settings.ids, this),
      mSplitStopId(settings.splitStopId),
      mSplitStartId(settings.splitStartId),
      mMarkerImages(std::move(settings.markerImages)),
      mMarkerColour(settings.markerColour)
{
}

RangeSelector::~RangeSelector()
{
    // The child holds a plain pointer to this widget as its listener, so it has to be removed
    // before the widget goes. The pointer is null when the child was never found.
    if (mKeyboardChild != nullptr)
        mKeyboardChild->removeMouseListener(this);
}

std::unique_ptr<RangeSelector> RangeSelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const auto* internalAttribute = node->first_attribute("internal");
    const bool internal = internalAttribute != nullptr && std::atoi(internalAttribute->value()) > 0;
    // Each call passes its own copy of internal, so a change the resolver makes to the flag cannot
    // reach the next attribute. Without a resolver the id is -1, the same value as kNoSplit.
    const auto resolve = [&](const rapidxml::xml_attribute<char>* attribute) {
        bool flag = internal;
        const std::string text = shared.ReplaceConstants(attribute->value());
        return shared.mParamIdResolver ? shared.mParamIdResolver(name, text, flag) : -1;
    };
    Settings settings;
    const auto* start = node->first_attribute("param-id-start");
    // The check has to precede resolve, which reads the attribute without testing for null.
    XMLUtils::ThrowIfAttributeMissing(start, kRangeSelectorSource, __LINE__, "param-id-start", "");
    settings.ids.push_back(static_cast<DeclarativeUI::ParamId>(resolve(start)));
    const auto* stop = node->first_attribute("param-id-stop");
    XMLUtils::ThrowIfAttributeMissing(stop, kRangeSelectorSource, __LINE__, "param-id-stop", "");
    settings.ids.push_back(static_cast<DeclarativeUI::ParamId>(resolve(stop)));
    for (const char* image : {"selector-img-path1", "selector-img-path2"})
        if (const auto* attribute = node->first_attribute(image))
            settings.markerImages.push_back(LoadedImage(shared.ReplaceConstants(attribute->value())));
    // A split id is stored twice: in ids for the base class, and on its own for the comparison in
    // UpdateViewFromModel. Its position in ids varies, as split-param-start lands at 2 alone but
    // at 3 after split-param-stop.
    if (const auto* split = node->first_attribute("split-param-stop")) {
        settings.splitStopId = resolve(split);
        settings.ids.push_back(static_cast<DeclarativeUI::ParamId>(settings.splitStopId));
    }
    if (const auto* split = node->first_attribute("split-param-start")) {
        settings.splitStartId = resolve(split);
        settings.ids.push_back(static_cast<DeclarativeUI::ParamId>(settings.splitStartId));
    }
    if (const auto* colour = node->first_attribute("selector-color"))
        settings.markerColour = AColour::GetColourFromAttribute(colour, shared);

    auto selector = std::make_unique<RangeSelector>(name, shared.mGenerator, std::move(settings));
    const float startValue = selector->ValueOf(selector->StartId());
    const float stopValue = selector->ValueOf(selector->StopId());
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    const auto checkNormalised = [](float value) {
        if (!(value >= 0.0f && value <= 1.0f))
            throw Ondrel::CException("Param Value should be normalized " + std::to_string(value), kRangeSelectorSource, __LINE__);
    };
    checkNormalised(startValue);
    // Equal values pass. A stop of -0.2 with a start of 0.1 is reported here as an order error,
    // before its range is checked.
    if (stopValue < startValue)
        throw Ondrel::CException("Value param " + std::to_string(selector->StopId()) + " is lower than value param " +
                                     std::to_string(selector->StartId()),
                                 kRangeSelectorSource, __LINE__);
    checkNormalised(stopValue);
    return selector;
}

DeclarativeUI::ParamId RangeSelector::StartId() const
{
    return GetParamIdFromIdx(0);
}

DeclarativeUI::ParamId RangeSelector::StopId() const
{
    return GetParamIdFromIdx(1);
}

float RangeSelector::ValueOf(DeclarativeUI::ParamId id)
{
    return GetParameterController(id).GetValue();
}

void RangeSelector::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mKeyboardChild = FindChild(name + "_Child", false);
    if (mKeyboardChild == nullptr)
        throw Ondrel::CException("Midi Zone should have a keyboard child name " + name + "_Child", kRangeSelectorSource, __LINE__);
    // Passing true also delivers events from the child's nested components. They arrive in the
    // coordinates of the component hit, which is why the handlers convert them first.
    mKeyboardChild->addMouseListener(this, true);
}

void RangeSelector::InitAfterAllGUILoaded(DeclarativeUI::SShared&)
{
    // The layouts of the build ran against no reference yet: measure again, or a press anywhere would grab.
    mReferenceWidth = std::max(1, getWidth());
    mGrabTolerance = static_cast<float>(getWidth()) * 10.0f / static_cast<float>(mReferenceWidth);
}

// Scales the grab distance with the widget: a reference width of 400 gives 10 pixels, and a later
// layout at 600 gives 15.
void RangeSelector::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mGrabTolerance = static_cast<float>(getWidth()) * 10.0f / static_cast<float>(mReferenceWidth);
}

// The width less one puts value 1 on the child's last pixel column. For a child at x 20 with width
// 201, 0.5 maps to 120 and 1 to 220; ValueAt inverts this, so 120 gives 0.5 and 5 is limited to 0.
float RangeSelector::MarkerPosition(float value) const
{
    if (mKeyboardChild == nullptr)
        return 0.0f;
    return static_cast<float>(mKeyboardChild->getX()) + value * static_cast<float>(mKeyboardChild->getWidth() - 1);
}

std::optional<float> RangeSelector::ValueAt(float x) const
{
    if (mKeyboardChild == nullptr || mKeyboardChild->getWidth() <= 1)
        return std::nullopt; // no span to divide: a value here would not be a number
    const double value = (static_cast<double>(x) - mKeyboardChild->getX()) / (mKeyboardChild->getWidth() - 1.0);
    return juce::jlimit(0.0f, 1.0f, static_cast<float>(value));
}

void RangeSelector::DrawMarker(juce::Graphics& g, std::size_t index, int x, bool rightAligned) const
{
    const int width = getWidth();
    const int height = getHeight();
    if (index < mMarkerImages.size()) {
        const juce::Image& image = mMarkerImages[index];
        if (!image.isValid())
            return;
        const int iw = image.getWidth();
        // The start image extends right from its marker and the stop image left, so both lie
        // inside the range. The position is then limited to the widget: a 20 pixel image at x 295
        // of a 300 pixel widget is drawn from 280.
        const int left = rightAligned ? x - iw : x;
        g.drawImage(image, left < 0 ? 0 : std::min(left, width - iw), 0, iw, height, 0, 0, iw, image.getHeight());
        return;
    }
    g.setColour(mMarkerColour);
    juce::Path triangle;
    const auto fx = static_cast<float>(x);
    triangle.addTriangle(fx - 7.0f, 0.0f, fx + 7.0f, 0.0f, fx, 10.0f);
    g.fillPath(triangle);
    if (height > 0)
        g.fillRect(juce::Rectangle<float>(fx, 0.0f, 1.0f, static_cast<float>(height)));
}

void RangeSelector::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    if (mKeyboardChild == nullptr)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // The shading goes first so that the markers are not dimmed. With a child of width 201 at x 0
    // and values 0.25 and 0.75, it covers columns 0 to 49 and everything from 150 on.
    g.setColour(juce::Colour(kShading));
    const int x0 = static_cast<int>(MarkerPosition(ValueOf(StartId())));
    g.fillRect(0, 0, x0, height);
    const int x1 = static_cast<int>(MarkerPosition(ValueOf(StopId())));
    g.fillRect(x1, 0, width - x1, height);
    DrawMarker(g, 0, x0, false);
    DrawMarker(g, 1, x1, true);
}

void RangeSelector::SetMouseEditingOfChild(bool enabled)
{
    // The cast yields null for a missing child as well as for one that is no IDrawableComponent,
    // and the call then does nothing.
    if (auto* drawable = dynamic_cast<DeclarativeUI::IDrawableComponent*>(mKeyboardChild))
        drawable->SetMouseEditingEnabled(enabled);
}

void RangeSelector::mouseDown(const juce::MouseEvent& event)
{
    const juce::MouseEvent e = event.getEventRelativeTo(this);
    mDragging = false;
    const float mx = e.position.x;
    const bool inBand = e.getPosition().y <= kGrabBand;
    // The start is tested first, so it wins when both markers are in reach. That does not trap the
    // stop, because mouseDrag hands the drag over once the pointer passes it.
    if (inBand && std::abs(mx - MarkerPosition(ValueOf(StartId()))) < mGrabTolerance)
        mEditedParamId = static_cast<int>(StartId());
    else if (inBand && std::abs(mx - MarkerPosition(ValueOf(StopId()))) < mGrabTolerance)
        mEditedParamId = static_cast<int>(StopId());
    else
        return;
    mDragging = true;
    SetMouseEditingOfChild(false);
}

void RangeSelector::mouseDrag(const juce::MouseEvent& event)
{
    const juce::MouseEvent e = event.getEventRelativeTo(this);
    const std::optional<float> value = mDragging ? ValueAt(static_cast<float>(e.getPosition().x)) : std::nullopt;
    if (value) {
        const float val = *value;
        const auto start = static_cast<int>(StartId());
        const auto stop = static_cast<int>(StopId());
        // With start 0.3 and stop 0.5, dragging the start to 0.6 switches to the stop and writes
        // 0.6 there; the start stays at the last value written to it. The controller is fetched
        // after this switch, so the edit bracket and the write address the same parameter.
        if (mEditedParamId == start && val > ValueOf(StopId()))
            mEditedParamId = stop;
        else if (mEditedParamId == stop && val < ValueOf(StartId()))
            mEditedParamId = start;
        OLOG("gui", CLog::kNotice, "Drag (", getName().toStdString(), ": val = ", val, " for param ", mEditedParamId);
        const auto edited = static_cast<DeclarativeUI::ParamId>(mEditedParamId);
        DeclarativeUI::IParameterController& controller = GetParameterController(edited);
        controller.BeginEdit();
        SetParamIdValue(edited, false, val);
        controller.EndEdit();
    }
    repaint();
}

// Also runs after a press that grabbed nothing, where editing was not disabled and enabling it
// changes nothing.
void RangeSelector::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    SetMouseEditingOfChild(true);
}

void RangeSelector::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const int changed = static_cast<int>(id);
    // kNoParamId stands for a change that drives no marker and just needs a repaint. When both
    // split ids are the same parameter, the stop takes it.
    DeclarativeUI::ParamId target = DeclarativeUI::kNoParamId;
    if (mSplitStopId != kNoSplit && changed == mSplitStopId)
        target = StopId();
    else if (mSplitStartId != kNoSplit && changed == mSplitStartId)
        target = StartId();
    if (target != DeclarativeUI::kNoParamId) {
        // The value is read from the split parameter that changed and written to the marker's own
        // parameter, in an edit bracket like a drag step.
        const float value = ValueOf(id);
        mEditedParamId = static_cast<int>(target);
        DeclarativeUI::IParameterController& controller = GetParameterController(target);
        controller.BeginEdit();
        SetParamIdValue(target, false, value);
        controller.EndEdit();
    }
    repaint();
}

} // namespace Ondrel::JuceOndrelLib
