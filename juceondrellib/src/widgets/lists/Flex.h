#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/Easing.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;
class ViewComp;

// "flex-horizontal" and "flex-vertical": places its smart children with
// JUCE's flexbox from their own flex settings ("flex", "flex-order", minimums,
// maximums, margins, "align-self"), and can size itself to its content along
// one axis ("adapt-to-children-length"), animating that change with an easing
// curve. The dynamic list and other containers derive from it. Message
// thread only; the animation runs on a juce::Timer.
class Flex : public SmartComponent, public ISmartComponentListener, public juce::Timer {
public:
    // The steady clock of the animation in milliseconds (tests replace it; empty restores it).
    using Clock = std::function<int64_t()>;
    static Clock SetClock(Clock clock);

    explicit Flex(const std::string& name);
    ~Flex() override;

    // The creator of both tags (errors throw Ondrel::CException).
    static std::unique_ptr<Flex> Create(rapidxml::xml_node<char>* node, const std::string& name, SShared& shared,
                                        bool horizontal);
    void ReadFlexAttributes(const rapidxml::xml_node<char>* node, SShared& shared,
                            const rapidxml::xml_node<char>* style, bool horizontal);
    // Places the children; with adapt-to-children-length also fits (or animates) the adapted length.
    void PerformLayout();

    bool IsFlexContainer() const override { return true; }
    void setVisible(bool shouldBeVisible) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(SShared& shared) override;
    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;
    void RefreshScaledContent() override;
    void NotifyShowingChanged(bool showing) override;
    void childrenChanged() override;
    const AttributesMap& GetAttributesMap() const override;

    void onSmartComponentResized(SmartComponent* child) override;
    void onSmartComponentDeleted(SmartComponent* child) override;
    void onSmartComponentShowingChanged(SmartComponent* child, bool showing) override;
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // One animation step.
    void timerCallback() override;

    // Registers as listener of every owned child and leaves those no longer owned.
    void WatchChildren();

    const juce::FlexBox& GetFlexBox() const { return mFlexBox; }
    bool IsAnimating() const { return mAnimating; }
    bool AdaptsHeight() const { return mAdaptHeight; }
    bool IsReady() const { return mReady; }

    bool mIgnoreVisibleState = false;
    bool mIgnoreOwnVisibleState = false;
    bool mForceScaleResize = true;
    bool mAdaptToChildrenLength = false;
    int mProvisionalLength = 100000;
    bool mAnimateResize = false;
    int mAnimationDuration = 500;
    int mFramesPerSecond = 1000;
    Easing::EasingType mEasingType = Easing::OutQuad;
    bool mFullWidth = false;
    bool mFullHeight = false;

protected:
    // The layout-axis flags of the direction and wrap.
    void UpdateAxisFlags();
    void SetDirection(juce::FlexBox::Direction direction);
    void StopAnimation();

    juce::FlexBox mFlexBox;
    bool mReady = false;

private:
    static AttributesMap BuildAttributesMap(const AttributesMap& base, bool horizontal);
    juce::FlexItem MakeItem(const SmartChildEntry& entry, float W, float H) const;
    int NeededLength() const;
    void ResizeAdapted(int length);
    void StartAnimation(int target);

    bool mInLayout = false;
    ViewComp* mRootView = nullptr;
    bool mLastItemIsFarEnd = true;
    bool mAdaptHeight = false;
    bool mAnimating = false;
    double mProgress = 0.0;
    double mRate = 0.0;
    int mStartLength = 0;
    int mTargetLength = 0;
    int mDelta = 0;
    bool mIncreasing = false;
    int64_t mLastStepMs = 0;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
