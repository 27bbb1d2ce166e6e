#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "cursor": selects a step of a discrete parameter by dragging a line along
// one axis between margins (horizontal: value grows to the right; vertical:
// upwards). Draws the line and an overlay from the line to the end margin,
// moves the optional child "<name>_CursorSelector" with the line and takes
// the mouse only on the line and the selector. A continuous parameter is not
// changed by drags; the line always follows the model.
class Cursor : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public DeclarativeUI::ISmartComponentListener {
public:
    Cursor(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           DeclarativeUI::ParamId id);
    ~Cursor() override;

    static std::unique_ptr<Cursor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);
    // Errors: margins across the drag direction.
    void SetAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* c, const juce::MouseEvent& e) override;

    // Selects the step nearest to the event's position (Cursor coordinates).
    void DragTo(const juce::MouseEvent& e);
    // Where a release puts the pointer: on the line's centre along the drag axis, at the pointer across it.
    juce::Point<int> ReleaseScreenPoint(const juce::MouseEvent& e) const;

    float GetValue() const { return mValue; }
    const juce::Rectangle<float>& GetCursorBounds() const { return mCursorBounds; }
    const juce::Rectangle<float>& GetOverlayBounds() const { return mOverlayBounds; }
    DeclarativeUI::SmartComponent* GetSelector() const { return mSelector; }

private:
    bool IsHorizontal() const { return mDirection == 1; }
    // Track start and end along the drag axis, and the position of a value.
    float TrackStart() const;
    float TrackEnd() const;
    float PositionOf(float value) const;
    // p, or with clamping kept half an extent inside the track.
    float Clamped(float p, float halfExtent) const;
    void LayoutStep();
    void UpdateCursorPosition();
    void ShowResizeCursor(juce::Component& c) const;
    void CloseSelectorUnlessOver(const juce::MouseEvent& e);
    void ReleasePointer(const juce::MouseEvent& e);

    float mValue = 0.0f;
    int mDirection = 0;
    juce::Rectangle<float> mCursorBounds;
    float mThickness = 5.0f;
    juce::Colour mCursorColour{0xff000000u};
    float mCornerSize = 0.0f;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    float mMarginTop = 0.0f;
    float mMarginBottom = 0.0f;
    float mMarginLeft = 0.0f;
    float mMarginRight = 0.0f;
    bool mSelectorHoverOnly = false;
    bool mSelectorClampToEdges = false;
    juce::Colour mOverlayColour{0x00ffffffu};
    juce::Rectangle<float> mOverlayBounds;
};

} // namespace Ondrel::JuceOndrelLib
