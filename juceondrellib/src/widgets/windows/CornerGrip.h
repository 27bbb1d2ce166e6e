#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/windows/CornerResizeLimits.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// A grip that stays in its parent's bottom-right corner: once loaded it listens
// to its SmartComponent parent and moves back into the corner whenever the
// parent is resized. The corner widgets derive their drags from it. Message
// thread only.
class CornerGrip : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    explicit CornerGrip(const std::string& name);
    ~CornerGrip() override;
    CornerGrip(const CornerGrip&) = delete;
    CornerGrip& operator=(const CornerGrip&) = delete;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

    const CornerResizeLimits& GetLimits() const { return mLimits; }

protected:
    DeclarativeUI::SmartComponent* SmartParent() const;

    CornerResizeLimits mLimits;

private:
    DeclarativeUI::SmartComponent* mListenedParent = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
