#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

class BasicShared;
struct ContentShape;

// One soft shadow of a shape: drawn only when on, in its colour (a zero alpha
// draws nothing), blurred by its radius and moved by its offset, both in
// unscaled pixels; a drop shadow lies outside the shape, an inner one inside.
struct ShadowEffect {
    bool on = true;
    juce::Colour colour{0xff000000};
    float radius = 0.0f;
    juce::Point<int> offset;
    bool inner = false;

    // prefix + "shadow" (on; false when absent), "shadow-color", "shadow-radius"
    // and "shadow-offset" ("x,y", two arithmetic expressions, truncated), on
    // the node and then on the style node, with the build's constants.
    // Throws Ondrel::CException on a malformed offset.
    void ReadFromXml(const std::string& prefix, const rapidxml::xml_node<char>* node,
                     const rapidxml::xml_node<char>* style, const BasicShared& shared);

    // "x,y" with empty pieces dropped; anything but two pieces throws.
    static juce::Point<int> ParseOffset(std::string_view text, const BasicShared* shared);
    std::string OffsetText() const;

    // Draws the shadow on the shape at the given drawing scale: nothing when off,
    // transparent or when the scaled radius truncates to 0. Rectangles and
    // ellipses use the gradient approximations when allowed, else the outline's
    // blurred mask.
    void Paint(juce::Graphics& g, const ContentShape& shape, float scale, bool allowApproximation) const;

    bool operator==(const ShadowEffect& other) const
    {
        return on == other.on && colour == other.colour && radius == other.radius && offset == other.offset &&
               inner == other.inner;
    }

    // The four attributes prefix + Tag::kWord + "shadow", "shadow-color",
    // "shadow-radius" and "shadow-offset" of a widget class T over its member
    // of flavour Tag (bar views: "bar-drop-shadow", ...). A setter stores only
    // a changed value and repaints as the map's own setters do.
    template <class T, class Tag, class Map>
    static void AddAttributesToMapImpl(Map& map, Tag T::*member, const std::string& prefix);
};

// The two flavours widgets embed, by their attribute word.
struct DropShadowEffect : ShadowEffect {
    static constexpr const char* kWord = "drop-";
    DropShadowEffect() { inner = false; }
};
struct InnerShadowEffect : ShadowEffect {
    static constexpr const char* kWord = "inner-";
    InnerShadowEffect() { inner = true; }
};

template <class T, class Tag, class Map>
void ShadowEffect::AddAttributesToMapImpl(Map& map, Tag T::*member, const std::string& prefix)
{
    const std::string base = prefix + Tag::kWord + "shadow";
    // Stores a changed field and lets the owner repaint, like the map's member entries.
    auto store = [](T& owner, auto& field, const auto& value) {
        if (field == value)
            return;
        field = value;
        if constexpr (requires { owner.RepaintWholePaintingArea(); })
            owner.RepaintWholePaintingArea();
    };
    map.DefAccessors(
        base, [member](const T& owner) { return (owner.*member).on; },
        [member, store](T& owner, bool value) { store(owner, (owner.*member).on, value); }, true);
    map.DefAccessors(
        base + "-color", [member](const T& owner) { return (owner.*member).colour; },
        [member, store](T& owner, juce::Colour value) { store(owner, (owner.*member).colour, value); },
        juce::Colour(0xff000000));
    map.DefAccessors(
        base + "-radius", [member](const T& owner) { return (owner.*member).radius; },
        [member, store](T& owner, float value) { store(owner, (owner.*member).radius, value); }, 0.0f);
    map.DefAccessors(
        base + "-offset", [member](const T& owner) { return (owner.*member).OffsetText(); },
        [member, store](T& owner, const std::string& value) {
            store(owner, (owner.*member).offset, ParseOffset(value, nullptr));
        },
        std::string("0,0"));
}

} // namespace Ondrel::JuceOndrelLib
