// The bare instrument's module: its factory and the Linux module entry and exit.
#include "BareSynth.h"

#include "VST3/SdkAdditions/PluginFactory.h"

#include <cstring>

using namespace Steinberg;

extern "C" {

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // While a factory exists it is shared: the caller gets the same object with one more
    // reference, which it has to release.
    if (CPluginFactory* existing = CPluginFactory::Current()) {
        existing->addRef();
        return existing;
    }
    static const PFactoryInfo info("Orvex test tools", "", "", PFactoryInfo::kUnicode);
    // The first reference of the new factory passes to the caller.
    auto* factory = new CPluginFactory(info);
    TUID classId;
    // The class id text has exactly 16 characters, the size of a TUID, so it fills the id and its
    // terminating zero is left out. A shorter text would be read past its end.
    std::memcpy(classId, BareSynth::kClassId, sizeof(TUID));
    factory->registerClass(PClassInfo2(classId, PClassInfo::kManyInstances, kVstAudioEffectClass, "Bare Synth", 0,
                                       "Instrument|Synth", "", "1.0.0", kVstVersionString),
                           &BareSynth::CreateInstance);
    return factory;
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* /*sharedLibraryHandle*/)
{
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return true;
}

} // extern "C"
