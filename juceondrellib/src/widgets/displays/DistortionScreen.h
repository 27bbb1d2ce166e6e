#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "distortion-screen": the transfer curve out = tanh(D x) of a soft clipper
// over four background quadrants, its steepness D following one parameter
// through an 11-entry table. Display only. Message thread.
class DistortionScreen : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    static constexpr std::array<float, 11> kDriveTable{1.0f, 1.2f, 1.5f, 1.8f, 2.1f, 2.6f,
                                                       3.0f, 3.7f, 4.5f, 5.45f, 6.0f};
    static constexpr float kMarginAtScaleOne = 3.0f;

    DistortionScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     DeclarativeUI::ParamId id);

    // A node without a parameter fails in the first model read.
    static std::unique_ptr<DistortionScreen> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);

    // The curve's steepness for a parameter value: 1 below 0, 6 from 1 on, the table in between.
    static float DriveOf(float value);
    // The curve in component pixels (empty for a width of 0).
    juce::Path MakeCurve() const;

    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    float GetMargin() const { return mMargin; }
    float GetDrive() const { return mDrive; }

private:
    float mMargin = kMarginAtScaleOne;
    float mDrive = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
