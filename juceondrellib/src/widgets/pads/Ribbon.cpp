/*
 * A horizontal strip whose parameter rests at kCentre: a drag sets it by the distance from the
 * touch point, and a release puts it back. The mouse handlers set flags and write the parameter;
 * the change returns through UpdateViewFromModel, which shows the cursor. A timer hides the cursor
 * again once the value is centred and nothing is pressed. When painting, CursorLeft picks the
 * cursor position from the same flags.
 */
#include "widgets/pads/Ribbon.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kSettled = 0.0001f;

bool IsCentred(float value)
{
    return std::fabs(value - Ribbon::kCentre) < kSettled;
}

} // namespace

Ribbon::Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
               DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

std::unique_ptr<Ribbon> Ribbon::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* imageAttribute = node->first_attribute(kImageKey);
    XMLUtils::ThrowIfAttributeMissing(imageAttribute, __FILE__, __LINE__, kImageKey, {});
    const std::string path = shared.ReplaceConstants(imageAttribute->value());
    auto ribbon = std::make_unique<Ribbon>(name, shared.mGenerator, parameters.paramId);
    // Every press, release and repaint reads the parameter: a ribbon without one is refused here.
    if (!ribbon->HasController())
        throw CException("Ribbon " + name + ": needs a param.", __FILE__, __LINE__);
    if (!path.empty() && !ribbon->SetImagePath(kImageKey, path))
        throw CException("Can't find image " + path + " for ribbon " + name, __FILE__, __LINE__);
    return ribbon;
}

float Ribbon::Value() const
{
    const auto& entries = GetEntries();
    return !entries.empty() && entries.front().controller ? entries.front().controller->GetValue() : kCentre;
}

int Ribbon::ImageWidth() const
{
    const juce::Image& image = GetImage(kImageKey);
    return image.isValid() ? image.getWidth() : 0;
}

// Scales x so that the image stays inside the strip: with width 201 and an image 40 wide, x = 100
// gives 80 and x = 200 gives 160. A strip of one pixel or less would divide by zero and gives 0.
int Ribbon::SlidingLeft(int x) const
{
    const int span = getWidth() - 1;
    if (span <= 0)
        return 0;
    return static_cast<int>(std::floor(static_cast<double>(x) -
                                       static_cast<double>(ImageWidth()) * x / static_cast<double>(span)));
}

void Ribbon::mouseDown(const juce::MouseEvent& e)
{
    GetParameterController(DeclarativeUI::kNoParamId).BeginEdit();
    mCursorVisible = true;
    mPressed = true;
    const int width = getWidth();
    mTouchX = juce::roundToInt(e.position.x);
    // A press within 2 % of an end counts as that end: with width 200, x = 4 becomes 0.
    if (mTouchX <= 0.02 * width)
        mTouchX = 0;
    else if (mTouchX >= 0.98 * width)
        mTouchX = width;
    repaint();
}

void Ribbon::mouseDrag(const juce::MouseEvent& e)
{
    mDragging = true;
    const int span = getWidth() - 1;
    const int x = std::clamp(e.x, 0, std::max(span, 0));
    mCursorX = SlidingLeft(x);
    if (span <= 0)
        return;
    // Relative to the touch: with span 200 and a touch at 100, x = 100 gives 0.5 and x = 200 gives
    // 300 / 400 = 0.75. From a touch at 0, x = 200 reaches 1.
    const float value = static_cast<float>(x + span - mTouchX) / static_cast<float>(2 * span);
    SetSelectedValue(true, value);
}

void Ribbon::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    mPressed = false;
    // Set before the value is written, because UpdateViewFromModel clears it. The write in turn
    // comes before EndEdit, so the return to centre belongs to the same edit as the drag.
    mReturning = true;
    repaint();
    SetSelectedValue(false, kCentre);
    GetParameterController(DeclarativeUI::kNoParamId).EndEdit();
    startTimer(kHideDelayMs);
}

void Ribbon::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    mCursorVisible = true;
    mReturning = false;
    // The cursor isn't hidden at once: timerCallback does that, and a further centred update
    // restarts the delay.
    if (!mDragging && !mPressed && IsCentred(Value())) {
        startTimer(kHideDelayMs);
        return;
    }
    repaint();
}

void Ribbon::timerCallback()
{
    // JUCE timers repeat until stopped; this one is meant to fire once per start.
    stopTimer();
    if (mPressed)
        return;
    if (IsCentred(Value())) {
        mCursorVisible = false;
        mTouchX = -1;
        repaint();
    }
}

int Ribbon::CursorLeft() const
{
    if (!mCursorVisible || !GetImage(kImageKey).isValid())
        return -1;
    if (mDragging)
        return mCursorX;
    if (mPressed || mReturning)
        return SlidingLeft(std::clamp(mTouchX, 0, std::max(getWidth() - 1, 0)));
    // Reached when the value changes without a touch: with width 201, an image 40 wide and a value
    // of 0.5, the left edge is 160 * 0.5 = 80.
    return static_cast<int>(std::floor(static_cast<float>(getWidth() - 1 - ImageWidth()) * Value()));
}

void Ribbon::PaintContent(juce::Graphics& g)
{
    const juce::Image& image = GetImage(kImageKey);
    if (!mCursorVisible || !image.isValid())
        return;
    const int left = CursorLeft();
    const int side = getHeight();
    g.drawImage(image, left, 0, side, side, 0, 0, image.getWidth(), image.getHeight());
}

} // namespace Ondrel::JuceOndrelLib
