/*
 * Answers the plug-in's questions about its host: a name, no objects to create, and a run loop if
 * one was offered.
 */
#include "PlainHostContext.h"

#include "RecordingRunLoop.h"

using namespace Steinberg;

tresult PLUGIN_API PlainHostContext::getName(Vst::String128 name)
{
    const char* text = "Orvex SDK host";
    int index = 0;
    // Stops at 127 characters so that the terminating zero still fits in the 128 of a String128.
    for (; text[index] != 0 && index < 127; ++index)
        name[index] = static_cast<Vst::TChar>(text[index]);
    name[index] = 0;
    return kResultOk;
}

tresult PLUGIN_API PlainHostContext::createInstance(TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API PlainHostContext::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IHostApplication::iid)) {
        *obj = static_cast<Vst::IHostApplication*>(this);
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid)) {
        // Counted before the offer is looked at, so a question that ends in kNoInterface shows in
        // RunLoopAsked too.
        ++mAsked;
        if (mOffered != nullptr) {
            *obj = static_cast<Linux::IRunLoop*>(mOffered);
            return kResultOk;
        }
    }
    *obj = nullptr;
    return kNoInterface;
}
