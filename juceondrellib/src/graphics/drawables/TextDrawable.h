#pragma once

#include "IDrawable.h"

#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

// The text part of a drawable: a text with its font, colour, justification,
// case, rotation, mirroring, glow and one of three layouts (one line, several
// lines, fitted). The font size is a design length. Its attribute map is
// "text-drawable".
class TextDrawable : public IDrawable {
public:
    enum Layout : int { SingleLine = 0, MultiLine = 1, Fitted = 2 };
    enum Case : int { AsWritten = 0, UpperCase = 1, LowerCase = 2, TitleCase = 3 };
    enum Rotation : unsigned { AboutCentre = 0, AboutTopLeft = 1 };

    static constexpr float kDefaultFontSize = 14.0f;
    static constexpr int kDefaultJustification = 36;
    static constexpr int kDefaultFittedMaxLines = 1000;

    const AttributesMap& GetAttributesMap() const override;
    void Paint(juce::Graphics& g) override;
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* styleNode,
                           const Ondrel::JuceOndrelLib::DeclarativeUI::SShared& shared, const std::string& prefix,
                           bool readBounds) override;
    // Only another text part can be the parent; anything else unlinks.
    void SetParent(IDrawable* parent) override;

    // The font to draw with, at its final pixel height, with its spacing and underline.
    juce::Font GetFont() const;
    // The resolved text after the case change (single bytes only).
    std::string GetDisplayText() const;
    // Whether painting would show nothing.
    bool IsInvisible() const;
    // The colour of the glow around a text of this colour: a tenth of its
    // alpha, rounded half to even.
    static juce::Colour GetGlowColour(juce::Colour textColour);

    // Appends the text laid out with the resolved attributes (Layout).
    void LayOutGlyphs(juce::GlyphArrangement& glyphs, const std::string& text, bool allowEllipsis) const;
    // The bounding box of the laid-out text, white space included; empty for "".
    juce::Rectangle<float> GetTextWidth(const std::string& text, bool allowEllipsis) const;

    // Resolved attributes (defaults when no part of the chain sets them) and
    // their setters (an equal value changes nothing; otherwise a repaint).
    const std::string& GetText() const;
    void SetText(std::string_view text);
    bool IsEllipsisOn() const;
    void SetEllipsisOn(bool on);
    // The resolved font as set (height not applied); the default sans-serif without one.
    juce::Font GetBaseFont() const;
    void SetBaseFont(const juce::Font& font);
    // Scaled (14 x the top context's scale when unset); the setter takes a scaled size.
    float GetFontSize() const;
    void SetFontSize(float size);
    bool IsUnderlined() const;
    void SetUnderlined(bool on);
    bool IsMirrored() const;
    void SetMirrored(bool on);
    float GetCharSpacing() const;
    void SetCharSpacing(float spacing);
    juce::Colour GetColour() const;
    void SetColour(juce::Colour colour);
    bool IsGlowOn() const;
    void SetGlowOn(bool on);
    int GetJustification() const;
    void SetJustification(int flags);
    int GetCase() const;
    void SetCase(int textCase);
    float GetRotation() const;
    void SetRotation(float radians);
    unsigned GetRotationPivot() const;
    void SetRotationPivot(unsigned pivot);
    int GetLayout() const;
    void SetLayout(int layout);
    int GetFittedMaxLines() const;
    void SetFittedMaxLines(int lines);
    float GetFittedMaxAmount() const;
    void SetFittedMaxAmount(float amount);
    bool IsFontReducedToFit() const;
    void SetFontReducedToFit(bool on);

private:
    // Upper, lower or title case byte by byte (C library classification).
    static std::string WithCase(std::string text, int textCase);
    void LayOutSingleLine(juce::GlyphArrangement& glyphs, juce::Font font, const std::string& text,
                          const juce::Rectangle<float>& r, int justification, bool ellipsis) const;
    void LayOutLines(juce::GlyphArrangement& glyphs, const juce::Font& font, const std::string& text,
                     const juce::Rectangle<float>& r, int justification, bool ellipsis) const;
    void LayOutFitted(juce::GlyphArrangement& glyphs, juce::Font font, const std::string& text,
                      const juce::Rectangle<float>& r, int justification) const;

    std::optional<std::string> mText;
    std::optional<bool> mEllipsis;
    std::optional<juce::Font> mFont;
    std::optional<float> mFontSize;
    std::optional<bool> mUnderline;
    std::optional<bool> mMirrored;
    std::optional<float> mCharSpacing;
    std::optional<juce::Colour> mColour;
    std::optional<bool> mGlow;
    std::optional<int> mJustification;
    std::optional<int> mCase;
    std::optional<float> mRotation;
    std::optional<unsigned> mRotationPivot;
    std::optional<int> mLayout;
    std::optional<int> mFittedMaxLines;
    std::optional<float> mFittedMaxAmount;
    std::optional<bool> mReduceFont;
};

} // namespace Ondrel::JuceOndrelLib
