#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The round or square handle every point editor is made of. It draws itself and animates its
// diameter under the mouse, but never moves itself and never touches a parameter: gestures go
// to its owner with the proposed centre (owner coordinates, clamped to the owner), and the
// owner places it with SetPosition. Its drawable's text is a label, hidden until an owner turns
// the drawable's text display on. Message thread only.
class DraggablePoint : public DeclarativeUI::SmartComponent, private juce::Timer {
public:
    // One look for all the points of an editor, read once from its XML.
    struct Look {
        int shape = 0; // 0 circle, 1 square
        bool fill = false;
        juce::Colour colour{0xFFFFFFFF};
        juce::Colour fillColour{0x00FFFFFF};   // 0x00FFFFFF: the point colour
        juce::Colour circleColour{0x00FFFFFF}; // 0x00FFFFFF: the point colour
        bool circled = false;
        std::string image;
        // Shown in place of `image` while displayImage is set; empty: `image`.
        std::string displayedImage;
        bool displayImage = false;
        bool displayOnHover = false;
        bool displayShadow = false;
        juce::Colour shadowColour{0xFF000000};
        float shadowSize = 0.0f;
        float shadowX = 0.0f;
        float shadowY = 0.0f;
        float borderThickness = 2.0f;
        juce::Colour dotColour{0x00000000};
        float dotSize = 0.0f;
        bool flatDesign = false;
    };

    // The editor that holds the points; it is a SmartComponent too (its size bounds the drags).
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void OnPointDragged(DraggablePoint* point, int index, juce::Point<int> centre,
                                    const juce::MouseEvent& e) = 0;
        virtual void OnPointReleased(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointPressed(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) {}
        virtual void OnPointDoubleClicked(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void OnPointEntered(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void OnPointExited(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void OnPointWheelMoved(DraggablePoint*, int, const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
        // The share of the owner's width its content needs (zoomed editors only).
        virtual float GetAutoZoomRatio() { return 0.0f; }

        Look pointLook;
    };

    // The nominal diameter at the nominal size, and the hovered one (single-precision constants).
    static constexpr float kRestDiameter = 10.400001f;
    static constexpr float kHoverDiameter = 15.6f;
    static constexpr int kHoverStepMs = 20;

    DraggablePoint(const std::string& name, Owner* owner, int index, juce::Point<int> centre, int size);
    ~DraggablePoint() override;

    // Fills owner.pointLook from the editor's node (and its "predefined-style").
    static void ReadAttributes(Owner& owner, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void ApplyLook(const Look& look);
    void SetPosition(juce::Point<int> centre);
    int GetIndex() const { return mIndex; }
    // Owners renumber their points when one is inserted or removed.
    void SetIndex(int index) { mIndex = index; }
    juce::Point<float> GetNormalisedPosition() const { return mNormalisedPosition; }
    void SetNormalisedPosition(juce::Point<float> position) { mNormalisedPosition = position; }
    void SetFill(bool fill);
    void SetFillColour(juce::Colour colour);
    void SetCircled(bool circled);
    // The point image shown instead of the drawn point (a loop's sustain point).
    void SetDisplayImage(bool display);
    void SetColour(juce::Colour colour);
    void SetBorderThickness(float thickness);

    float GetDiameter() const { return mDiameter; }
    int GetSize() const { return mSize; }
    // Moves where the running drag started from: content scrolled under a held point keeps it under the mouse.
    void ShiftDragStart(int dx) { mDragStartCentre.x += dx; }
    // Drags count from where the point is now: a point that follows another one's drag.
    void StartDragHere() { mDragStartCentre = Centre(); }
    bool IsGrowing() const { return mGrowing; }
    bool IsShrinking() const { return mShrinking; }
    bool IsAnimating() const { return isTimerRunning(); }
    const Look& GetLook() const { return mLook; }
    // One animation step, as the timer runs it every 20 ms.
    void StepAnimation() { timerCallback(); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest(int x, int y) override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;

private:
    // The "bg-image" of the look: the displayed image while displayImage is set and one is given.
    void ApplyImage();
    void timerCallback() override;
    juce::Point<int> Centre() const;
    juce::Point<int> ClampToOwner(juce::Point<int> p) const;
    juce::Component* OwnerComponent() const;
    void StartAnimation();
    void PaintCircle(juce::Graphics& g, const juce::Image& image, float x0, float border, juce::Colour fill);

    Owner* mOwner;
    int mIndex;
    juce::Point<int> mDragStartCentre;
    juce::Point<float> mNormalisedPosition{1.0f, 1.0f};
    int mSize;
    float mDiameter;
    Look mLook;
    bool mGrowing = false;
    bool mShrinking = false;
};

} // namespace Ondrel::JuceOndrelLib
