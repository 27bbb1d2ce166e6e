#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <array>
#include <cstdint>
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
    // Beyond this many pixels (about 16 MB) a cable is stroked at every paint rather than kept as a picture.
    static constexpr int64_t kMaxRestingPicturePixels = 4 * 1024 * 1024;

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
    // A cable at rest is drawn from a picture of its tube kept with its
    // covered rows; a moving one, or one drawn at another scale, strokes its
    // passes directly.
    void PaintContent(juce::Graphics& g) override;
    void visibilityChanged() override;

    int GetThickness() const { return mThickness; }
    const std::array<juce::Colour, 256>& GetShades() const { return mShades; }
    const std::vector<juce::Point<int>>& GetPoints() const { return mPoints; }
    const juce::Path& GetPolyline() const { return mPolyline; }
    // Whether the picture of the tube at rest is kept (a paint after the cable stopped moving makes it).
    bool HasRestingPicture() const { return mRestingPictureValid; }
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
    // Strokes the passes of the tube, outermost first.
    void DrawTube(juce::Graphics& g) const;
    // Draws the tube into the resting picture and lists its covered tiles' runs.
    void MakeRestingPicture();
    void ForgetRestingPicture();
    // Union of the segments' boxes, each enlarged by the thickness (parent coordinates).
    juce::Rectangle<int> SegmentArea() const;

    std::array<juce::Colour, 256> mShades{};
    int mThickness = 5;
    std::vector<juce::Point<int>> mPoints;
    bool mHasPolyline = false;
    juce::Path mPolyline;
    juce::Rectangle<int> mLastRepaintArea;
    // The tube at rest, drawn on transparent black, and the runs of its
    // tiles that hold any of it: a repaint blends only those, instead of
    // building the edge tables of every pass again.
    juce::Image mRestingPicture;
    std::vector<juce::Rectangle<int>> mRestingRuns;
    bool mRestingPictureValid = false;
    // SetPoints since the last paint: the cable is moving, a picture would be thrown away at once.
    bool mMovedSincePaint = false;
};

} // namespace Ondrel::JuceOndrelLib
