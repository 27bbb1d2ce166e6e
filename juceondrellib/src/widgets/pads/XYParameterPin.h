#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/SteadyClock.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class XYParameterPinTimer;

// "xyparameterpin": a marker placed inside its parent from two parameters
// (X to the right, Y upwards, in XML order) that moves them when dragged.
// With "time-ms" a parameter change glides the pin linearly to its new
// place; a double click (optionally one on the parent) resets both values.
// Message thread.
class XYParameterPin : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::ISmartComponentListener {
public:
    XYParameterPin(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids);
    ~XYParameterPin() override;

    // Refuses a node with fewer than two parameters.
    static std::unique_ptr<XYParameterPin> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void parentSizeChanged() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    bool GetBoolAttributeFlag() const override { return false; }
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // "X:0.250, Y:0.750" for the first parameter.
    void GetParamDisplayInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos) override;

    // Places the pin from the parameters; with glide (and "time-ms") it glides there once placed.
    void UpdatePosition(bool glide);
    // One glide step; true once the pin has reached its target.
    bool StepGlide();
    // Without a parent the pin's own top-left; else its right edge at the
    // parent's top, in top-level coordinates over the scale.
    juce::Point<int> GetPinPopupPosition() const;

    bool IsGliding() const;
    int GetGlideMs() const { return mGlideMs; }
    bool ResetsFromParent() const { return mResetFromParent; }
    juce::Point<int> GetGlideTarget() const { return mGlideTarget; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    SteadyClock& Clock() { return mClock; }

private:
    DeclarativeUI::SmartComponent* Parent();
    void SetAxis(int index, float value);

    std::unique_ptr<XYParameterPinTimer> mTimer;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    bool mListening = false;
    float mX = 0.0f;
    float mY = 0.0f;
    int mGlideMs = 0;
    juce::Point<int> mGlideStart;
    juce::Point<int> mGlideTarget;
    bool mPlaced = false;
    SteadyClock mClock;
    SteadyClock::TimePoint mGlideStartTime;
    juce::Point<int> mDragStart;
    bool mResetFromParent = false;
};

} // namespace Ondrel::JuceOndrelLib
