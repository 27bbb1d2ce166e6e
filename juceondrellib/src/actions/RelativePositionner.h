#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/Slots.h"
#include "XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "relative-positionner": keeps a target glued to a side of a reference
// (above, below, left, right, at an offset of its own size), optionally
// taking the reference's width or height and visibility. The first rule
// whose condition component shows is applied, whenever a watched component
// moves, resizes or shows or hides, once the GUI is loaded and on
// "reposition". The target and reference share a parent. Message thread only.
class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots {
public:
    enum Direction : int { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

    struct SRelativePositionnerInfo {
        DeclarativeUI::SmartComponent* reference = nullptr;
        int direction = kTop;
        // Fraction of the target's own height (top, bottom) or width (left, right).
        float offset = 0.0f;
        bool adaptSize = false;
        bool adaptVisibility = true;
        // The rule holds only while this component is visible.
        DeclarativeUI::SmartComponent* ifComp = nullptr;
    };

    // Owned by the caller; throws Ondrel::CException for what the node gets wrong.
    static RelativePositionner* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);
    static SRelativePositionnerInfo GetInfo(const rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    RelativePositionner(const std::string& name, DeclarativeUI::SmartComponent* target,
                        const std::vector<SRelativePositionnerInfo>& infos);
    ~RelativePositionner() override;
    RelativePositionner(const RelativePositionner&) = delete;
    RelativePositionner& operator=(const RelativePositionner&) = delete;

    // Tries the rules in order up to the first that applies.
    void ApplyRules();
    // Applies one rule; false when it does not hold (or has no reference).
    bool Reposition(const SRelativePositionnerInfo& info);

    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { ApplyRules(); }
    void onSmartComponentSpareEvent(DeclarativeUI::SmartComponent*) override { ApplyRules(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { ApplyRules(); }
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override { ApplyRules(); }
    void onAllGUILoaded() override { ApplyRules(); }
    // Any watched component that goes leaves the action inert.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<SRelativePositionnerInfo>& GetInfos() const { return mInfos; }
    bool IsDisabled() const { return mDisabled; }

private:
    DeclarativeUI::SmartComponent* mTarget;
    std::vector<SRelativePositionnerInfo> mInfos;
    bool mDisabled = false;
};

} // namespace Ondrel::JuceOndrelLib
