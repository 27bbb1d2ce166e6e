#pragma once

// What the standalone application reaches of the plug-in, offered to another host process
// (the project's test host plays the application) as a private interface: no VST 3 interface
// carries it. The interface id is the project's own.
#include "GUI/IStandaloneHostListener.h"

#include "pluginterfaces/base/funknown.h"

namespace Ondrel::WrapperLib {

class IStandaloneHostLink : public Steinberg::FUnknown {
public:
    // The application's receiver of numbered notifications; null detaches it. Call it before
    // sending messages, from the thread that drives the plug-in.
    virtual Steinberg::tresult PLUGIN_API setStandaloneListener(JuceOndrelLib::IStandaloneNotificationListener* listener) = 0;
    // One message of the application (type 2 makes the remote console).
    virtual Steinberg::tresult PLUGIN_API sendStandaloneMessage(Steinberg::int32 type, const void* data) = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IStandaloneHostLink, 0x4F52560A, 0x53484C4B, 0x8E21C0DE, 0x0A1B2C3D)

} // namespace Ondrel::WrapperLib
