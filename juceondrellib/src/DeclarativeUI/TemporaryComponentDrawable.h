#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class OndrelContext;

// TEMPORARY: stands in for the composite drawable (fill, border, text, second
// fill) that a component is and paints, until that class lands; it keeps only
// what the component reads of it: the context, the bounds, the text, a fill
// and a text colour, each inherited from the parent drawable when unset, and
// a rectangular content shape. No border, gradient or text layout.
class TemporaryComponentDrawable {
public:
    explicit TemporaryComponentDrawable(std::string name) : mDrawableName(std::move(name)) {}
    virtual ~TemporaryComponentDrawable() = default;

    const std::string& GetDrawableName() const { return mDrawableName; }
    void SetParentDrawable(TemporaryComponentDrawable* parent) { mParent = parent; }
    TemporaryComponentDrawable* GetParentDrawable() const { return mParent; }

    // The first context along the parent chain.
    OndrelContext* GetContext() const;
    void SetDrawableContext(OndrelContext* context) { mContext = context; }

    // Explicit bounds, else the parent's; none when no drawable of the chain has any.
    std::optional<juce::Rectangle<float>> GetDrawableBounds() const;
    void SetDrawableBounds(const juce::Rectangle<float>& bounds) { mBounds = bounds; }

    const std::string& GetText() const;
    void StoreText(std::string_view text) { mText = std::string(text); }

    // Transparent black / opaque black when no drawable of the chain sets them.
    juce::Colour GetFillColour() const;
    void SetFillColour(juce::Colour colour) { mFillColour = colour; }
    juce::Colour GetTextColour() const;
    void SetTextColour(juce::Colour colour) { mTextColour = colour; }

    // The bounds as a path (empty without bounds).
    juce::Path GetContentShape() const;
    void PaintFill(juce::Graphics& g) const;
    // One line, centred, in the default sans-serif at 14 x the context's scale.
    void PaintText(juce::Graphics& g) const;
    juce::Font GetTextFont() const;

private:
    std::string mDrawableName;
    TemporaryComponentDrawable* mParent = nullptr;
    OndrelContext* mContext = nullptr;
    std::optional<juce::Rectangle<float>> mBounds;
    std::optional<std::string> mText;
    std::optional<juce::Colour> mFillColour;
    std::optional<juce::Colour> mTextColour;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
