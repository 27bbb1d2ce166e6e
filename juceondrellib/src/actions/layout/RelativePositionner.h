#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

// "relative-positionner": keeps a component (the target) glued to a side of
// another (the reference): above, below, left or right of it, shifted by a
// share of its own size, optionally with the reference's width or height and
// its visibility. Of several rules the first whose "if_comp" is visible
// applies. It runs when a watched component is resized, moved, shown or
// hidden, once the GUI is loaded, and on "reposition"; a watched component
// that goes makes it inert. Message thread only.
class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots {
public:
    enum Direction : int { kTop = 0, kBottom, kLeft, kRight };
    struct SRelativePositionnerInfo {
        DeclarativeUI::SmartComponent* reference = nullptr;
        int direction = kTop;
        float offset = 0.0f;
        bool adaptSize = false;
        bool adaptVisibility = true;
        DeclarativeUI::SmartComponent* ifComp = nullptr;
    };

    // Throws Ondrel::CException for a missing or unknown component, an unknown direction, or rule settings
    // without a reference.
    static RelativePositionner* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);
    static SRelativePositionnerInfo GetInfo(const rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    RelativePositionner(const std::string& name, DeclarativeUI::SmartComponent* target,
                        const std::vector<SRelativePositionnerInfo>& infos);
    ~RelativePositionner() override;

    // The first rule that applies; a rule without a reference applies nowhere and touches nothing.
    void RunRules();
    bool Reposition(const SRelativePositionnerInfo& info);

    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { RunRules(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { RunRules(); }
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override { RunRules(); }
    void onAllGUILoaded() override { RunRules(); }
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool IsDisabled() const { return mDisabled; }
    const std::vector<SRelativePositionnerInfo>& GetInfos() const { return mInfos; }

private:
    // Every rule's reference and condition once.
    std::vector<DeclarativeUI::SmartComponent*> Watched() const;

    DeclarativeUI::SmartComponent* mTarget;
    std::vector<SRelativePositionnerInfo> mInfos;
    bool mDisabled = false;
};

} // namespace Ondrel::JuceOndrelLib
