#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "modulation-curve": a response curve from (0, y0) to (1, y3) bent towards (x1, y1), all in 0..1,
// kept in four float parameters in that order (y0, x1, y1, y3). The start and end handles move
// vertically, the control handle freely. Message thread only.
class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled {
public:
    enum Handle { kNone = -1, kStart = 1, kControl = 2, kEnd = 3 };
    // Farther than this squared distance (model units) from every handle, a press grabs nothing.
    static constexpr float kReach = 0.02f;

    struct Colours {
        juce::Colour line{0x00000000};       // "line-color"
        juce::Colour arrow{0x00000000};      // "arrow-color"
        juce::Colour background{0x00000000}; // "background-color"
    };

    ModulationCurve(const std::string& name, const std::vector<DeclarativeUI::ParamId>& ids, const Colours& colours,
                    DeclarativeUI::IParameterControllerGenerator* generator);
    ~ModulationCurve() override;

    static std::unique_ptr<ModulationCurve> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    int GetGrabbed() const { return mGrabbed; }
    float GetY0() const { return mY0; }
    float GetX1() const { return mX1; }
    float GetY1() const { return mY1; }
    float GetY3() const { return mY3; }
    // Model position of a pixel, and pixel of a model point.
    juce::Point<float> ToModel(juce::Point<float> pixel) const;
    juce::Point<float> ToPixel(float x, float y) const;

private:
    // The parameter of the value at list index (y0 0, x1 1, y1 2, y3 3); kNoParamId when unbound.
    DeclarativeUI::ParamId Id(int index) const;
    float Read(int index);
    void Write(int index, float value);
    // The handle's parameters, x first: begin or end their gestures.
    void Gesture(bool begin);
    void ReadValues();

    std::vector<DeclarativeUI::ParamId> mIds;
    juce::Point<float> mDown;
    juce::Point<float> mGrabbedAtPress;
    float mY0 = 0.0f;
    float mX1 = 0.0f;
    float mY1 = 0.0f;
    float mY3 = 0.0f;
    int mGrabbed = kNone;
    Colours mColours;
};

} // namespace Ondrel::JuceOndrelLib
