#include "CheckedPlugIn.h"

#include <cstdio>

CheckedPlugIn::CheckedPlugIn(const std::string& bundle, RecordingRunLoop* offered)
    : mModule(bundle), mContext(offered), mInstance(mModule, mContext)
{
}

int CheckedPlugIn::Open(const char* word, const std::function<void(PlainInstance&)>& beforeHandler)
{
    if (!mModule.Loaded()) {
        std::printf("%s the module does not load: %s\n", word, mModule.Failure().c_str());
        return 3;
    }
    if (mInstance.Make(beforeHandler) != PlainInstance::Made::kMade) {
        std::printf("%s the plug-in gave no instance\n", word);
        return 4;
    }
    return 0;
}

void CheckedPlugIn::Close(bool takeHandlerBack)
{
    mInstance.StopAndTerminate(takeHandlerBack);
    mInstance.Release();
    mModule.Release();
}
