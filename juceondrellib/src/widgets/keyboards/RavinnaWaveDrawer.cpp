/*
 * Draws a row of slider pictures and turns mouse strokes across it into parameter values. Create
 * reads the XML and builds the object, UpdateAfterChildrenLoading makes the pictures and records
 * their left edges, and LayoutChildren scales and places them. Mouse handlers pick a slider
 * through ChooseSlider, take a value from ValueAt and write it with WriteSlider;
 * UpdateViewFromModel moves the picture of a changed parameter through PlaceSlider. mKeys gives
 * the order from left to right, and its entries key both mSliders and mPositions. Positions are
 * kept in reference coordinates, the width at loading time, so loading has to come before layout.
 */
#include "widgets/keyboards/RavinnaWaveDrawer.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <numeric>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kWaveDrawerSource = "juceondrellib/src/widgets/RavinnaWaveDrawer";
// How much further right a slider lies at the bottom of the row, per unit of its left edge.
constexpr float kPerspective = 0.015f;

// One source serves every wave drawer. The function-local static is built on first use, so no
// static initialisation order matters.
RavinnaWaveDrawer::ModifierSource& Modifiers()
{
    static RavinnaWaveDrawer::ModifierSource source = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
    return source;
}

} // namespace

RavinnaWaveDrawer::RavinnaWaveDrawer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<DeclarativeUI::ParamId>& ids, int sliderCount,
                                     std::string imageName)
    : SmartComponent(name),
      IViewControlled(generator, ids, this),
      mKeys(ids.begin(), ids.end()),
      mSliderCount(sliderCount),
      mInert(static_cast<std::size_t>(sliderCount) != ids.size()),
      mImageName(std::move(imageName))
{
    // With 4 sliders and 3 ids, mKeys becomes 0, 1, 2, 3, so the picture and position tables still
    // get one entry per slider.
    if (mInert) {
        // The numbers only key the tables: no parameter is ever addressed.
        mKeys.resize(static_cast<std::size_t>(sliderCount));
        std::iota(mKeys.begin(), mKeys.end(), 0u);
    }
}

RavinnaWaveDrawer::~RavinnaWaveDrawer() = default;

std::unique_ptr<RavinnaWaveDrawer> RavinnaWaveDrawer::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<DeclarativeUI::ParamId> ids = parameters.paramIds;
    // A node that yields a single id instead of a list still gives a row of one parameter.
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    const auto* image = node->first_attribute("image");
    XMLUtils::ThrowIfAttributeMissing(image, kWaveDrawerSource, __LINE__, "image", "");
    const auto* count = node->first_attribute("nb-sliders");
    XMLUtils::ThrowIfAttributeMissing(count, kWaveDrawerSource, __LINE__, "nb-sliders", "");
    const long sliders = std::strtol(count->value(), nullptr, 10);
    // strtol clamps an overflowing number to the limits of long, so such input is refused here as
    // well. Text without leading digits reads as 0 and gives an empty row.
    if (sliders < 0 || sliders > 4096)
        throw Ondrel::CException(name + ": attribute nb-sliders out of range: " + count->value(), kWaveDrawerSource, __LINE__);
    return std::make_unique<RavinnaWaveDrawer>(name, shared.mGenerator, ids, static_cast<int>(sliders),
                                               image->value());
}

void RavinnaWaveDrawer::SetModifierSource(ModifierSource source)
{
    // An empty source brings back the real-time modifiers; storing it as it is would make the next
    // call throw std::bad_function_call.
    Modifiers() = source ? std::move(source) : [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
}

void RavinnaWaveDrawer::UpdateAfterChildrenLoading()
{
    // This width is the unit for mPositions and stays fixed afterwards; LayoutChildren and
    // FindNearestSlider convert to and from it.
    mReferenceWidth = getWidth();
    const std::string name = getName().toStdString();
    for (int i = 0; i < mSliderCount; ++i) {
        const std::string n = std::to_string(i + 1);
        auto slider = std::make_unique<SmartComponent>(name + "Slider" + n);
        // A strip found without that frame is missing the picture as well.
        if (!slider->SetImagePath("bg-image", mImageName + "[" + n + "]") || !slider->GetImage("bg-image").isValid())
            throw Ondrel::CException("Can't find image " + mImageName + "[" + n + "]" + " for ravinna-wavedrawer " + name,
                                     "UpdateAfterChildrenLoading", __LINE__);
        slider->SetSizeFromImage("bg-image");
        // The pictures let the mouse through to the row, which chooses a slider by distance, so a
        // press between two pictures also counts.
        slider->setInterceptsMouseClicks(false, false);
        SmartComponent* added = AddSmartChild(std::move(slider));
        added->setVisible(true);
        addAndMakeVisible(added);
        const uint32_t key = mKeys[static_cast<std::size_t>(i)];
        mSliders[key] = added;
        // Left edges spread over 98 % of the reference width. With a width of 400 and 4 sliders
        // they are 0, 98, 196 and 294.
        mPositions[key] = static_cast<int>(std::lround(static_cast<float>(i) * 0.98f *
                                                       static_cast<float>(mReferenceWidth) /
                                                       static_cast<float>(mSliderCount)));
    }
    mInitialised = true;
}

void RavinnaWaveDrawer::LayoutChildren()
{
    // Before loading has finished, mSliders.at below would throw; a reference width of 0 would
    // divide by zero.
    if (!mInitialised || mSliderCount <= 0 || mReferenceWidth <= 0)
        return;
    const float scale = static_cast<float>(getWidth()) / static_cast<float>(mReferenceWidth);
    for (const uint32_t key : mKeys) {
        // JUCE applies the transform to the position as well as the size, so PlaceSlider works in
        // unscaled reference coordinates.
        mSliders.at(key)->setTransform(juce::AffineTransform::scale(scale));
        PlaceSlider(key);
    }
}

// Places one picture from its parameter's value, or at mid height when the row is inert. Take a
// reference width of 400, a component of 800 x 200, a picture 20 high and a left edge of 196. A
// value of 0.25 gives c = 0.75, height = 100, x = 198 and y = 60.
void RavinnaWaveDrawer::PlaceSlider(uint32_t key)
{
    const auto slider = mSliders.find(key);
    if (slider == mSliders.end() || getWidth() <= 0)
        return; // before the sliders exist: they are placed when they are laid out
    float value = 0.5f;
    if (!mInert) {
        const auto* controller = FindParameterController(key);
        if (controller == nullptr)
            return;
        value = controller->GetValue();
    }
    const float c = 1.0f - value;
    // The component's height in reference units, undoing the scale that LayoutChildren sets on the
    // pictures.
    const float height = static_cast<float>(getHeight()) * static_cast<float>(mReferenceWidth) /
                         static_cast<float>(getWidth());
    const int x = static_cast<int>((1.0f + kPerspective * c) * static_cast<float>(mPositions.at(key)));
    const int y = static_cast<int>((height - static_cast<float>(slider->second->getHeight())) * c);
    slider->second->setTopLeftPosition(x, y);
}

void RavinnaWaveDrawer::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // An inert row's keys are plain numbers that may equal a real parameter id, so a change must
    // not be looked up in them.
    if (!mInert)
        PlaceSlider(id);
}

DeclarativeUI::SmartComponent* RavinnaWaveDrawer::GetSlider(int index) const
{
    if (index < 0 || index >= static_cast<int>(mKeys.size()))
        return nullptr;
    const auto found = mSliders.find(mKeys[static_cast<std::size_t>(index)]);
    return found == mSliders.end() ? nullptr : found->second;
}

// Compares the pointer with each left edge, shifted as PlaceSlider would shift it at the pointer's
// height. With a reference width of 400, a component of 800 x 200 and edges 0, 98, 196 and 294,
// the point (400, 100) gives depth 1.0075 and fx = 200. The shifted edges are 0, 98, 197 and 296,
// so slider 2 wins at a distance of 3.
int RavinnaWaveDrawer::FindNearestSlider(int mx, int my) const
{
    // Index 0 also stands for "nothing to compare", so callers check for an empty row themselves.
    if (mSliderCount == 0 || mPositions.empty() || getWidth() <= 0 || getHeight() <= 0)
        return 0;
    const float depth = 1.0f + static_cast<float>(my) * kPerspective / static_cast<float>(getHeight());
    const float fx = static_cast<float>(mReferenceWidth) * static_cast<float>(mx) / static_cast<float>(getWidth());
    int best = 0;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(mKeys.size()); ++i) {
        const auto position = mPositions.find(mKeys[static_cast<std::size_t>(i)]);
        if (position == mPositions.end())
            continue;
        const int xi = static_cast<int>(static_cast<float>(position->second) * depth);
        const float distance = std::abs(fx - static_cast<float>(xi));
        // The first slider sets the distance to beat.
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return juce::jlimit(0, mSliderCount - 1, best);
}

float RavinnaWaveDrawer::ValueAt(int my) const
{
    // At a height of 200, my = 50 gives 0.75. A drag can leave the component, so q is limited on
    // both sides; the lower bound of 1 avoids dividing by a zero height.
    const float q = std::min(static_cast<float>(my) / static_cast<float>(std::max(1, getHeight())), 1.0f);
    return q < 0.0f ? 1.0f : 1.0f - q;
}

int RavinnaWaveDrawer::ChooseSlider(const juce::MouseEvent& e)
{
    const bool command = Modifiers()().isCommandDown();
    const juce::Point<int> at = e.getPosition();
    // No slider is locked yet: Command down locks the nearest one, and later drags with Command
    // held return it wherever the pointer goes.
    if (mLockedSlider < 0 || mLockedSlider >= mSliderCount) {
        const int nearest = FindNearestSlider(at.x, at.y);
        if (command)
            mLockedSlider = nearest;
        return nearest;
    }
    if (command)
        return mLockedSlider;
    // Command was let go, so the lock ends and the stroke follows the pointer again, even in the
    // middle of a drag.
    mLockedSlider = -1;
    return FindNearestSlider(at.x, at.y);
}

void RavinnaWaveDrawer::WriteSlider(int index, float value)
{
    if (index >= 0 && index < static_cast<int>(mKeys.size()))
        SetParamIdValue(mKeys[static_cast<std::size_t>(index)], true, value);
}

void RavinnaWaveDrawer::mouseDown(const juce::MouseEvent& e)
{
    if (mInert || mSliderCount == 0)
        return;
    const int slider = ChooseSlider(e);
    // A drag may cross any slider, so an edit is begun on every parameter before the first write;
    // mouseUp ends them all.
    for (const uint32_t id : mKeys)
        GetParameterController(id).BeginEdit();
    WriteSlider(slider, ValueAt(e.getPosition().y));
}

void RavinnaWaveDrawer::mouseDrag(const juce::MouseEvent& e)
{
    if (mInert || mSliderCount == 0)
        return;
    WriteSlider(ChooseSlider(e), ValueAt(e.getPosition().y));
}

void RavinnaWaveDrawer::mouseUp(const juce::MouseEvent&)
{
    if (mInert || mSliderCount == 0)
        return;
    // Ends exactly the edits that mouseDown began; the same early return in both keeps the pairs
    // matched.
    for (const uint32_t id : mKeys)
        GetParameterController(id).EndEdit();
}

void RavinnaWaveDrawer::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (mInert || mSliderCount == 0)
        return;
    // Shift resets the whole row to its defaults; otherwise only the nearest slider is reset,
    // whatever the Command lock says.
    if (Modifiers()().isShiftDown()) {
        for (const uint32_t id : mKeys) {
            DeclarativeUI::IParameterController& controller = GetParameterController(id);
            SetParamIdValue(id, true, controller.GetDefaultValue());
        }
        return;
    }
    const int nearest = FindNearestSlider(e.getPosition().x, e.getPosition().y);
    // The index is in range because the row is not inert, which makes mKeys as long as the slider
    // count, and that count is not 0.
    const uint32_t id = mKeys[static_cast<std::size_t>(nearest)];
    SetParamIdValue(id, true, GetParameterController(id).GetDefaultValue());
}

} // namespace Ondrel::JuceOndrelLib
