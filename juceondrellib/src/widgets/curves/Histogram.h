#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "histogram": one bar per parameter, left to right, painted with the mouse (draw, line, erase,
// scale, or chosen by the modifier keys), some bars lockable by a pattern of harmonic numbers
// (bar i is harmonic i + 1), filled by slots with the spectra of the classic waveforms, and an
// eased animation that replays the bars rising from the zero line. A signed histogram grows up
// and down from the middle. Message thread only.
class Histogram : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer {
public:
    enum Tool { kDraw = 0, kLine = 1, kErase = 2, kScale = 3, kByModifiers = 4 };
    static constexpr int kAnimationPeriodMs = 50;
    static constexpr int kDefaultBarCount = 16;

    // Throws CException when barCount is not the number of parameters.
    Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const std::vector<DeclarativeUI::ParamId>& paramIds, int barCount, bool isSigned, float shift,
              bool feedbackMode);
    ~Histogram() override;

    static std::unique_ptr<Histogram> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;

    // The slots' actions.
    void SwitchTool(int tool) { mTool = tool; }
    void SetRestriction(int type);
    // Every bar to 0, also in a signed histogram.
    void Reset();
    void Animate();
    // Every bar i to levelOfBar(i), locks and shift ignored, written with notification.
    void FillBars(const std::function<float(int)>& levelOfBar);

    // The bar under x and the level at y, both clamped to the widget.
    int BarIndexAt(int x) const;
    float LevelAt(int y) const;

    const std::vector<float>& GetValues() const { return mValues; }
    bool IsRestricted(int bar) const { return mRestricted[static_cast<std::size_t>(bar)]; }
    int GetBarCount() const { return mBarCount; }
    bool IsSigned() const { return mIsSigned; }
    float GetShift() const { return mShift; }
    bool IsFeedbackMode() const { return mFeedbackMode; }
    float GetZeroLevel() const { return mZeroLevel; }
    int GetTool() const { return mTool; }
    void SetTooltipLabel(std::string label) { mTooltipLabel = std::move(label); }

private:
    DeclarativeUI::IParameterController* ControllerOf(int bar) const;
    // The item count of a list parameter; 0 for a continuous one (or none).
    int ListSize(int bar) const;
    // The bar level that shows a parameter value (the display rule, with the shift).
    float LevelOfParameter(int bar, float value) const;
    // The parameter value that a bar level writes.
    float ParameterOfLevel(int bar, float level) const;
    void ApplyMouse(int x, int y, juce::ModifierKeys mods);
    int EffectiveTool(juce::ModifierKeys mods) const;
    void SetBarValue(int bar, float level);
    void ScaleBars(int y);
    void UpdateTooltip(int x);
    void PaintBar(juce::Graphics& g, int bar, float barWidth, int columnWidth, juce::Colour colour) const;

    std::vector<float> mValues;
    std::vector<float> mScaleReference;
    std::vector<bool> mRestricted;
    std::vector<float> mTargets;
    int mBarCount;
    bool mIsSigned;
    float mShift;
    bool mFeedbackMode;
    float mZeroLevel;
    bool mPressed = false;
    bool mDragging = false;
    int mStartIndex = -1;
    int mCurrentIndex = 0;
    float mStartValue = 0.0f;
    float mCurrentValue = 0.0f;
    int mLastY = 0;
    int mTool = kDraw;
    int mRestriction = 0;
    int mAnimationStep = 0;
    std::string mTooltipLabel;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationTriggered;
};

} // namespace Ondrel::JuceOndrelLib
