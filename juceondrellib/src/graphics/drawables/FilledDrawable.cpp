/*
 * Paints a rectangle or a path with the colour or gradient held by its base class. Paint wraps the
 * resolved rectangle in a shape and passes it to PaintShape, which callers can also use directly
 * with a shape of their own.
 */
#include "FilledDrawable.h"

#include "DeclarativeUI/attributes/AttributesMap.h"

namespace Ondrel::JuceOndrelLib {

const AttributesMap& FilledDrawable::GetAttributesMap() const
{
    static const AttributesMap map = [] {
        AttributesMap built("filled-drawable");
        AddColourEntries(built);
        return built;
    }();
    return map;
}

void FilledDrawable::Paint(juce::Graphics& g)
{
    PaintShape(g, ContentShape::FromRectangle(GetResolvedRect()));
}

void FilledDrawable::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                                       const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                                       bool readBounds)
{
    ReadColourAttributes(node, styleNode, shared, prefix);
    if (readBounds)
        ReadXmlBounds(node, styleNode, shared, prefix);
}

void FilledDrawable::SetParent(IDrawable* parent)
{
    // The cast gives null for a drawable of another class, which keeps the unchecked downcast in
    // IDrawable::FindHolder valid along the whole chain.
    IDrawable::SetParent(dynamic_cast<FilledDrawable*>(parent));
}

void FilledDrawable::PaintShape(juce::Graphics& g, const ContentShape& shape) const
{
    if (shape.rect.getWidth() <= 0 || shape.rect.getHeight() <= 0)
        return;
    // Must come before ApplyFill, so that the fill set on g is undone on the early return too.
    const juce::Graphics::ScopedSaveState state(g);
    if (!ApplyFill(g, shape.rect, shape.kind == ContentShape::Path ? shape.path.getBounds() : shape.rect))
        return;
    if (shape.kind == ContentShape::Rectangle)
        g.fillRect(shape.rect);
    else
        g.fillPath(shape.ToPath());
}

} // namespace Ondrel::JuceOndrelLib
