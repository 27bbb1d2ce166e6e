// The output manager's share of the MIDI assignments: control actions that follow the assigned
// parameter, RPN actions from the fallback configuration, and the connected controllers.
#include "Midi/OutputMidiManager.h"

#include "log/CLog.h"
#include "Midi/MidiConfigManager.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {

constexpr int kKnobTakeover = 4;
constexpr int kNoTakeover = 0;

} // namespace

void OutputMidiManager::OnMidiAssignmentChanged(JuceOndrelLib::MidiConfigManager& store, int32_t control)
{
    ControllerDefinition& definition = CurrentDefinition();
    // Without a named controller there is nothing to follow, and the takeover modes in the store
    // stay as they are.
    if (definition.mName.empty())
        return;
    const JuceOndrelLib::MidiAssignmentConfig& config = store.GetWorkingConfig(false);
    for (auto& [number, action] : definition.mControlActions) {
        // Only controls that the definition has an action for are touched; -1 lets each of them
        // through, while 7 leaves all but number 7 alone.
        if (control != -1 && number != control)
            continue;
        // Control "number" on the first MIDI channel.
        const auto found = config.mCCAssignments.find(number);
        // A missing entry and one whose parameter is -1 both mean unassigned. The action stays in
        // the map with id -1, so a later assignment can fill it again.
        if (found == config.mCCAssignments.end() || found->second.paramId == -1) {
            action.mParamId = -1;
            store.SetTakeoverModeForController(kNoTakeover, number);
            continue;
        }
        action.mParamId = found->second.paramId;
        store.SetTakeoverModeForController(kKnobTakeover, number);
        const auto id = static_cast<uint32_t>(action.mParamId);
        // The list must stay sorted and free of duplicates for this search to work. With {10, 30},
        // id 20 goes in between and the hook hears of it; id 30 is found, so it is not registered
        // twice.
        const auto place = std::lower_bound(mListenedParamIds.begin(), mListenedParamIds.end(), id);
        if (place == mListenedParamIds.end() || *place != id) {
            mListenedParamIds.insert(place, id);
            if (mHooks.mListenToParam)
                mHooks.mListenToParam(id);
        }
    }
}

// The new actions do not reach mListenedParamIds here. RegisterParamListeners reads mParamActions,
// so it has to run afterwards for their parameters to be heard.
void OutputMidiManager::AddRPNActionsFromMidiConfig(const JuceOndrelLib::MidiConfigManager& store)
{
    const JuceOndrelLib::MidiAssignmentConfig& config = store.GetWorkingConfig(true);
    ControllerDefinition* target = nullptr;
    // The configuration belongs to the definition of the same name; should names repeat, the last
    // one is taken.
    for (ControllerDefinition& definition : mDefinitions.mDefinitions)
        if (definition.mName == config.mName)
            target = &definition;
    if (target == nullptr)
        return;
    const auto addFrom = [target](const auto& table, ControllerActionType type) {
        for (const auto& [key, assignment] : table) {
            // An action already present for the parameter wins, whether it came from the
            // definition or from an earlier entry of these tables.
            if (!assignment.sendRpnByAction || target->mParamActions.count(assignment.paramId) != 0)
                continue;
            ControllerAction action;
            action.mType = type;
            action.mProtocolVersion = 1;
            action.mParamId = assignment.paramId;
            action.mItemId = key;
            action.mTransmitFromCC = false;
            action.mTransmitFromRPN = false;
            action.mTransmitFromOther = true;
            target->mParamActions.emplace(assignment.paramId, action);
        }
    };
    // RPN goes first and so takes precedence: parameter 42 assigned in both tables ends up with
    // the RPN action alone.
    addFrom(config.mRPNAssignments, ControllerActionType::Rpn);
    addFrom(config.mNRPNAssignments, ControllerActionType::Nrpn);
}

void OutputMidiManager::GetConnectedControllers(std::vector<std::string>& names) const
{
    const std::vector<std::string> devices = mListDevices();
    for (const std::string& device : devices)
        OLOG("midi", CLog::kNotice, "Device found : ", device);
    GetConnectedControllers(devices, names);
}

void OutputMidiManager::GetConnectedControllers(const std::vector<std::string>& devices,
                                                std::vector<std::string>& names) const
{
    // Names are appended without clearing the vector, one for each matching pair of output name
    // and device. One output name matched by two devices therefore adds its controller twice.
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions)
        for (const std::string& output : definition.mOutputNames)
            for (const std::string& device : devices)
                if (MatchesDeviceName(device, output, definition.mSubstringMatch != 0))
                    names.push_back(definition.mName);
}

} // namespace Ondrel::WrapperLib
