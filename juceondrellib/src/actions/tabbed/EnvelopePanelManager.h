#pragma once

#include "PanelSwitchAction.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// "envelopepanelmanager": a selector parameter picks which of "nb-env"
// envelopes is active; the active envelope's type parameter (item 0, 1 or
// 2) shows one of three panels.
class EnvelopePanelManager : public PanelSwitchAction {
public:
    // "nb-env", the parameter list (the selector, then one per envelope) and
    // up to three "panel" children naming panels by "name"; errors throw
    // Ondrel::CException.
    static std::unique_ptr<EnvelopePanelManager> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                        SShared& shared);
    EnvelopePanelManager(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                         const std::string& actionName, int envelopeCount);

    void UpdateViewFromModel(ParamId id) override;
    void onAllGUILoaded() override { UpdateViewFromModel(mParamIds[0]); }

    int GetShownPanel() const { return mShownPanel; }
    int GetCurrentEnvelope() const { return mCurrentEnv; }

private:
    int mEnvelopeCount;
    int mShownPanel = 0;
    std::vector<SmartComponent*> mPanels;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
