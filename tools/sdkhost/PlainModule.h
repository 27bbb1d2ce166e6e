#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

// A plug-in module loaded as a plain host loads it: the bundle's library by dlopen, ModuleEntry,
// GetPluginFactory and the first audio-module class. Nothing is released unless asked (a host may
// end its process with everything still loaded).
class PlainModule {
public:
    // BUNDLE/Contents/x86_64-linux/NAME.so for a bundle folder NAME.vst3; any other path is the library.
    explicit PlainModule(const std::string& bundle);
    PlainModule(const PlainModule&) = delete;
    PlainModule& operator=(const PlainModule&) = delete;

    bool Loaded() const { return mFactory != nullptr; }
    const std::string& Failure() const { return mFailure; }
    Steinberg::IPluginFactory& Factory() const { return *mFactory; }
    const Steinberg::TUID& AudioClass() const { return mClass; }
    // Releases the factory and calls ModuleExit, as a careful host does before it unloads.
    void Release();

private:
    void* mHandle = nullptr;
    Steinberg::IPluginFactory* mFactory = nullptr;
    Steinberg::TUID mClass{};
    std::string mFailure;
};
