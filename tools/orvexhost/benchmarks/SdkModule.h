#pragma once

// The plug-in module loaded as a plain VST 3 host loads it (dlopen, ModuleEntry, GetPluginFactory),
// for as long as this object lives; no JUCE in the host process.
#include "pluginterfaces/base/ipluginbase.h"

#include <dlfcn.h>

class SdkModule {
public:
    explicit SdkModule(const char* path)
    {
        mHandle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            return;
        auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(mHandle, "ModuleEntry"));
        mExit = reinterpret_cast<bool (*)()>(dlsym(mHandle, "ModuleExit"));
        auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
        if (entry == nullptr || mExit == nullptr || getFactory == nullptr || !entry(mHandle))
            return;
        mFactory = getFactory();
    }
    ~SdkModule()
    {
        if (mFactory != nullptr)
            mFactory->release();
        if (mExit != nullptr)
            mExit();
        if (mHandle != nullptr)
            dlclose(mHandle);
    }
    SdkModule(const SdkModule&) = delete;
    SdkModule& operator=(const SdkModule&) = delete;

    Steinberg::IPluginFactory* Factory() const { return mFactory; }

private:
    void* mHandle = nullptr;
    bool (*mExit)() = nullptr;
    Steinberg::IPluginFactory* mFactory = nullptr;
};
