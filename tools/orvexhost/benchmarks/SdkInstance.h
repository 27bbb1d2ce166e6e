#pragma once

// One instance of the instrument, created through the factory and initialised with a host context;
// terminated and released at the end.
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

class SdkInstance {
public:
    static constexpr const char* kInstrumentClass = "QvrlAVISORV3Proc";

    SdkInstance(Steinberg::IPluginFactory& factory, Steinberg::FUnknown* context)
    {
        void* object = nullptr;
        if (factory.createInstance(kInstrumentClass, Steinberg::Vst::IComponent::iid, &object) != Steinberg::kResultOk)
            return;
        mComponent = static_cast<Steinberg::Vst::IComponent*>(object);
        mInitialised = mComponent->initialize(context) == Steinberg::kResultOk;
    }
    ~SdkInstance()
    {
        if (mComponent == nullptr)
            return;
        if (mInitialised)
            mComponent->terminate();
        mComponent->release();
    }
    SdkInstance(const SdkInstance&) = delete;
    SdkInstance& operator=(const SdkInstance&) = delete;

    bool Started() const { return mInitialised; }

private:
    Steinberg::Vst::IComponent* mComponent = nullptr;
    bool mInitialised = false;
};
