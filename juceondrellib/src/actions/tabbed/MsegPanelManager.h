#pragma once

#include "PanelSwitchAction.h"

#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// "msegpanelmanager": a selector parameter picks which of "nb-envs"
// multi-segment envelopes is active; the active envelope's parameter above
// 0 shows the second panel (and second preset component), else the first.
class MsegPanelManager : public PanelSwitchAction {
public:
    // "nb-envs" (node, else style), the parameter list (the selector, then
    // one per envelope), up to two "panel" and two "presets" children naming
    // components by "name"; errors throw Ondrel::CException.
    static std::unique_ptr<MsegPanelManager> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    SShared& shared);
    MsegPanelManager(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                     const std::string& actionName, int envelopeCount);

    void UpdateViewFromModel(ParamId id) override;
    void onAllGUILoaded() override { UpdateViewFromModel(mParamIds[0]); }

    bool IsShownOn() const { return mShownOn; }
    int GetCurrentEnvelope() const { return mCurrentEnv; }

private:
    bool mShownOn = false;
    int mEnvelopeCount;
    std::vector<SmartComponent*> mPanels;
    std::vector<SmartComponent*> mPresets;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
