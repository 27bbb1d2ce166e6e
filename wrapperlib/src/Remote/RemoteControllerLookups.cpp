// The console's look-ups that several commands share: parameter names, mapping trees, preset
// lists, the simulated click, the MIDI hand-over and the installer markers.
#include "Remote/RemoteController.h"

#include "DeclarativeUI/component/SmartComponent.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "Remote/ConsoleMidi.h"
#include "Remote/InstallStatistics.h"
#include "Remote/MacroMappingTree.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <stdexcept>

namespace Ondrel::WrapperLib {
namespace {

// The browser's "every mode" of its preset queries.
constexpr int kAllModes = 2;

} // namespace

// The names are collected on the first request for a part and then reused until ClearParamNames.
// An unknown part or a console without a controller completes to nothing.
std::string RemoteController::ParamNamesFor(unsigned part, std::string_view prefix)
{
    if (part >= kPartCount || mBaseController == nullptr)
        return {};
    ConsoleParamNames& names = mParamNames[part];
    names.BuildIfEmpty([this, part](ConsoleParamNames& set) {
        const std::uint32_t instrument = mBaseController->GetSlotEngineId(part);
        const ParameterDescriptors* descriptors = InstrumentParamDescArray::GetInstance()->Find(instrument);
        if (descriptors == nullptr)
            return;
        // Host-visible and internal parameters go into the same set, so completion offers both
        // kinds.
        for (const ParameterDescriptor& descriptor : descriptors->GetVstDescriptors())
            set.Insert(descriptor.mName);
        for (const ParameterDescriptor& descriptor : descriptors->GetInternalDescriptors())
            set.Insert(descriptor.mName);
    });
    return names.Complete(prefix);
}

// Needs a controller: the parameter commands that lead here through ControllerParamAccess are
// registered only when there is one.
std::string RemoteController::ParamDisplayName(std::uint32_t id) const
{
    const std::string& name = mBaseController->GetParamDescriptor(id).mName;
    const std::uint32_t part = ParamIds::GetPart(id);
    return part == 0 ? name : InstrumentParamDescArray::MakeSlotParamKey(part, name);
}

void RemoteController::MappedParamNames(std::vector<std::string>& names) const
{
    // The set drops duplicates and sorts by id, so a source with several destinations is named
    // once and the order is stable.
    std::set<std::int32_t> sources;
    mBaseController->GetParamMappingMgr().CollectAllSourceIds(sources);
    names.clear();
    names.reserve(sources.size());
    // An unset source is stored as -1: it names no parameter (and would read as part 2147).
    for (const std::int32_t id : sources) {
        // The sign is tested before the cast, and the part before the name is built, so only ids
        // of parts 0 to 2 reach ParamDisplayName.
        if (id < 0 || ParamIds::GetPart(static_cast<std::uint32_t>(id)) >= kPartCount)
            continue;
        std::string name = ParamDisplayName(static_cast<std::uint32_t>(id));
        if (!name.empty())
            names.push_back(std::move(name));
    }
}

void RemoteController::MacroMappingTree(std::string& text, std::uint32_t id, int depth, const std::string& indent) const
{
    const ParamMappingMgr& mappings = mBaseController->GetParamMappingMgr();
    // The qualified name means the class although this method is called the same: look-up before
    // :: ignores functions. The callbacks capture this and a reference to the mappings, which is
    // enough because the source is used only during this call.
    const MacroMappingTree::Source source{
        [this](std::uint32_t param) { return ParamDisplayName(param); },
        [this](std::uint32_t param) { return mBaseController->GetParamNormalizedValue(param); },
        [&mappings](std::uint32_t param, int index) -> std::optional<std::uint32_t> {
            std::int32_t destination = -1;
            // A refusal at an index ends the list for Append, so the destinations must be numbered
            // from 0 without gaps.
            if (!mappings.GetMappedDestinationParamIdAt(param, destination, static_cast<std::uint64_t>(index)))
                return std::nullopt;
            return static_cast<std::uint32_t>(destination);
        }};
    MacroMappingTree::Append(text, source, id, depth, indent);
}

std::string RemoteController::ListPresets(int type, const std::string& bank, int instrument) const
{
    IPresetManager* presets = mBaseController != nullptr ? mBaseController->GetPresetManager() : nullptr;
    PresetBrowserController* browser = presets != nullptr ? presets->GetPresetBrowserController() : nullptr;
    // Throwing keeps a browser that does not exist yet apart from a list that is merely empty.
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    std::string lines;
    // Lines are grouped by instrument in the browser's order: the presets found first, then the
    // missing ones. Instrument 0 lets every id through; another value keeps only the instrument
    // with that id.
    for (const std::string& fullName : browser->GetInstrumentNames()) {
        const auto id = static_cast<int>(InstrumentCatalogue::GetIdFromFullName(fullName));
        if (instrument != 0 && id != instrument)
            continue;
        const std::string instrumentName = InstrumentCatalogue::GetFullName(static_cast<std::uint32_t>(id), true);
        for (const PresetDataId& preset :
             browser->GetPresetsByTypesAndPacks(kAllModes, bank, type, "", id, "", {}, false))
            lines += "\"" + preset.name + "\" \"" + preset.bank + "\" \"" + instrumentName + "\"\n";
        // A user preset whose file is away is listed as such, never as one to load.
        if (type == 0)
            continue;
        // The list is flat, a name followed by its bank. Only types 1 and 2 get this far.
        const std::vector<std::string> missing = browser->GetModel().MissingPresets(id, bank);
        // Steps over whole pairs: four entries give two lines, and an entry without a partner is
        // left out. Comparing i + 1 with the size also avoids the unsigned wrap that size() - 1
        // would have on an empty list.
        for (size_t i = 0; i + 1 < missing.size(); i += 2)
            lines += "\"" + missing[i] + "\" \"" + missing[i + 1] + "\" \"" + instrumentName + "\" missing\n";
    }
    return lines;
}

// The event keeps pointers to the component, so it must not be used after the component is gone.
juce::MouseEvent RemoteController::SimulatedMouseEvent(juce::Component& component)
{
    // JUCE has no event without a component: the target is both the event's and the origin's.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, juce::Time(), {}, juce::Time(), 0, false);
}

std::string RemoteController::ClickComponent(juce::Component* component)
{
    // A null component is answered with an error text, not an exception, so the caller can pass on
    // the result of a failed search.
    if (component == nullptr)
        return "Error: Component doesn't exists ";
    // Null for a component of another type, which then gets the repaints and the click but no
    // forced hover.
    auto* smart = dynamic_cast<JuceOndrelLib::DeclarativeUI::SmartComponent*>(component);
    // JUCE 7.0.5 does not tell whether a component repaints on mouse activity: it is asked to
    // repaint in any case, which costs one redraw.
    const auto hover = [component, smart](bool on) {
        if (smart != nullptr)
            smart->SetForcedHover(on);
        component->repaint();
    };
    // The forced hover spans both handlers and is lifted afterwards; without the last call the
    // component would go on looking hovered.
    hover(true);
    const juce::MouseEvent event = SimulatedMouseEvent(*component);
    // Calling the handlers directly bypasses JUCE's own dispatch: mouse listeners attached to the
    // component are not told, and a modal component elsewhere does not block the click. Press and
    // release share one event, so no drag distance arises between them.
    component->mouseDown(event);
    component->mouseUp(event);
    hover(false);
    return "MouseClick " + component->getName().toStdString();
}

std::string RemoteController::SendMidiBytes(const std::vector<std::uint8_t>& bytes) const
{
    // The sender is made anew for each call, so it reflects whether the application listens now;
    // it is empty when not.
    return ConsoleMidi::SendMidiBytes(bytes, StandaloneSender());
}

// The listener is checked when the sender is made, not for each message. BindCommands therefore
// hands the MIDI commands a lambda that calls this, not a finished sender. The result captures
// this and must not outlive the console.
std::function<void(const std::uint8_t*, std::size_t)> RemoteController::StandaloneSender() const
{
    // The standalone application's link: only while it listens.
    if (mBaseController == nullptr || mBaseController->GetListener() == nullptr)
        return {};
    return [this](const std::uint8_t* message, std::size_t count) {
        // The cast is there because the notification takes a non-const pointer.
        mBaseController->SendNotification3(const_cast<std::uint8_t*>(message), count);
    };
}

void RemoteController::SendInstallStatistics(IPresetManager* presetManager)
{
    // Returning before Send leaves the markers on disk for a later call; Send would otherwise
    // delete them with no event recorded.
    if (presetManager == nullptr)
        return;
    // Send calls the recorder before it returns, so capturing the plain pointer is enough. The
    // marker's file name tells the two events apart.
    InstallStatistics::Send(Resources::GetInstance()->GetResourcesFolder(), [presetManager](const std::string& marker) {
        presetManager->AddStatisticsEvent("Install", marker, 1);
    });
}

} // namespace Ondrel::WrapperLib
