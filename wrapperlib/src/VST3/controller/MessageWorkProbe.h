#pragma once

// What a test host reads of the plug-in's message-side work, offered as a private interface (no
// VST 3 interface carries it; the interface id is the project's own): whether values the audio
// side handed the message thread still wait for it. A host's check then compares its copies once
// the plug-in has done its part, however slowly the machine turns its message loop. Message thread.
#include "pluginterfaces/base/funknown.h"

namespace Ondrel::WrapperLib {

class IMessageWorkProbe : public Steinberg::FUnknown {
public:
    // True while the message thread has values of the audio side still to take.
    virtual Steinberg::TBool PLUGIN_API messageWorkPending() = 0;
    static const Steinberg::FUID iid;
};
DECLARE_CLASS_IID(IMessageWorkProbe, 0x4F52560A, 0x4D574B50, 0x6B1D92C4, 0x37E0A5F8)

} // namespace Ondrel::WrapperLib
