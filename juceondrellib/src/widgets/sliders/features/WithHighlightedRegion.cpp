/*
 * Keeps mRegion as a copy of the region held in the data parameter and turns mouse edits into new
 * bytes for it. SetAttributes finds and checks the parameters and creates the signal, so it has to
 * run before OnParamChanged, which may fire that signal. Edits go from InterceptMouseEvent through
 * MoveEnd to SetRegion, which updates the copy, the parameter and the screen; changes from
 * elsewhere come in through OnParamChanged and ReadRegion. Painting uses the copy, while edits
 * start from the parameter itself.
 */
#include "WithHighlightedRegion.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"
#include "widgets/sliders/core/SliderParamRoles.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {
using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

// Two 4-byte floats, the lower end first and the upper end second.
constexpr int32_t kRegionBytes = 8;
// Shift, Ctrl or the right button work on the lower end.
constexpr int kLowerEndModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                                   juce::ModifierKeys::rightButtonModifier;
} // namespace

WithHighlightedRegion::WithHighlightedRegion() = default;
WithHighlightedRegion::~WithHighlightedRegion() = default;

void WithHighlightedRegion::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("highlight-color", &WithHighlightedRegion::mHighlightColour, juce::Colour(0xFFFFFF00u));
    map.DefReadWrite("highlight-edit-range", &WithHighlightedRegion::mEditRange, true);
    map.DefReadWrite("highlight-display-extremities", &WithHighlightedRegion::mDisplayExtremities, true);
}

void WithHighlightedRegion::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared,
                                          const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mHighlightColour =
        AColour::GetOptionalColourAttribute("highlight-color", node, style, shared).value_or(mHighlightColour);
    mEditRange = XMLUtils::GetBoolAttribute("highlight-edit-range", node, style, true, shared.mNumericConstants);
    mDisplayExtremities =
        XMLUtils::GetBoolAttribute("highlight-display-extremities", node, style, true, shared.mNumericConstants);

    ISlider& slider = GetSlider();
    mRegionParamIndex = FindParamIndexByTitle(parameters, "highlighted-region");
    if (mRegionParamIndex == -1)
        throw CException("WithHighlightedRegion: Can't find highlighted-region parameter for component " + name,
                         __FILE__, __LINE__);
    // A title that was found can still have no parameter behind it; such an id is refused below
    // together with a parameter of the wrong kind or size.
    const ParamId regionId = IdAt(mRegionParamIndex);
    const DeclarativeUI::IParameterController* region =
        regionId == kNoParamId ? nullptr : &slider.GetParameterController(regionId);
    if (region == nullptr || !region->IsDataParam() || region->GetDataSize() != kRegionBytes)
        throw CException("WithHighlightedRegion: highlighted-region parameter must be a data of size 8. "
                         "(min value & max value)" +
                             name,
                         __FILE__, __LINE__);
    // These three may be missing, which leaves the index at -1. Without "highlight-on" the region
    // counts as switched on; without "highlight-edit" IsInEditMode is never true, because IsOn(-1)
    // is false.
    mHighlightOnParamIndex = FindParamIndexByTitle(parameters, "highlight-on");
    mHighlightEditParamIndex = FindParamIndexByTitle(parameters, "highlight-edit");
    mHighlightHoverParamIndex = FindParamIndexByTitle(parameters, "highlight-hover");
    mRegion = ReadRegion(); // a region saved before the editor opened shows at once

    // The slider is handed only a raw pointer, and this object keeps the ownership. The signal
    // must therefore exist before it is registered.
    mHasHighlightSignal = std::make_unique<DeclarativeUI::NamedSignal<void(int)>>();
    slider.RegisterSignal("HasHighlight", DeclarativeUI::e_void_int, mHasHighlightSignal.get());
    slider.RegisterSlot("RemoveHighlight", DeclarativeUI::e_void_void,
                        std::function<void()>([this] { RemoveHighlight(); }));
}

ParamId WithHighlightedRegion::IdAt(int index) const
{
    return index == -1 ? kNoParamId : GetSlider().GetParamIdFromIdx(index);
}

ParamId WithHighlightedRegion::GetHighlightParamId()
{
    return IdAt(mRegionParamIndex);
}

// Reads the parameter afresh on each call instead of trusting mRegion. Each failure gives a
// default Region, which is the "none" value, so callers need only test IsSet.
WithHighlightedRegion::Region WithHighlightedRegion::ReadRegion()
{
    const ParamId id = GetHighlightParamId();
    if (id == kNoParamId)
        return {};
    const auto [data, size] = GetSlider().GetParameterController(id).GetData();
    if (data == nullptr || size != kRegionBytes)
        return {};
    Region region;
    // Copying the bytes avoids reading a float through a pointer that may not be aligned for one.
    std::memcpy(&region.min, data, sizeof(float));
    std::memcpy(&region.max, static_cast<const char*>(data) + sizeof(float), sizeof(float));
    if (!std::isfinite(region.min) || !std::isfinite(region.max))
        return {};
    return region;
}

// Shared by the edits, the default highlight and the removal. An unchanged region returns early,
// so no parameter write or repaint follows from a drag that did not move anything.
void WithHighlightedRegion::SetRegion(const Region& region)
{
    if (region == mRegion)
        return;
    // The copy is updated before the parameter is written. If the write comes back through
    // OnParamChanged, the region read there equals mRegion and no second repaint is asked for.
    mRegion = region;
    ISlider& slider = GetSlider();
    const float bytes[2] = {region.min, region.max};
    slider.SetParamIdData(GetHighlightParamId(), bytes, kRegionBytes, true);
    slider.RepaintWholePaintingArea();
}

bool WithHighlightedRegion::IsOn(int index)
{
    const ParamId id = IdAt(index);
    return id != kNoParamId && GetSlider().GetDisplayValue(id) > 0.5f;
}

bool WithHighlightedRegion::IsHoverActive()
{
    const ParamId id = IdAt(mHighlightHoverParamIndex);
    // Any value other than 0 counts here, whereas IsOn needs more than 0.5: a display value of 0.3
    // is hover-active but not on.
    return id != kNoParamId && GetSlider().GetDisplayValue(id) != 0.0f;
}

bool WithHighlightedRegion::IsVisible()
{
    const bool shown = mHighlightOnParamIndex == -1 || IsOn(mHighlightOnParamIndex) || IsOn(mHighlightHoverParamIndex);
    return shown && mRegion.IsSet();
}

bool WithHighlightedRegion::IsInEditMode()
{
    const bool shown = mHighlightOnParamIndex == -1 || IsOn(mHighlightOnParamIndex) || IsOn(mHighlightHoverParamIndex);
    return shown && IsOn(mHighlightEditParamIndex);
}

void WithHighlightedRegion::OnParamChanged(int id)
{
    const auto param = static_cast<ParamId>(id);
    ISlider& slider = GetSlider();
    if (param == GetHighlightParamId()) {
        const Region read = ReadRegion();
        // Only a region that really differs is repainted, but the signal state is still worked out
        // again at the end.
        if (read != mRegion) {
            mRegion = read;
            slider.RepaintWholePaintingArea();
        }
    } else if (param != kNoParamId && (param == IdAt(mHighlightOnParamIndex) ||
                                       param == IdAt(mHighlightHoverParamIndex) ||
                                       param == IdAt(mHighlightEditParamIndex))) {
        slider.RepaintWholePaintingArea();
    } else {
        // Parameters that have no part in the highlight can change neither the picture nor the
        // signal state.
        return;
    }
    UpdateHasHighlight();
}

// Sends the signal on changes of state only, 1 when a highlight becomes active for editing or
// hover and 0 when that ends. The region comes from the parameter, so it is judged by its current
// bytes.
void WithHighlightedRegion::UpdateHasHighlight()
{
    const bool state = (IsInEditMode() || IsHoverActive()) && ReadRegion().IsSet();
    if (state == mHasHighlight)
        return;
    mHasHighlight = state;
    (*mHasHighlightSignal)(state ? 1 : 0);
}

// The moved end wins: if it comes closer than kMinimumWidth to the other end, it pushes that end
// along until the travel's limit stops both.
WithHighlightedRegion::Region WithHighlightedRegion::MoveEnd(Region region, bool lower, float position)
{
    // With 0.3 to 0.5, moving the lower end to 0.48 pushes the upper one to 0.53. Moving it to
    // 0.97 pins the upper end at 1 and holds the lower one at 0.95.
    if (lower) {
        region.min = position;
        if (region.min > region.max - kMinimumWidth) {
            region.max = std::min(region.min + kMinimumWidth, 1.0f);
            if (region.max == 1.0f)
                region.min = 1.0f - kMinimumWidth;
        }
    } else {
        // The mirror case: with 0.3 to 0.5, moving the upper end to 0.32 pulls the lower one down
        // to 0.27, and moving it to 0.03 gives 0 to 0.05.
        region.max = position;
        if (region.min > region.max - kMinimumWidth) {
            region.min = std::max(region.max - kMinimumWidth, 0.0f);
            if (region.min == 0.0f)
                region.max = kMinimumWidth;
        }
    }
    return region;
}

bool WithHighlightedRegion::InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id)
{
    ISlider& slider = GetSlider();
    const ParamId regionId = GetHighlightParamId();
    const Region current = ReadRegion();
    // The region takes over only events aimed at the main parameter, and only while a region is
    // set and editing is allowed. In all other cases id is left as it was.
    if (!IsInEditMode() || !mEditRange || static_cast<ParamId>(*id) != slider.GetMainParamId() ||
        regionId == kNoParamId || !current.IsSet())
        return false;
    const bool lower = (e.mods.getRawFlags() & kLowerEndModifiers) != 0;
    switch (kind) {
    case ISlider::kPress:
        slider.BeginDrag(e, regionId, lower ? current.min : current.max);
        mEditLowerEnd = lower;
        return true;
    case ISlider::kDrag:
    case ISlider::kWheelDrag: {
        // A change of end in mid-drag starts again from that end, without a jump.
        const float end = lower ? current.min : current.max;
        // MouseDrag is told when the modifiers now choose the other end than the last event did,
        // so mEditLowerEnd may be updated only after this call.
        const float position = slider.MouseDrag(e, regionId, false, lower != mEditLowerEnd, end, kEndSensitivity);
        SetRegion(MoveEnd(current, lower, position));
        mEditLowerEnd = lower;
        return true;
    }
    case ISlider::kDoubleClick: {
        const float v = slider.GetDisplayValue(slider.GetMainParamId());
        Region region{v, std::min(v + 0.25f, 1.0f)};
        if (region.max == 1.0f)
            region.min = 1.0f - kMinimumWidth;
        SetRegion(region);
        return true;
    }
    // Other kinds are not consumed; id is redirected from the main parameter to the region
    // parameter for whatever handles the event next.
    default:
        *id = static_cast<int>(regionId);
        return false;
    }
}

void WithHighlightedRegion::ShowDefaultHighlight()
{
    if (ReadRegion().IsSet())
        return;
    ISlider& slider = GetSlider();
    const float v = slider.GetDisplayValue(slider.GetMainParamId());
    Region region{v, std::min(v + 0.25f, 1.0f)};
    // The region starts at the main value and is 0.25 wide where there is room: 0.4 gives 0.4 to
    // 0.65 and 0.9 gives 0.9 to 1. Only a start above 0.95 is pulled back, so 0.98 gives 0.95 to 1
    // and the minimum width holds.
    if (v > 1.0f - kMinimumWidth && region.max == 1.0f)
        region.min = 1.0f - kMinimumWidth;
    SetRegion(region);
}

void WithHighlightedRegion::RemoveHighlight()
{
    if (!mRegion.IsSet())
        return;
    // Writes the "none" value to the parameter as well, so the region is gone from the stored data
    // and not just from the screen.
    SetRegion({});
}

void WithHighlightedRegion::Paint(juce::Graphics& g)
{
    if (!IsVisible())
        return;
    // The ends are drawn only while they can matter, that is in edit mode and with the display
    // attribute on.
    const ISlider::RegionOptions options{IsInEditMode() && mDisplayExtremities, IsHoverActive()};
    GetSlider().DrawHighlightedRegion(g, mHighlightColour, juce::Colour(0x00FFFFFFu), options, mRegion.min,
                                      mRegion.max);
}

} // namespace Ondrel::JuceOndrelLib
