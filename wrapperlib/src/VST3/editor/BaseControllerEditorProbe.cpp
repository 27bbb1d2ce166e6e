// The controller's answer to a test host that reads the open editor back (IEditorProbe).
#include "VST3/controller/BaseController.h"

#include "Debug/ComponentReport.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "GUI/JucedBaseView.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Ondrel::WrapperLib {

DEF_CLASS_IID(IEditorProbe)

Steinberg::tresult PLUGIN_API BaseController::describeComponent(const char* name, char* text, Steinberg::int32 capacity)
{
    if (name == nullptr || text == nullptr || capacity <= 0)
        return Steinberg::kInvalidArgument;
    text[0] = '\0';
    const JucedBaseView* view = GetEditorView();
    if (view == nullptr || view->mBuilder == nullptr)
        return Steinberg::kResultFalse;
    // A name of the GUI first, then whatever else shows: an open menu, a page in a window of its own;
    // kFocusedName: the component that has the keyboard focus.
    // ComponentReport::kSmallestTextName: the component whose text is drawn the smallest.
    const bool focused = std::strcmp(name, kFocusedName) == 0;
    const bool smallest = std::strcmp(name, JuceOndrelLib::Debug::ComponentReport::kSmallestTextName) == 0;
    const juce::Component* component = focused    ? JuceOndrelLib::Debug::ComponentReport::FindFocused()
                                       : smallest ? JuceOndrelLib::Debug::ComponentReport::FindSmallestText()
                                                  : view->mBuilder->FindComponent(name);
    if ((focused || smallest) && component == nullptr)
        return Steinberg::kInvalidArgument;
    if (component == nullptr)
        component = JuceOndrelLib::Debug::ComponentReport::FindShowing(name);
    if (component == nullptr)
        return Steinberg::kInvalidArgument;
    std::string report = JuceOndrelLib::Debug::ComponentReport::Describe(*component);
    const auto room = static_cast<std::size_t>(capacity - 1);
    if (report.size() > room) {
        // Whole lines only: a reader never sees half a line.
        const std::size_t end = report.rfind('\n', room == 0 ? 0 : room - 1);
        report.resize(end == std::string::npos ? 0 : end + 1);
    }
    std::memcpy(text, report.data(), report.size());
    text[report.size()] = '\0';
    return Steinberg::kResultOk;
}

} // namespace Ondrel::WrapperLib
