#pragma once

#include "PanelSwitchAction.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// "env_tabbed_group": the main parameter's item 0, 1 or 2 shows one of three
// envelope panels; synced (the default), a second parameter splits the
// third choice into two panels, shown by whether it is at least 0.5.
class EnvelopeTabbedGroup : public PanelSwitchAction {
public:
    // "synced-param" (node, else style; default true), the parameter list (2
    // ids synced, else 1) and up to four "envelope" children naming panels by
    // "component"; errors throw Ondrel::CException.
    static std::unique_ptr<EnvelopeTabbedGroup> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       SShared& shared);
    EnvelopeTabbedGroup(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                        const std::string& actionName, bool synced);

    void UpdateViewFromModel(ParamId id) override;
    void onAllGUILoaded() override;

    const std::vector<SmartComponent*>& GetPanels() const { return mPanels; }
    int GetShownPanel() const { return mShownPanel; }

private:
    // Shows panel i only when show says so (a panel missing from the list is skipped).
    void Show(std::size_t i, bool show);

    std::vector<SmartComponent*> mPanels;
    int mShownPanel = 0;
    bool mSecondOn = false;
    bool mSynced;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
