// The module's only exports: the factory and the Linux module entry and exit.
#include "GUI/HostRunLoop.h"
#include "VST3/host/OrvexPluginFactory.h"
#include "Performance/PerformanceManagersThread.h"
#include "VST3/host/PluginMessageThread.h"

#include "pluginterfaces/base/ipluginbase.h"

#include <atomic>

namespace {
std::atomic<int> gModuleEntries{0};
}

extern "C" {

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return Ondrel::WrapperLib::OrvexPluginFactory::Get();
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* /*sharedLibraryHandle*/)
{
    ++gModuleEntries;
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    if (--gModuleEntries > 0)
        return true;
    gModuleEntries.store(0);
    // Nothing of the module stays registered with a host's run loop, and no plug-in thread outlives it.
    Ondrel::WrapperLib::HostRunLoop::DetachAll();
    Ondrel::WrapperLib::PluginMessageThread::Shutdown();
    Ondrel::JuceOndrelLib::Performance::PerformanceManagersThread::Instance().Shutdown();
    return true;
}

} // extern "C"
