#include "HoverableSlider.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<DeclarativeUI::SmartComponent> HoverableSlider::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       IMidiAssignmentManager* midiManager,
                                                                       DeclarativeUI::SShared& shared)
{
    const SNodeReading read = ReadNode(node, name, shared);
    auto slider = std::make_unique<HoverableSlider>(name, read.base, read.attribute, shared.mGenerator,
                                                    std::vector<ParamId>{read.parameters.paramIds.front()});
    if (!slider->LoadImageForKey(kImageKey, read.attribute.image))
        throw CException("Can't find image strip " + read.attribute.image + " for slider " + name, __FILE__,
                         __LINE__);
    slider->BindParameters(node, name, midiManager, shared, read.parameters);

    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(kHoverImageKey, node, style), __FILE__, __LINE__,
                                      kHoverImageKey, {});
    // A hover strip that does not load is not reported: the knob then shows nothing while hovered.
    slider->LoadImageForKey(kHoverImageKey, XMLUtils::GetAttributeString(shared, kHoverImageKey, node, style, {}));
    const float radius =
        XMLUtils::GetAttribute<float>("hit-radius", node, style, shared.mNumericConstants, 0.0f, FLT_MAX);
    if (radius > 0.0f)
        slider->mHitRadius = radius;
    int normalWidth = 0;
    int hoverWidth = 0;
    int h = 0;
    slider->GetStripFrameSize(kImageKey, 1, normalWidth, h);
    slider->GetStripFrameSize(kHoverImageKey, 1, hoverWidth, h);
    slider->SetSizeFromFrame(hoverWidth < normalWidth ? kImageKey : kHoverImageKey);
    return slider;
}

void HoverableSlider::mouseEnter(const juce::MouseEvent& e)
{
    mCurrentImageKey = kHoverImageKey;
    ISlider::mouseEnter(e);
}

void HoverableSlider::mouseExit(const juce::MouseEvent& e)
{
    mCurrentImageKey = kImageKey;
    ISlider::mouseExit(e);
}

bool HoverableSlider::hitTest(int x, int y)
{
    const float half = static_cast<float>(getWidth()) * 0.5f;
    const float dx = static_cast<float>(x) - half;
    const float dy = static_cast<float>(y) - static_cast<float>(getHeight()) * 0.5f;
    if (dx * dx + dy * dy >= half * half * mHitRadius)
        return false;
    return Slider::hitTest(x, y);
}

void HoverableSlider::PaintContent(juce::Graphics& g)
{
    const juce::Image frame = GetImageFromStrip(mCurrentImageKey, GetFrameIndex());
    if (!frame.isValid())
        return;
    juce::Rectangle<int> area = getLocalBounds();
    if (mCurrentImageKey == kImageKey) {
        const juce::Image hover = GetImageFromStrip(kHoverImageKey, GetFrameIndex());
        // Without a hover frame to compare with, the normal frame fills the bounds.
        if (hover.isValid() && hover.getWidth() > 0) {
            // s x W and (1 - s) / 2 x W from the integer widths, so that 80 / 100 of 100 is 80 and 10, not 9.
            const double ratio = static_cast<double>(frame.getWidth()) / static_cast<double>(hover.getWidth());
            const double w = ratio * getWidth();
            const double h = ratio * getHeight();
            area = {static_cast<int>((getWidth() - w) * 0.5), static_cast<int>((getHeight() - h) * 0.5),
                    static_cast<int>(w), static_cast<int>(h)};
        }
    }
    const auto draw = [&](bool fill) {
        g.drawImage(frame, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, frame.getWidth(),
                    frame.getHeight(), fill);
    };
    g.setColour(juce::Colours::white);
    draw(false);
    PaintLearnImage(g, frame, area);
    g.setColour(Foreground().GetColour());
    draw(true);
}

} // namespace Ondrel::JuceOndrelLib
