#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <set>

// A component handler that counts what the plug-in tells the host: gestures,
// edits and restart requests (the host's own handler is set aside meanwhile).
class ComponentHandlerRecorder : public Steinberg::Vst::IComponentHandler {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    int gestures = 0;
    int edits = 0;
    int valueRestarts = 0;
    int titleRestarts = 0; // titles or units only
    int otherRestarts = 0;
    std::set<Steinberg::Vst::ParamID> editedIds;   // performEdit
    std::set<Steinberg::Vst::ParamID> gesturedIds; // beginEdit
};
