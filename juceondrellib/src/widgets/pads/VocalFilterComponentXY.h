#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "vocalfilter": a round XY control. A marker dragged inside the circle of
// radius sqrt(W H) / 2 drives X (across) and Y (upwards); a circle through
// the marker, centred on the control, shows its distance from the centre.
// Message thread.
class VocalFilterComponentXY : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr float kMarkerSize = 24.0f;
    static constexpr float kOffCentre = 0.6f;

    VocalFilterComponentXY(const std::string& name, const std::vector<DeclarativeUI::ParamId>& ids,
                           DeclarativeUI::IParameterControllerGenerator* generator);

    // Refuses a node with fewer than two parameters.
    static std::unique_ptr<VocalFilterComponentXY> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                          DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void UpdateAfterChildrenLoading() override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void ResetAllToDefault(bool notify) override;

    // Moves a control still exactly at its centre off it, unless a preset is being applied.
    void InitCurrentXY();

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    // The radius of the circle through the marker's centre, in pixels.
    float CircleRadius() const;

private:
    float Scale() const;
    DeclarativeUI::IParameterController& Axis(int index) { return GetParameterControllerAt(index); }

    std::vector<DeclarativeUI::ParamId> mParamIds;
    float mX = 0.5f;
    float mY = 0.5f;
    bool mPressed = false;
    int mReferenceHeight = 0;
};

} // namespace Ondrel::JuceOndrelLib
