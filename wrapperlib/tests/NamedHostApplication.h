#pragma once

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

// A host context that names its application, as hosts hand it to initialize.
// Counts its references; further interfaces come from QueryMore.
class NamedHostApplication : public Steinberg::Vst::IHostApplication {
public:
    explicit NamedHostApplication(std::u16string name) : mName(std::move(name)) {}
    // Before the plug-in asks (its initialize).
    void SetName(std::u16string name) { mName = std::move(name); }
    virtual ~NamedHostApplication() = default;

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        size_t i = 0;
        for (; i < mName.size() && i < 127; ++i)
            name[i] = static_cast<Steinberg::Vst::TChar>(mName[i]);
        name[i] = 0;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, Steinberg::FUnknown::iid, Steinberg::Vst::IHostApplication)
        QUERY_INTERFACE(iid, obj, Steinberg::Vst::IHostApplication::iid, Steinberg::Vst::IHostApplication)
        return QueryMore(iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++mReferences); }
    Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--mReferences); }

    // References held by others besides the owner's one.
    int mReferences = 1;

protected:
    virtual Steinberg::tresult QueryMore(const Steinberg::TUID /*iid*/, void** obj)
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    std::u16string mName;
};
