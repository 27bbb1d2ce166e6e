// The hardware MIDI controller the instrument works with: its selection in the
// "MIDI Controller" parameter (also from a restored state), its name in the
// preferences and the browser, and the browsing mode it locks.
#include "VST3/controller/BaseController.h"

#include "Params/BaseParameter.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Midi/OutputHWManager.h"
#include "PresetManager/PresetManager.h"
#include "BaseControllerMidiState.h"
#include "VST3/controller/ControllerLog.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Ondrel::WrapperLib {
namespace {

constexpr char kStandaloneHost[] = "Standalone Ondrel";

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Names older states saved for controllers that are now listed under another one.
std::string NormalisedControllerName(const std::string& name)
{
    static const std::pair<std::string_view, std::string_view> kRenamed[] = {
        {"Clavero 3", "Clavero mk3"},   {"Clavero 25", "Clavero"}, {"Clavero 49", "Clavero"},
        {"Clavero 61", "Clavero"},      {"Clavero 88", "Clavero"}, {"Clavero mkII 88", "Clavero mkII"},
        {"Petrel MKII", "Petrel mkII"},
    };
    for (const auto& [old, current] : kRenamed)
        if (name == old)
            return std::string(current);
    return name;
}

} // namespace

PresetBrowserController& BaseController::RequireBrowserController() const
{
    PresetBrowserController* browser = mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *browser;
}

void BaseController::SelectDiscreteItemByName(const std::string& name)
{
    static const int kMidiController = ReservedParamIds::InternalIndex("MIDI Controller");
    const auto selection = [this] { return kMidiController < 0 ? 0 : GetReservedInternalParamId(kMidiController, 0); };
    if (!OptionalParamId::IsFound(selection()))
        return;
    const auto id = static_cast<uint32_t>(OptionalParamId::IdOf(selection()));
    ParamValue none = ParamValue::FromFloat(0.0f);
    SetParamValue(kSourceController, id, none);
    // "Keystep 49 " and "Keystep " name one model: a size between spaces is dropped.
    static const std::regex kSize("( [1-9][1-9] )");
    const std::string wanted = UpperCase(std::regex_replace(name, kSize, " "));
    if (!OptionalParamId::IsFound(selection()))
        return;
    const ItemList* items = SetterDescriptorOf(id, 0).mItemList;
    const size_t count = items != nullptr ? items->mItemNames.size() : 0;
    for (size_t item = 0; item < count; ++item) {
        if (UpperCase(items->mItemNames[item]) != wanted)
            continue;
        ParamValue chosen =
            ParamValue::FromFloat(count == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1));
        SetParamValue(kSourceController, id, chosen);
        break;
    }
    // Without a browser (no GUI file) only the parameter records the choice: a
    // restored state must not fail on it.
    if (PresetBrowserController* browser = mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr)
        browser->SetHardwareControllerName(name);
}

void BaseController::RestoreMidiControllerSelection()
{
    if (mHostName == kStandaloneHost)
        return;
    static const int kNameIndex = ReservedParamIds::InternalIndex("MidiControllerName");
    const uint64_t nameId = kNameIndex < 0 ? 0 : GetReservedInternalParamId(kNameIndex, 0);
    if (!OptionalParamId::IsFound(nameId))
        return;
    int size = 0;
    const void* data = nullptr;
    GetInternalParamData(static_cast<uint32_t>(OptionalParamId::IdOf(nameId)), size, data);
    const auto* text = static_cast<const char*>(data);
    // The text ends at its first zero byte or at the value's end, whichever comes first.
    const std::string saved = text == nullptr || size <= 0
                                  ? std::string()
                                  : std::string(text, std::find(text, text + size, '\0'));
    ControllerLog().LogArgs("state", CLog::kNotice, "Midi controller saved in state ", saved);
    SelectDiscreteItemByName(NormalisedControllerName(saved));
}

void BaseController::SetBrowsingMode(int32_t mode)
{
    if (mPresetManager)
        RequireBrowserController().SetBrowsingMode(mode, true);
    static const int kLock = ReservedParamIds::CommonIndex("MIDI Controller Lock");
    const uint64_t lock = kLock < 0 ? 0 : GetCommonParamId(kLock, 0);
    if (!OptionalParamId::IsFound(lock) || mode < 0 || mode > 2)
        return;
    ParamValue value = ParamValue::FromFloat(mode == 2 ? 1.0f : 0.0f);
    SetParamValue(kSourceController, static_cast<uint32_t>(OptionalParamId::IdOf(lock)), value);
}

void BaseController::SetMidiControllerName(const std::string& name)
{
    mSlotTables[0][0].mPreferences.SetGuiString("MidiController", name);
    if (!mPresetManager)
        return;
    // The browser keeps the hardware controller's name; the hardware manager's browser
    // screens follow the controller made current on their own.
    RequireBrowserController().SetHardwareControllerName(name);
}

void BaseController::OnCurrentControllerChanged(const std::string& name)
{
    RecordMidiControllerName(name, static_cast<uint32_t>(kSourceController));
    // Without a browser (no GUI file) only the state and the hardware manager follow.
    if (PresetBrowserController* browser = mPresetManager ? mPresetManager->FindPresetBrowserController() : nullptr) {
        browser->ResetHardwareBrowsing();
        browser->SetHardwareControllerName(name);
    }
    if (mOutputHWManager)
        mOutputHWManager->OnCurrentControllerChanged(name);
}

bool BaseController::IsHostMidiControllerParam(uint32_t id) const
{
    // Only part 0 has host MIDI-controller parameters.
    if (ParamIds::GetPart(id) != 0)
        return false;
    for (int kind = 0; kind < ReservedParamIds::kMidiControllerCount; ++kind)
        if (IsMidiControllerParam(id, kind))
            return true;
    return false;
}

std::string BaseController::GetCurrentFallbackMidiConfigName()
{
    return MidiConfigManager::GetCurrentFallbackMidiConfigName();
}

} // namespace Ondrel::WrapperLib
