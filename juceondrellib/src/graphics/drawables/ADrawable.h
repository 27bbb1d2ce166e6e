#pragma once

#include "ContentShape.h"
#include "FilledDrawable.h"
#include "StrokeDrawable.h"
#include "TextDrawable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The look of an XML-built widget: a background fill ("bg-"), a border
// ("border-"), a text (its own "text-" names) and a foreground fill ("fg-"),
// plus rounded corners, the border's visibility, sides and offset, and the
// text's visibility. Each part inherits from the same part of the parent
// composite. Its attribute map is "drawable".
class ADrawable : public IDrawable {
public:
    // Sides of the rectangle: as corner flags a corner is rounded when either
    // of its sides is set; as border sides, the sides the border draws.
    using Sides = unsigned;
    static constexpr Sides kTop = 1;
    static constexpr Sides kBottom = 2;
    static constexpr Sides kLeft = 4;
    static constexpr Sides kRight = 8;
    static constexpr Sides kAllSides = 15;

    const AttributesMap& GetAttributesMap() const override;
    // Background, text, border, foreground.
    void Paint(juce::Graphics& g) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;
    // The parts lay out in the composite's resolved rectangle.
    void SetBounds(const juce::Rectangle<float>& area) override;
    void SetRelativeBounds(const juce::Rectangle<float>& rect) override;
    // Links each part to the same part of the parent (a composite, else none).
    void SetParent(IDrawable* parent) override;
    void SetContext(DeclarativeUI::OndrelContext* context) override;
    void SetRepaintHandler(RepaintHandler* handler) override;

    // The shape the fills paint, and the same inside a shown border.
    virtual ContentShape GetContentShape() const;
    virtual ContentShape GetInnerShape() const;
    virtual void SetText(std::string_view text);
    virtual const std::string& GetText() const;
    virtual void SetTextColour(juce::Colour colour);
    // Sets the text part's font unless equal; with alsoSetSize also its size
    // (in points of the font's typeface, at design size).
    virtual void SetFont(const juce::Font& font, bool alsoSetSize);

    // The content shape over rect (the composite's rectangle when none):
    // the rectangle inset by the border offset, rounded by the corner flags.
    ContentShape MakeContentShape(std::optional<juce::Rectangle<float>> rect = std::nullopt) const;
    // The border's centre line (all sides closed, or open pieces of the chosen sides).
    ContentShape MakeBorderShape(std::optional<float> thickness = std::nullopt,
                                 std::optional<juce::Rectangle<float>> rect = std::nullopt) const;
    void PaintText(juce::Graphics& g);
    void PaintStroke(juce::Graphics& g) const;
    void FillWithColour(juce::Graphics& g, juce::Colour colour) const;
    // Strokes the border shape with one colour and thickness (pixels); the
    // composite's rectangle when rect is empty.
    void DrawBorderWithColour(juce::Graphics& g, juce::Colour colour, const juce::Rectangle<float>& rect,
                              float thickness) const;

    juce::Colour GetTextColour() const;
    // The font table's name of the text part's typeface, else the typeface name.
    std::string GetFontName() const;
    void SetBackgroundColour(juce::Colour colour);
    // One coordinate of the text part's rectangle, in pixels of the
    // composite's rectangle; widths and heights below 0 become 0. No repaint.
    float GetTextX() const;
    float GetTextY() const;
    float GetTextWidth() const;
    float GetTextHeight() const;
    void SetTextX(float x);
    void SetTextY(float y);
    void SetTextWidth(float width);
    void SetTextHeight(float height);

    // Own attributes, resolved along the composite chain; lengths scaled.
    float GetCornerRadius() const;
    void SetCornerRadius(float radius);
    Sides GetCornerFlags() const;
    void SetCornerFlags(Sides flags);
    // Adds r to path with the corners that the flags round (a corner is
    // rounded when either of its two sides is flagged).
    static void AddRoundedRectangle(juce::Path& path, const juce::Rectangle<float>& r, float radius, Sides flags);
    bool IsBorderShown() const;
    void SetBorderShown(bool shown);
    bool IsTextShown() const;
    void SetTextShown(bool shown);
    float GetBorderOffset() const;
    void SetBorderOffset(float offset);
    Sides GetBorderSides() const;
    void SetBorderSides(Sides sides);

    FilledDrawable& Background() { return mBackground; }
    const FilledDrawable& Background() const { return mBackground; }
    StrokeDrawable& Border() { return mBorder; }
    const StrokeDrawable& Border() const { return mBorder; }
    TextDrawable& Text() { return mText; }
    const TextDrawable& Text() const { return mText; }
    FilledDrawable& Foreground() { return mForeground; }
    const FilledDrawable& Foreground() const { return mForeground; }

protected:
    // A fill part painting the content shape (background and foreground).
    void PaintFill(juce::Graphics& g, const FilledDrawable& fill) const;

private:
    // Background, border, text, foreground: the order in which they get bounds.
    std::array<IDrawable*, 4> Parts();
    // The border's width in pixels (0 when unset), at least 0.1 when positive.
    float GetBorderWidth() const;
    // Shown, on some side, and visible.
    bool IsBorderPainted() const;
    void SetTextRectComponent(int index, float value);
    void ReadTextShortcuts(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared);

    FilledDrawable mBackground;
    StrokeDrawable mBorder;
    TextDrawable mText;
    FilledDrawable mForeground;
    std::optional<float> mCornerRadius;
    std::optional<Sides> mCornerFlags;
    std::optional<bool> mBorderShown;
    std::optional<bool> mTextShown;
    std::optional<float> mBorderOffset;
    std::optional<Sides> mBorderSides;
};

} // namespace Ondrel::JuceOndrelLib
