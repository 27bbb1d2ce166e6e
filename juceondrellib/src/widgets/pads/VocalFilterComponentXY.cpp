/*
 * Turns drags inside a round area into two parameter values and paints them as a marker with a
 * circle through it. A drag is pulled back to the rim, stored in mX and mY and written to the two
 * axis controllers; UpdateViewFromModel then reads the controllers back, so the picture follows
 * the parameters. mY grows downwards like pixels while the Y parameter grows upwards, hence the 1
 * - value at each transfer. Scale needs the height recorded by UpdateAfterChildrenLoading to size
 * the marker after a resize.
 */
#include "widgets/pads/VocalFilterComponentXY.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& name, const std::vector<DeclarativeUI::ParamId>& ids,
                                               DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, ids, this), mParamIds(ids)
{
    RegisterSlot("initcurrentxy", DeclarativeUI::e_void_void, std::function<void()>([this] { InitCurrentXY(); }));
}

std::unique_ptr<VocalFilterComponentXY> VocalFilterComponentXY::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    const auto ids = DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    if (ids.size() < 2)
        throw CException("VocalFilterComponentXY " + name + ": needs to have at least X and Y params.", __FILE__,
                         __LINE__);
    return std::make_unique<VocalFilterComponentXY>(name, ids, shared.mGenerator);
}

void VocalFilterComponentXY::InitCurrentXY()
{
    // The comparison is exact, so a control at 0.51 stays where it is. At 0.5, 0.5 the painted
    // circle has radius 0; at 0.6, 0.6 on a 200 x 200 control at scale 1 it is about 25 pixels.
    // The screen Y of 0.6 goes out as parameter value 0.4.
    if (mX != 0.5f || mY != 0.5f || Axis(0).IsControllerBusy())
        return;
    mX = kOffCentre;
    mY = kOffCentre;
    Axis(0).SetValue(false, kOffCentre);
    Axis(1).SetValue(false, 1.0f - kOffCentre);
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& e)
{
    mPressed = true;
    SmartComponent::mouseDown(e);
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& e)
{
    mPressed = false;
    SmartComponent::mouseUp(e);
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& e)
{
    if (!mPressed)
        return;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    const juce::Point<float> centre(w / 2.0f, h / 2.0f);
    juce::Point<float> p = e.getPosition().toFloat();
    const juce::Point<float> d = p - centre;
    // limit and distance are squared pixels, so a root is needed just for points outside. On a 200
    // x 200 control limit is 10000; a point 200 right of the centre has distance 40000, is scaled
    // by sqrt(0.25) = 0.5 and lands 100 away, giving mX = 1.
    const float limit = (w / 2.0f) * (h / 2.0f);
    const float distance = d.x * d.x + d.y * d.y;
    if (distance > limit)
        p = centre + d * std::sqrt(limit / distance);
    mX = p.x / w;
    mY = p.y / h;
    Axis(0).SetValue(false, mX);
    Axis(1).SetValue(false, 1.0f - mY);
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
    SmartComponent::mouseDrag(e);
}

void VocalFilterComponentXY::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // A hidden control catches up when it shows again.
    if (!isShowing())
        return;
    mX = Axis(0).GetValue();
    mY = 1.0f - Axis(1).GetValue();
    repaint();
}

void VocalFilterComponentXY::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isShowing())
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    // The height at this moment becomes scale 1: with 200 recorded here, a later height of 300
    // gives scale 1.5 and a 36 pixel marker.
    mReferenceHeight = getHeight();
}

void VocalFilterComponentXY::LayoutChildren()
{
    const auto w = static_cast<double>(getWidth());
    const auto h = static_cast<double>(getHeight());
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        // Children without relative bounds keep their size. For the others the fractions set the
        // size alone; their position is left as it is.
        if (entry.child == nullptr || !entry.relativeBounds)
            continue;
        entry.child->setSize(juce::roundToInt(entry.relativeBounds->getWidth() * w),
                             juce::roundToInt(entry.relativeBounds->getHeight() * h));
    }
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

float VocalFilterComponentXY::Scale() const
{
    // Painted before the children were built, the control uses its design size.
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

float VocalFilterComponentXY::CircleRadius() const
{
    const float s = Scale();
    const float m = kMarkerSize * s;
    // The marker's top-left travels over the size minus the marker, and 12 is half of kMarkerSize,
    // so this is the marker's centre. PaintContent must use the same formula for the marker, or
    // the circle would miss it.
    const juce::Point<float> marker((static_cast<float>(getWidth()) - m) * mX + 12.0f * s,
                                    (static_cast<float>(getHeight()) - m) * mY + 12.0f * s);
    const juce::Point<float> centre(static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2));
    return centre.getDistanceFrom(marker);
}

void VocalFilterComponentXY::PaintContent(juce::Graphics& g)
{
    const float s = Scale();
    const float m = kMarkerSize * s;
    const juce::Colour colour = Foreground().GetColour();
    const juce::Point<float> centre(static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2));
    const float r = CircleRadius();
    const juce::Rectangle<float> circle(centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);
    g.setColour(colour);
    g.drawEllipse(circle, 2.0f * s);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(0x33)));
    g.fillEllipse(circle);
    // Drawn last, at 80% opacity, so the marker lies over the 20% disc and its outline.
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(0xCC)));
    g.fillEllipse((static_cast<float>(getWidth()) - m) * mX, (static_cast<float>(getHeight()) - m) * mY, m, m);
}

void VocalFilterComponentXY::ResetAllToDefault(bool notify)
{
    IViewControlled::ResetAllToDefault(notify);
    // The children's own parameters are reset too; a child that is not bound to parameters fails
    // the cast and is skipped.
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(entry.child.get()))
            bound->ResetAllToDefault(notify);
}

} // namespace Ondrel::JuceOndrelLib
