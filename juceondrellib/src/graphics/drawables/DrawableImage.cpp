/*
 * Paints an image between the background and the border, looking it up in the image manager by a
 * stored key on each paint. The key comes either from XML, where a reference is first resolved to
 * it, or from SetImagePath, which also requests a repaint.
 */
#include "DrawableImage.h"

#include "DeclarativeUI/builder/SShared.h"
#include "images/OndrelImageManager.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

void DrawableImage::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                      const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                      bool readBounds)
{
    ADrawable::ReadXmlAttributes(node, styleNode, shared, prefix, readBounds);
    // The name is fixed, so prefix does not apply to it. A missing attribute keeps the current
    // image, whereas an empty one removes it.
    const auto* attribute = XMLUtils::GetAttribute("bg-image", node, styleNode);
    if (attribute == nullptr)
        return;
    const std::string reference = shared.ReplaceConstants(std::string(attribute->value(), attribute->value_size()));
    if (reference.empty()) {
        mImagePath.clear();
        return;
    }
    std::string key;
    // The result goes into a local first, so a failed lookup leaves mImagePath unchanged.
    if (OndrelImageManager::GetInstance()->GetImageFullPath(reference, key, false, true))
        mImagePath = key;
}

void DrawableImage::SetImagePath(const std::string& key)
{
    if (key == mImagePath)
        return;
    mImagePath = key;
    RequestRepaint();
}

void DrawableImage::Paint(juce::Graphics& g)
{
    PaintFill(g, Background());
    const juce::Image image =
        mImagePath.empty() ? juce::Image() : OndrelImageManager::GetInstance()->GetImage(mImagePath);
    if (image.isValid()) {
        const juce::Rectangle<float> rect = GetResolvedRect();
        if (GetCornerFlags() != 0 && GetCornerRadius() > 0.0f) {
            // The saved state limits the clip to the image; the border and text painted afterwards
            // are not cut by it.
            const juce::Graphics::ScopedSaveState state(g);
            g.reduceClipRegion(GetContentShape().ToPath());
            g.drawImage(image, rect, juce::RectanglePlacement::stretchToFit, false);
        } else {
            g.drawImage(image, rect, juce::RectanglePlacement::stretchToFit, false);
        }
    }
    PaintStroke(g);
    PaintText(g);
    PaintFill(g, Foreground());
}

} // namespace Ondrel::JuceOndrelLib
