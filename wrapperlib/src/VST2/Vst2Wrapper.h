#pragma once

#include "VST2/Vst2Seam.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {
class NKSHostNotifier;
}

namespace Ondrel::WrapperLib::Vst2 {

class Vst2EditorWrapper;

// The plug-in inside a VST2 host: the instrument class of the factory behind
// an effect record. Its initialisation links the controller's NKS notifier to
// the host and decides whether the effect has an editor; its parameter labels
// shorten units for NKS hosts. The host's dispatcher is not part of the seam:
// the host (or a test) calls these operations directly. Host thread.
class Vst2Wrapper {
public:
    // The VST2 limit of a parameter label (without its terminating zero).
    static constexpr size_t kLabelLength = 8;

    // The wrapper of the factory's class, its component started; null when the
    // class cannot be made or does not start.
    static std::unique_ptr<Vst2Wrapper> Create(Steinberg::IPluginFactory* factory, const Steinberg::TUID classId,
                                               int32_t uniqueId, HostCallback host);
    // The wrapper whose record this is.
    static Vst2Wrapper* FromEffect(EffectRecord* effect);

    // A started edit controller (null: none), the class's subcategories ("Instrument|Synth").
    Vst2Wrapper(Steinberg::Vst::IEditController* controller, std::string subCategories, int32_t uniqueId,
                HostCallback host);
    virtual ~Vst2Wrapper();
    Vst2Wrapper(const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator=(const Vst2Wrapper&) = delete;

    // The wrapper's initialisation; the base initialisation's result.
    bool Init();
    // label holds at least kLabelLength + 1 bytes.
    void GetParameterLabel(int32_t index, char* label);
    // The plug-in's answer to a host capability query: 1 for "NKSCallbacks" while linked.
    intptr_t CanDo(const char* capability) const;

    EffectRecord& GetEffect() { return mEffect; }
    bool IsSynth() const { return (mEffect.flags & EffectRecord::kFlagIsSynth) != 0; }
    bool HasEditor() const { return (mEffect.flags & EffectRecord::kFlagHasEditor) != 0; }
    const Vst2EditorWrapper* GetEditor() const { return mEditor.get(); }
    int32_t GetProgramCount() const { return mProgramCount; }
    const std::string& GetHostName() const { return mHostName; }
    NKSHostNotifier* GetNksLink() const { return mNksLink; }
    // VST2 parameter index -> VST 3 parameter index.
    const std::vector<int32_t>& GetParameterMap() const { return mParamMap; }

protected:
    // What every VST2 wrapper does first: the parameter map (program-change
    // parameters left out) and the program count (the first program-change
    // parameter's steps + 1). False without an edit controller.
    virtual bool BaseInit();

private:
    bool CanHostDo(const char* capability) const;
    bool GetHostProductString(std::string& out) const;
    static bool EffectHasEditor(void* effect);

    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    // Kept started by Create (the controller's component side).
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    std::string mSubCategories;
    HostCallback mHost = nullptr;
    EffectRecord mEffect;
    int32_t mProgramCount = 0;
    std::vector<int32_t> mParamMap;
    std::unique_ptr<Vst2EditorWrapper> mEditor;
    std::string mHostName;
    NKSHostNotifier* mNksLink = nullptr;
    // The host context the component is started with (answers the host's name).
    class HostContext;
    std::unique_ptr<HostContext> mHostContext;

    friend class HostContext;
};

// What a VST2 host opens as the effect's editor: the edit controller's views
// are made when the host opens the editor (not in this seam).
class Vst2EditorWrapper {
public:
    explicit Vst2EditorWrapper(Steinberg::Vst::IEditController* controller) : mController(controller) {}
    Steinberg::Vst::IEditController* GetController() const { return mController; }

private:
    Steinberg::Vst::IEditController* mController;
};

// The VST2 entry: asks the host for its VST version (0: no effect), then wraps
// the factory's instrument class. Not exported by the module (no VST2 host can
// load it on this platform); the wrapper belongs to the caller (FromEffect).
EffectRecord* VSTPluginMain(HostCallback host);

} // namespace Ondrel::WrapperLib::Vst2
