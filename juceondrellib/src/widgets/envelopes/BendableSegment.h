#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The handle an envelope or function editor puts on the curve between two of its points: a
// vertical drag bends the segment by an exponential law, a double click straightens it. The
// handle keeps the bend; its owner writes it into the model and redraws. While dragged, the
// pointer is hidden and unbounded; on release it comes back on the handle. Message thread only.
class BendableSegment : public DeclarativeUI::SmartComponent {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        // Vertical pixel position (owner coordinates) of a point.
        virtual int GetPointY(int pointIndex) = 0;
        virtual bool SkipBendNotification() { return false; }
        virtual void NotifyBendChanged(int index) = 0;
        // Reads the segment's bend into the model.
        virtual void ApplyBend(int index) = 0;
        // Refreshes the segment from the model (bend and placement).
        virtual void UpdateSegment(int index) = 0;
        virtual void OnBendEditEnded(int index, bool ended) = 0;
        virtual float GetMaxBend() = 0;
        virtual void OnSegmentDragged(BendableSegment* segment, int index, juce::Point<int> mouse,
                                      const juce::MouseEvent& e) = 0;
        virtual void OnSegmentReleased(BendableSegment* segment, int index, juce::Point<int> mouse,
                                       const juce::MouseEvent& e) = 0;
        virtual void OnSegmentPressed(BendableSegment* segment, int index, juce::Point<int> mouse,
                                      const juce::MouseEvent& e) = 0;
    };

    static constexpr int kWidth = 26;
    static constexpr int kHeight = 38;

    BendableSegment(const std::string& name, Owner* owner, int index);

    // fine: ctrl or the right button (ten times slower); dragY: pixels since the press.
    void ApplyVerticalDrag(bool fine, float dragY);

    float GetBend() const { return mBend; }
    void SetBend(float bend) { mBend = bend; }
    int GetIndex() const { return mIndex; }
    // A function editor renumbers its segments when points come and go.
    void SetIndex(int index) { mIndex = index; }
    // Selected segments show their arrows in full and brighter (a function editor's selection).
    void SetSelected(bool selected);
    bool IsSelected() const { return mSelected; }
    // Where the running vertical drag counts from (pixels since the press): a segment that follows
    // another one's drag starts from the same press.
    void StartDragAt(float dragY) { mLastDragY = dragY; }

    juce::Colour mColour{0x00000000};
    bool mArrowsOnHoverOnly = false;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

private:
    Owner* mOwner;
    int mIndex;
    float mBend = 0.0f;
    float mLastDragY = 0.0f;
    bool mSelected = false;
};

} // namespace Ondrel::JuceOndrelLib
