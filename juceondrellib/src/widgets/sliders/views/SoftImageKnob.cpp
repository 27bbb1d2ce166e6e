/*
 * Gives the soft knob its pictures: a tinted background, an image shown while the pointer is on
 * the ring, and an image for the centre. SetSpecificAttributes reads paths, tints and the centre
 * rectangle from the node or its style, after the base class has read its own attributes.
 * UpdateAfterChildrenLoading then settles the rectangle in pixels, so it has to run after the
 * reading and before painting. The two paint methods pick their images by key and hover state,
 * while the mouse handlers and slots ask for the repaint.
 */
#include "widgets/sliders/views/SoftImageKnob.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

// With fillAlpha false the image's own pixels are drawn at the opacity of the current colour; with
// true the image is a mask filled with that colour. Callers therefore set the colour first.
void DrawStretched(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, bool fillAlpha)
{
    g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                image.getHeight(), fillAlpha);
}

} // namespace

const AttributesMap& SoftImageKnob::GetAttributesMap() const
{
    // Built once, by whichever knob asks first, and shared by all later ones. That works because
    // the entries use member pointers or take the knob as an argument; the captured this serves
    // only to reach the base map.
    static const AttributesMap map = [this] {
        AttributesMap m("softimageknob", SoftKnob::GetAttributesMap());
        m.DefImage<DeclarativeUI::SmartComponent>(kCenterImageKey, 0);
        m.DefImage<DeclarativeUI::SmartComponent>(kCenterHoverImageKey, 0);
        m.DefImage<DeclarativeUI::SmartComponent>(kSpanHoverImageKey, 0);
        m.DefReadWrite("bg-image-color", &SoftImageKnob::mBgImageColor, juce::Colour(kNoColour));
        m.DefReadWrite("span-hover-image-color", &SoftImageKnob::mSpanHoverImageColor, juce::Colour(kNoColour));
        // Each entry reads one value of the rectangle and writes it through a with-function, which
        // returns a copy with the other three values kept.
        const auto placement = [&m](const char* name, float defaultValue,
                                    float (juce::Rectangle<float>::*get)() const noexcept,
                                    juce::Rectangle<float> (juce::Rectangle<float>::*with)(float) const noexcept) {
            m.DefAccessors(
                name, [get](const SoftImageKnob& knob) { return (knob.mCenterImageRect.*get)(); },
                [with](SoftImageKnob& knob, float value) {
                    knob.mCenterImageRect = (knob.mCenterImageRect.*with)(value);
                },
                defaultValue);
        };
        placement("center-image-x", 0.0f, &juce::Rectangle<float>::getX, &juce::Rectangle<float>::withX);
        placement("center-image-y", 0.0f, &juce::Rectangle<float>::getY, &juce::Rectangle<float>::withY);
        // -1 stands for the image's own width or height, filled in by UpdateAfterChildrenLoading.
        placement("center-image-w", -1.0f, &juce::Rectangle<float>::getWidth,
                  &juce::Rectangle<float>::withWidth);
        placement("center-image-h", -1.0f, &juce::Rectangle<float>::getHeight,
                  &juce::Rectangle<float>::withHeight);
        return m;
    }();
    return map;
}

void SoftImageKnob::StoreCheckedImage(const char* key, const std::string& path)
{
    if (!SetImagePath(key, path))
        throw CException(std::string("Can't find ") + key + " " + path + " for component " + getName().toStdString(),
                         __FILE__, __LINE__);
}

void SoftImageKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    SoftKnob::SetSpecificAttributes(node, shared);
    RegisterSlot("SetBgImageColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     mBgImageColor = ColourFromSlotText(text);
                     RepaintWholePaintingArea();
                 }));
    RegisterSlot("SetSpanHoverImageColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     mSpanHoverImageColor = ColourFromSlotText(text);
                     // The tint shows only while the ring is hovered, so otherwise the new colour
                     // can wait for a later paint.
                     if (GetHoverZone() == HoverZone::Ring)
                         RepaintWholePaintingArea();
                 }));
    if (node == nullptr)
        return;
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto colour = [&](const char* name, juce::Colour current) {
        return AColour::GetOptionalColourAttribute(name, node, style, shared).value_or(current);
    };
    mBgImageColor = colour("bg-image-color", mBgImageColor);
    const std::string center = XMLUtils::GetAttributeString(shared, kCenterImageKey, node, style, {});
    if (!center.empty())
        StoreCheckedImage(kCenterImageKey, center);
    // Without a hover path the centre path is reused, so the centre keeps its image when hovered.
    // That path has just passed the check, so the result is not tested again.
    const std::string centerHover = XMLUtils::GetAttributeString(shared, kCenterHoverImageKey, node, style, {});
    if (!centerHover.empty())
        StoreCheckedImage(kCenterHoverImageKey, centerHover);
    else if (!center.empty())
        SetImagePath(kCenterHoverImageKey, center);
    // Neither centre path: a knob without centre images, not an error.
    const std::string spanHover = XMLUtils::GetAttributeString(shared, kSpanHoverImageKey, node, style, {});
    if (!spanHover.empty())
        StoreCheckedImage(kSpanHoverImageKey, spanHover);

    const auto& constants = shared.mNumericConstants;
    const auto number = [&](const std::string& name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback, FLT_MAX);
    };
    // One attribute with the relative prefix switches all four values to relative, and plain ones
    // such as center-image-x are then not read. A missing size becomes 1, the whole knob, or -1,
    // the image's own size.
    mCenterImageRelative = XMLUtils::HasAttributeStartingWith("center-image-relative-", node, style);
    const std::string prefix = mCenterImageRelative ? "center-image-relative-" : "center-image-";
    const float size = mCenterImageRelative ? 1.0f : -1.0f;
    mCenterImageRect = {number(prefix + "x", 0.0f), number(prefix + "y", 0.0f), number(prefix + "w", size),
                        number(prefix + "h", size)};
    mSpanHoverImageColor = colour("span-hover-image-color", mSpanHoverImageColor);
}

void SoftImageKnob::UpdateAfterChildrenLoading()
{
    SoftKnob::UpdateAfterChildrenLoading();
    const juce::Image& image = GetImage(kCenterImageKey);
    if (!image.isValid())
        return;
    juce::Rectangle<float>& r = mCenterImageRect;
    // On a knob of 80 by 60, the fractions 0.25, 0.5, 0.5, 0.5 become 20, 30, 40, 30. Clearing the
    // flag keeps a second call from multiplying the pixels again.
    if (mCenterImageRelative) {
        const auto w = static_cast<float>(getWidth());
        const auto h = static_cast<float>(getHeight());
        r = {r.getX() * w, r.getY() * h, r.getWidth() * w, r.getHeight() * h};
        mCenterImageRelative = false;
        return;
    }
    // Only a negative size is replaced, so an explicit 0 stays 0, and width and height are settled
    // independently.
    if (r.getWidth() < 0.0f)
        r.setWidth(static_cast<float>(image.getWidth()));
    if (r.getHeight() < 0.0f)
        r.setHeight(static_cast<float>(image.getHeight()));
}

void SoftImageKnob::mouseEnter(const juce::MouseEvent& e)
{
    SoftKnob::mouseEnter(e);
    RepaintWholePaintingArea();
}

void SoftImageKnob::mouseExit(const juce::MouseEvent& e)
{
    SoftKnob::mouseExit(e);
    RepaintWholePaintingArea();
}

void SoftImageKnob::PaintBackgroundImage(juce::Graphics& g)
{
    const juce::Rectangle<int> area = getLocalBounds();
    const juce::Image& background = GetImage("bg-image");
    if (background.isValid()) {
        g.setColour(juce::Colours::white);
        DrawStretched(g, background, area, false);
        // The tint is laid over the image through its alpha channel, so a half-transparent tint
        // lets the picture show through.
        if (mBgImageColor.getAlpha() != 0) {
            g.setColour(mBgImageColor);
            DrawStretched(g, background, area, true);
        }
    }
    const juce::Image& spanHover = GetImage(kSpanHoverImageKey);
    if (GetHoverZone() != HoverZone::Ring || !spanHover.isValid())
        return;
    // Exactly kNoColour draws the picture untinted, another colour with zero alpha draws nothing,
    // and a visible colour fills the picture's shape instead of lying on top of it as for the
    // background.
    if (mSpanHoverImageColor.getARGB() == kNoColour) {
        g.setColour(juce::Colours::white);
        DrawStretched(g, spanHover, area, false);
    } else if (mSpanHoverImageColor.getAlpha() != 0) {
        g.setColour(mSpanHoverImageColor);
        DrawStretched(g, spanHover, area, true);
    }
}

void SoftImageKnob::PaintCenter(juce::Graphics& g, bool centreHover)
{
    const juce::Colour overlay = GetMidiOverlayColour();
    const juce::Image& image = GetImage(centreHover ? kCenterHoverImageKey : kCenterImageKey);
    if (image.isValid()) {
        const int reference = GetReferenceHeight();
        // The height alone gives the factor for both axes, so the image keeps its proportions.
        // With a reference height of 100 and a knob 150 high, s is 1.5 and the rectangle 20, 20,
        // 60, 60 is drawn at 30, 30, 90, 90. A reference of 0 or less means no scaling.
        const float s = reference > 0 ? static_cast<float>(getHeight()) / static_cast<float>(reference) : 1.0f;
        const juce::Rectangle<float> target(mCenterImageRect.getX() * s, mCenterImageRect.getY() * s,
                                            mCenterImageRect.getWidth() * s, mCenterImageRect.getHeight() * s);
        g.setColour(juce::Colours::white);
        g.drawImage(image, target, juce::RectanglePlacement::stretchToFit, false);
        if (overlay.getAlpha() != 0) {
            g.setColour(overlay);
            g.drawImage(image, target, juce::RectanglePlacement::stretchToFit, true);
        }
    }
    // Text and value come last so that they lie on top of the image, and they are drawn even when
    // there is none.
    PaintCenterText(g);
    PaintCenterValue(g, overlay);
}

} // namespace Ondrel::JuceOndrelLib
