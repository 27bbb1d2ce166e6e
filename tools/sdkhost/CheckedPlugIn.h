#pragma once

#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"

#include <functional>
#include <string>

class RecordingRunLoop;

// The module and the one instance a check works with, the host context offering the given run loop
// (none for null).
class CheckedPlugIn {
public:
    CheckedPlugIn(const std::string& bundle, RecordingRunLoop* offered);
    CheckedPlugIn(const CheckedPlugIn&) = delete;
    CheckedPlugIn& operator=(const CheckedPlugIn&) = delete;

    // 0 once the instance is made and set up; else the status the check ends with (3: the module did
    // not load, 4: no instance), the reason printed after the check's word.
    int Open(const char* word, const std::function<void(PlainInstance&)>& beforeHandler = nullptr);
    // Stops and terminates what of the instance is still open (takeHandlerBack: as StopAndTerminate),
    // releases it and the module.
    void Close(bool takeHandlerBack = true);

    PlainInstance& Instance() { return mInstance; }
    const PlainHostContext& Context() const { return mContext; }

private:
    PlainModule mModule;
    PlainHostContext mContext;
    PlainInstance mInstance;
};
