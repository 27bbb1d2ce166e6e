/*
 * Turns XML attributes into shadow settings and chooses how the shadow is drawn. ReadFromXml
 * stores the values unscaled and leaves the offset text to ParseOffset. Paint applies the scale,
 * leaves the fields as they are and hands a juce::DropShadow to the rectangle, ellipse or path
 * renderer.
 */
#include "ShadowEffect.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/BasicShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ContentShape.h"
#include "ShadowRendering.h"

#include <cmath>
#include <vector>

namespace Ondrel::JuceOndrelLib {

void ShadowEffect::ReadFromXml(const std::string& prefix, const rapidxml::xml_node<char>* node,
                               const rapidxml::xml_node<char>* style, const BasicShared& shared)
{
    const std::string base = prefix + "shadow";
    // A missing attribute switches the shadow off, whereas colour, radius and offset keep their
    // present values when theirs are missing.
    on = XMLUtils::GetOptionalBoolAttribute(base, node, style, shared.mNumericConstants).value_or(false);
    if (const std::optional<juce::Colour> read = AColour::GetOptionalColourAttribute(base + "-color", node, style, shared))
        colour = *read;
    if (const std::optional<float> read =
            XMLUtils::GetOptionalFloatAttribute(base + "-radius", "", node, style, shared.mNumericConstants))
        radius = *read;
    const std::string offsetText = XMLUtils::GetAttributeString(shared, base + "-offset", node, style, {});
    if (!offsetText.empty())
        offset = ParseOffset(offsetText, &shared);
}

juce::Point<int> ShadowEffect::ParseOffset(std::string_view text, const BasicShared* shared)
{
    // No text, no offset (the XML reading never gets here with one: it keeps its offset).
    if (text.empty())
        return {0, 0};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Every comma splits, even one inside parentheses, and empty pieces are skipped: "3,,4" gives
    // 3 and 4, while "3" and "1,2,3" fail the count below. The last piece ends at text.size(),
    // which puts start past the end and stops the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (pieces.size() != 2)
        throw CException("[ShadowEffect] wrong offset declaration, expecting \"x,y\", but using \"" +
                             std::string(text) + "\".",
                         __FILE__, __LINE__);
    // Static, because the reference below binds to it when there is no shared data; no named
    // constant is known then.
    static const std::unordered_map<std::string, double> kNoConstants;
    const auto& constants = shared != nullptr ? shared->mNumericConstants : kNoConstants;
    // Truncated toward zero, as an integer cast does.
    const auto evaluate = [&constants](const std::string& piece) {
        return static_cast<int>(ArithmeticExpression(piece).Evaluate(constants));
    };
    return {evaluate(pieces[0]), evaluate(pieces[1])};
}

std::string ShadowEffect::OffsetText() const
{
    return std::to_string(offset.x) + "," + std::to_string(offset.y);
}

void ShadowEffect::Paint(juce::Graphics& g, const ContentShape& shape, float scale, bool allowApproximation) const
{
    // Truncation comes before the test: radius 0.9 at scale 1 becomes 0 and draws nothing, radius
    // 4 at scale 1.5 becomes 6.
    const int r = static_cast<int>(radius * scale);
    if (!on || colour.getAlpha() == 0 || r <= 0)
        return;
    // Scaled offsets truncate toward zero, so 3 and -3 at scale 1.5 become 4 and -4.
    const juce::DropShadow shadow(colour, r,
                                  {static_cast<int>(static_cast<float>(offset.x) * scale),
                                   static_cast<int>(static_cast<float>(offset.y) * scale)});
    const bool hasArea = shape.rect.getWidth() > 0.0f && shape.rect.getHeight() > 0.0f;
    if (allowApproximation && shape.kind == ContentShape::Rectangle) {
        if (hasArea)
            drawShadowForRectangle(shadow, g, shape.rect, inner);
        // Returns even without an area, so that a degenerate rectangle does not fall through to
        // the path renderer.
        return;
    }
    if (allowApproximation && shape.kind == ContentShape::Ellipse) {
        if (hasArea)
            drawShadowForEllipse(shadow, g, shape.rect, inner);
        return;
    }
    // Rectangles and ellipses also come here when approximation is not allowed.
    const juce::Path outline = shape.ToPath();
    if (!outline.isEmpty())
        drawShadowForPath(shadow, g, outline, inner);
}

} // namespace Ondrel::JuceOndrelLib
