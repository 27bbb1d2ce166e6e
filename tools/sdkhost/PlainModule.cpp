/*
 * Loads the library and looks for an audio effect class, leaving a reason in mFailure wherever it
 * gives up. The factory pointer is set last, when a class has been found, so Loaded answers true
 * only for a module that can make an instance.
 */
#include "PlainModule.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// Turns /x/Foo.vst3/ into /x/Foo.vst3/Contents/x86_64-linux/Foo.so. A path that is no folder, or
// does not exist, comes back without its trailing slashes, and dlopen then reports what is wrong
// with it.
std::string LibraryOf(std::string bundle)
{
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    struct stat info {};
    if (stat(bundle.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return bundle;
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
    // name.
    std::string name = bundle.substr(bundle.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0)
        name.resize(name.size() - 5);
    return bundle + "/Contents/x86_64-linux/" + name + ".so";
}

} // namespace

PlainModule::PlainModule(const std::string& bundle)
{
    const std::string library = LibraryOf(bundle);
    mHandle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (mHandle == nullptr) {
        const char* why = dlerror();
        mFailure = why != nullptr ? why : "dlopen failed";
        return;
    }
    auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(mHandle, "ModuleEntry"));
    auto factory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
    // A library without ModuleEntry is accepted; one that has it must answer true before its
    // factory is asked for.
    if (entry != nullptr && !entry(mHandle)) {
        mFailure = "ModuleEntry answered false";
        return;
    }
    Steinberg::IPluginFactory* made = factory != nullptr ? factory() : nullptr;
    if (made == nullptr) {
        mFailure = "no plug-in factory";
        return;
    }
    for (Steinberg::int32 index = 0; index < made->countClasses(); ++index) {
        Steinberg::PClassInfo info{};
        if (made->getClassInfo(index, &info) == Steinberg::kResultOk
            && std::strcmp(info.category, kVstAudioEffectClass) == 0) {
            std::memcpy(mClass, info.cid, sizeof mClass);
            mFactory = made;
            return;
        }
    }
    // No class was found, so the reference GetPluginFactory gave is dropped here instead of being
    // kept in mFactory.
    made->release();
    mFailure = "no audio module class";
}

void PlainModule::Release()
{
    if (mFactory != nullptr)
        mFactory->release();
    mFactory = nullptr;
    // The handle is kept and the library stays loaded; another Release would call ModuleExit
    // again, so call it once.
    if (mHandle != nullptr)
        if (auto exit = reinterpret_cast<bool (*)()>(dlsym(mHandle, "ModuleExit")))
            exit();
}
