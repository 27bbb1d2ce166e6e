#pragma once

#include "VST3/BaseControllerInitFirst.h"
#include "VST3/IBaseController.h"
#include "VST3/SdkAdditions/SingleComponentEffect.h"
#include "VST3/SlotRecord.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::Performance {
class PerformanceManagerImpl;
}

namespace Ondrel::WrapperLib {

// The one object a host creates from the instrument class: processor and edit
// controller in one (a single-component effect). Every host call of an
// instance passes through it.
class BaseController : public BaseControllerInitFirst,
                       public Steinberg::Vst::SingleComponentEffect,
                       public Steinberg::Vst::IMidiMapping,
                       public IBaseController {
public:
    static constexpr int kSlotCount = 3;
    static constexpr uint32_t kOwnInstrumentId = 5;

    // The factory's create function: a new controller as its IEditController
    // pointer holding the only reference. The context is ignored.
    static Steinberg::FUnknown* CreateInstance(void* context);

    BaseController();
    ~BaseController() override;

    //---IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    //---IEditController2
    Steinberg::tresult PLUGIN_API openAboutBox(Steinberg::TBool onlyCheck) override;

    //---IMidiMapping
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) override;

    //---IAudioProcessor
    Steinberg::tresult PLUGIN_API setProcessing(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    //---IBaseController
    void LoadDescriptionFiles(const std::string& moduleName) override;

    const std::string& GetParamXML() const { return mParamXML; }
    const std::string& GetActionsXML() const { return mActionsXML; }
    const std::string& GetControllersPrefMidiXML() const { return mControllersPrefMidiXML; }
    const std::string& GetGUIXML() const { return mGUIXML; }
    const std::string& GetAccessibilityStatePath() const { return mAccessibilityStatePath; }
    const std::string& GetHostName() const { return mHostName; }
    bool IsInitialised() const { return mIsInitialised; }
    const SlotRecord& GetSlot(int table, int slot) const { return mSlotTables[table][slot]; }
    JuceOndrelLib::Performance::PerformanceManagerImpl* GetPerformanceManager() const;

    // Name -> id resolver of a slot: slot x 1000000 + the id of the name in the
    // slot's instrument, 0xFFFFFFFF when unknown. Resolves afresh on each call;
    // it must not outlive the controller.
    std::function<uint32_t(const std::string&)> GetFunParamNameToId(uint32_t slot) const;

    // The part of path after its last separator (one of the count characters
    // of separators); the whole path when it has none.
    static std::string SourceFileName(const std::string& path, const char* separators, size_t count);

    // The base name of the module that holds this code: its file name without
    // a leading "lib".
    static std::string ModuleName();

    OBJ_METHODS(BaseController, SingleComponentEffect)
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(SingleComponentEffect)

protected:
    // The editor view while the host shows one (not owned).
    Steinberg::IPlugView* mPlugView = nullptr;

private:
    struct PerformanceRecorderDeleter {
        void operator()(JuceOndrelLib::Performance::PerformanceManagerImpl* recorder) const;
    };
    // Lets the boot measurement posted to the message thread find out whether
    // its controller still exists.
    struct BootMeasurementGuard;

    // The slot table a lookup from the calling thread sees.
    int LookupSlotTable() const;
    void PostBootMeasurement();
    void ReadHostName(Steinberg::FUnknown* context);
    // TEMPORARY: the buses the processing set-up will declare.
    void AddTemporaryBuses();

    // Data of the parameters-modifier side.
    bool mIsInitialised = false;
    std::atomic<bool> mTerminating{false};

    std::unique_ptr<JuceOndrelLib::Performance::PerformanceManagerImpl, PerformanceRecorderDeleter> mPerformance;
    std::string mParamXML;
    std::string mActionsXML;
    std::string mControllersPrefMidiXML;
    std::string mGUIXML;
    std::string mAccessibilityStatePath;
    // Two slot tables of three: the live slots and the preset loader's view.
    std::array<std::array<SlotRecord, kSlotCount>, 2> mSlotTables;
    std::string mHostName;
    uint32_t mOwnInstrumentId = 0;
    std::shared_ptr<BootMeasurementGuard> mBootGuard;
};

} // namespace Ondrel::WrapperLib
