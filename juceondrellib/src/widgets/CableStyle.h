#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <array>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

struct CableParticle;

// Draws one patch cable as a shaded tube along the rope's particles: a
// half-transparent dark outline, then ever narrower and lighter strokes down
// to the light core. Takes no mouse clicks, so what lies under a cable stays
// usable. The cable manager colours, sizes and feeds it through its rope.
class CableStyle : public DeclarativeUI::SmartComponent {
public:
    static constexpr unsigned kPointCount = 40;
    // A moved box edge beyond this sets the bounds again; the bounds keep this margin.
    static constexpr int kBoundsTolerance = 5;
    static constexpr int kBoundsMargin = 10;

    explicit CableStyle(const std::string& name);
    ~CableStyle() override;

    // Rebuilds the shade table: the base colour's brightness halved at the
    // dark edge (entry 0), doubled and desaturated at the light core (255).
    void SetColour(juce::Colour base);
    // The cable's thickness; the component's width is left alone.
    void SetWidth(int thickness) override;
    // Takes the particles' positions (rounded, parent coordinates), moves the
    // bounds around them when an edge moved by more than the tolerance,
    // rebuilds the polyline and repaints the old and new segments' area.
    void SetPoints(const std::vector<CableParticle>& particles);
    void PaintContent(juce::Graphics& g) override;

    int GetThickness() const { return mThickness; }
    const std::array<juce::Colour, 256>& GetShades() const { return mShades; }
    const std::vector<juce::Point<int>>& GetPoints() const { return mPoints; }
    const juce::Path& GetPolyline() const { return mPolyline; }
    // The area (component coordinates) the last SetPoints repainted; empty when it repainted nothing.
    juce::Rectangle<int> GetLastRepaintArea() const { return mLastRepaintArea; }

    // One stroke of the tube: its width and its entry in the shade table.
    struct Pass {
        float width;
        int shade;
        bool halfAlpha;
    };
    // The strokes for a thickness, outermost first.
    static std::vector<Pass> PassesFor(int thickness);

private:
    // Union of the segments' boxes, each enlarged by the thickness (parent coordinates).
    juce::Rectangle<int> SegmentArea() const;

    std::array<juce::Colour, 256> mShades{};
    int mThickness = 5;
    std::vector<juce::Point<int>> mPoints;
    bool mHasPolyline = false;
    juce::Path mPolyline;
    juce::Rectangle<int> mLastRepaintArea;
};

} // namespace Ondrel::JuceOndrelLib
