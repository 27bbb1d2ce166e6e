#pragma once

// What a test host reads of the open editor, offered as a private interface (no VST 3 interface
// carries it; the interface id is the project's own): where a named component of the GUI lies in
// the plug-in's window and what it shows, so that a script can point real input events at it and
// check the outcome the way a user sees it.
#include "pluginterfaces/base/funknown.h"

namespace Ondrel::WrapperLib {

class IEditorProbe : public Steinberg::FUnknown {
public:
    // Writes the description of the component of that GUI name, else of the showing component of
    // that name in any window of the plug-in ("menu": the open menu), into text
    // (JuceOndrelLib::Debug::ComponentReport): a null-terminated UTF-8 text of at most capacity
    // bytes, cut at a line's end when longer. kResultOk; kInvalidArgument without a name or room,
    // or when no component has the name; kResultFalse while no editor is open. The name kFocusedName
    // describes the component that has the keyboard focus (kInvalidArgument when none has). Message
    // thread.
    virtual Steinberg::tresult PLUGIN_API describeComponent(const char* name, char* text,
                                                            Steinberg::int32 capacity) = 0;
    static const Steinberg::FUID iid;
    // A name that no shipped GUI gives a component.
    static constexpr const char* kFocusedName = ":focused";
};
DECLARE_CLASS_IID(IEditorProbe, 0x4F52560A, 0x50524F42, 0x9C3E51A7, 0x2D6B0E14)

} // namespace Ondrel::WrapperLib
