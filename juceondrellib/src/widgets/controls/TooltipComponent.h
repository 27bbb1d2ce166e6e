#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <juce_events/juce_events.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The bubble of the message manager: a filled, rounded speech bubble with an
// arrow pointing at the hovered component and one centred line of text, or,
// when the component names a tooltip template ("tooltip-container"), that
// template shown in its place with the parameter's name and value filled in.
// It sizes and places itself beside (or at a given point of) its target; its
// timer is the owner's show delay. With the marker file "tooltipmode.txt" in
// the data folder's "Ondrel" folder it appends the raw parameter texts.
// Message thread only.
class TooltipComponent : public OpenGLRenderedSmartComponent, public juce::Timer {
public:
    static constexpr int kUnsetPosition = 2147483647;
    // Gap between the target and the bubble.
    static constexpr int kGap = 5;

    explicit TooltipComponent(const std::string& name);
    ~TooltipComponent() override;

    // A template component (template mode) or null (text mode).
    void SelectTemplate(DeclarativeUI::SmartComponent* templateComponent);
    // Shows the main record of the list (the first flagged one, else the first).
    void SetContent(const std::vector<DeclarativeUI::ParamDisplayInfo>& infos);
    // Places the bubble from its placement members.
    void UpdatePosition();
    void StopDelayTimer() { stopTimer(); }
    void timerCallback() override { stopTimer(); }
    void PaintContent(juce::Graphics& g) override;

    // Placement, set by the owner before UpdatePosition.
    void SetTarget(DeclarativeUI::SmartComponent* target) { mTarget = target; }
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget.getComponent(); }
    void SetPopupPosition(const std::array<int32_t, 2>& position) { mPopupPosition = position; }
    void SetOffsets(float left, float right, float vertical);
    void SetOnLeft(bool onLeft) { mOnLeft = onLeft; }
    bool IsOnLeft() const { return mOnLeft; }
    // The owner has set new placement data: the next content decides the side afresh.
    void SetFreshPlacement() { mFreshPlacement = true; }
    // The colours of text mode.
    void SetColours(juce::Colour text, juce::Colour bubble);

    bool IsTooltipMode() const { return mTooltipMode; }
    bool IsTemplateMode() const { return mCurrentTemplate != nullptr; }
    DeclarativeUI::SmartComponent* GetCurrentTemplate() const { return mCurrentTemplate; }
    DeclarativeUI::SmartComponent* GetNameLabel() const { return mNameLabel; }
    DeclarativeUI::SmartComponent* GetValueLabel() const { return mValueLabel; }
    float GetArrowDepth() const { return mArrowDepth; }

private:
    struct CachedTemplate {
        DeclarativeUI::SmartComponent* component = nullptr;
        DeclarativeUI::SmartComponent* nameLabel = nullptr;
        DeclarativeUI::SmartComponent* valueLabel = nullptr;
    };

    static bool ReadTooltipMode();
    void ShowTemplateContent(const DeclarativeUI::ParamDisplayInfo& entry);
    void ShowTextContent(const DeclarativeUI::ParamDisplayInfo& entry);
    // The target's bounds in its parent's coordinates (after its transform).
    juce::Rectangle<int> TargetBoundsInParent() const;
    float ContextScale() const;
    void RepaintWithExtension();

    juce::Colour mDefaultTextColour{0xFFFFFFFF};
    juce::Colour mBubbleColour{0xFF000000};
    float mBubbleHeight = 0.0f;
    float mArrowHalfGap = 0.0f;
    float mArrowDepth = 0.0f;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTarget;
    std::array<int32_t, 2> mPopupPosition{kUnsetPosition, kUnsetPosition};
    bool mOnLeft = false;
    bool mFreshPlacement = true;
    float mLeftOffset = 0.0f;
    float mRightOffset = 0.0f;
    float mVerticalOffset = 0.0f;
    bool mTooltipMode = false;
    std::map<std::string, CachedTemplate> mTemplates;
    DeclarativeUI::SmartComponent* mCurrentTemplate = nullptr;
    DeclarativeUI::SmartComponent* mNameLabel = nullptr;
    DeclarativeUI::SmartComponent* mValueLabel = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
