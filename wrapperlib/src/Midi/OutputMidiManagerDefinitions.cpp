// The output manager's controller definitions and the choice of the current controller.
#include "Midi/OutputMidiManager.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "xml/xml_tools.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace Ondrel::WrapperLib {

bool OutputMidiManager::LoadMIDIControllersFromFile(const std::string& path, const ControllerParamInfo& params,
                                                    const std::string& extraFile)
{
    try {
        // The nodes of rapidxml point into the parsed text, so document and buffer must both live
        // until LoadMIDIControllers has finished with root.
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const rapidxml::xml_node<char>* root = xml_tools::ParseFileAndGetRootNode(
            path, document, buffer, false, ControllerDefinitionReader::kMaxFileBytes);
        return LoadMIDIControllers(root, path, params, extraFile);
    } catch (const CException& error) {
        OLOG("midi", CLog::kError, "Error when parsing xml file: ", error.what());
        // A second load without a root leaves the port closed and the current name empty, and only
        // then does the error travel on to the caller.
        LoadMIDIControllers(nullptr, path, params, extraFile);
        throw;
    }
}

bool OutputMidiManager::LoadMIDIControllers(const rapidxml::xml_node<char>* root, const std::string& path,
                                            const ControllerParamInfo& params, const std::string& extraFile)
{
    // The old port and name go before the definitions are replaced. The selection below then looks
    // up an empty name as the previous controller and does not apply a new definition's close
    // actions to the old device. This holds even when Load returns false.
    ReplacePort(nullptr);
    mCurrentControllerName.clear();
    if (!ControllerDefinitionReader(params, extraFile).Load(mDefinitions, root, path))
        return false;
    // The preference beats the file's default, but an empty preference leaves the default in
    // place.
    std::string name = mDefinitions.mDefaultControllerName;
    if (mHooks.mPreferredController) {
        if (std::string preferred = mHooks.mPreferredController(); !preferred.empty())
            name = std::move(preferred);
    }
    // The result is not passed on: true from this method means that the definitions were loaded,
    // not that a port is open.
    SelectControllerOnMessageThread(name);
    return true;
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path, const std::string& extraFile)
{
    return ControllerDefinitionReader(ControllerParamInfo(), extraFile).ParseControllerNames(path, true);
}

void OutputMidiManager::RegisterParamListeners()
{
    // Built anew from the parameter actions, so ids that only OnMidiAssignmentChanged had inserted
    // drop out.
    mListenedParamIds.clear();
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions)
        for (const auto& entry : definition.mParamActions)
            mListenedParamIds.push_back(static_cast<uint32_t>(entry.first));
    // Sorting must precede unique, which removes only neighbouring duplicates: 30, 10, 30 becomes
    // 10, 30. OnMidiAssignmentChanged relies on this order for its binary search.
    std::sort(mListenedParamIds.begin(), mListenedParamIds.end());
    mListenedParamIds.erase(std::unique(mListenedParamIds.begin(), mListenedParamIds.end()), mListenedParamIds.end());
    if (mHooks.mListenToParam)
        for (const uint32_t id : mListenedParamIds)
            mHooks.mListenToParam(id);
}

bool OutputMidiManager::SelectControllerOnMessageThread(const std::string& name)
{
    // Creating the manager here would make the calling thread the message thread, so a missing
    // manager counts as the wrong thread.
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->isThisTheMessageThread())
        return false;
    std::string input;
    std::string output;
    // Empty names ask for a search by the definition's own device names. Status 2, nothing opened,
    // also counts as success; only 0 gives false.
    return SetCurrentController(FindController(name), mListDevices(), input, output) != 0;
}

namespace {

int FirstIndexOf(const std::vector<std::string>& devices, const std::string& name)
{
    const auto found = std::find(devices.begin(), devices.end(), name);
    return found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
}

} // namespace

// The two names work both ways: a filled outputName is looked up exactly, an empty one is searched
// for, and the devices found are written back. The old controller is wound up completely before
// any state of the new one is stored.
int OutputMidiManager::SetCurrentController(const ControllerDefinition& definition,
                                            const std::vector<std::string>& devices, std::string& inputName,
                                            std::string& outputName)
{
    OLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController ", definition.mName);
    // The same controller again: its open device stays in use, wherever it is in the list.
    if (mCurrentPort && definition.mName == mCurrentControllerName && inputName.empty() && outputName.empty()
        && FirstIndexOf(devices, mOutputDeviceName) >= 0) {
        // Filling in both names turns the search below into an exact lookup, so another matching
        // device cannot take over.
        inputName = mInputDeviceName;
        outputName = mOutputDeviceName;
    }
    // A copy: closing may not outlive the definition it reads.
    const ControllerDefinition previous = FindController(mCurrentControllerName);
    // Must run while the old port is still open, since the close actions are sent through it.
    CloseController(previous);
    if (mHooks.mControllerQuitting)
        mHooks.mControllerQuitting();
    timerCallback();
    StopTimer();
    // Changes and last values belong to the old controller; kept, they would be taken for the
    // state of the new one.
    mPendingChanges.clear();
    mLastValues.clear();

    mCurrentControllerName = definition.mName;
    // Atomic because the audio thread reads the mode; relaxed is enough as no other data is
    // published with it.
    mMidiForwardMode.store(static_cast<int32_t>(definition.mMidiForward), std::memory_order_relaxed);
    mInputDeviceName.clear();
    mOutputDeviceName.clear();
    ReplacePort(nullptr);
    mPatchIdSetValues = definition.mPatchIdSetValues;
    mPatchIdGlobal = definition.mPatchIdGlobal;

    // Stays 2 when the definition opens no output or names none.
    int status = 2;
    if (definition.mOpenOutput && !definition.mOutputNames.empty()) {
        int index = -1;
        const bool substring = definition.mSubstringMatch != 0;
        const bool hasInputNames = !definition.mInputNames.empty();
        if (!outputName.empty()) {
            index = FirstIndexOf(devices, outputName);
        } else {
            // The search does not stop at a match, so the last matching device wins: if "Pad A"
            // and "Pad B" both match, outputName ends as "Pad B".
            for (const std::string& device : devices) {
                OLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController Device found: ", device);
                for (size_t i = 0; i < definition.mOutputNames.size(); ++i) {
                    if (MatchesDeviceName(device, definition.mOutputNames[i], substring)) {
                        outputName = device;
                        index = FirstIndexOf(devices, device);
                        // A definition without input names is taken to use one device name for
                        // both directions.
                        if (!hasInputNames)
                            inputName = device;
                    }
                    // The bound is needed because a definition may list fewer input names than
                    // output names.
                    if (hasInputNames && i < definition.mInputNames.size()
                        && MatchesDeviceName(device, definition.mInputNames[i], substring))
                        inputName = device;
                }
            }
        }
        mRequestedOutputDeviceName = outputName;
        status = SetMidiOutput(definition, inputName, outputName, index);
    }
    if (mHooks.mCurrentControllerChanged)
        mHooks.mCurrentControllerChanged(mCurrentControllerName);
    return status;
}

int OutputMidiManager::SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                                     const std::string& outputName, int deviceIndex)
{
    // Returns before the names are stored, so GetOutputDeviceName falls back to the definition's
    // first output name.
    if (deviceIndex < 0) {
        ReportPortState(0);
        return 2;
    }
    if (mCurrentPort)
        mCurrentPort->UnlockPort();
    mInputDeviceName = inputName;
    mOutputDeviceName = outputName;
    // The old port closes before the factory opens the next one, which may be the same device.
    ReplacePort(nullptr);
    if (mPortFactory)
        ReplacePort(mPortFactory->OpenPort(deviceIndex));
    // A missing factory ends here just like a failed open. The device names stay stored although
    // no port is open.
    if (!mCurrentPort) {
        OLOG("midi", CLog::kError, "OutputMidiManager::SetMidiOutput ", mOutputDeviceName, " Failed to open device");
        return 0;
    }
    OLOG("midi", CLog::kNotice, "OutputMidiManager::SetMidiOutput ", mOutputDeviceName, " open device");
    // Needs the new port in place, and runs before the hook announces the controller.
    SendInitActions(definition);
    if (mHooks.mControllerOpened)
        mHooks.mControllerOpened(mCurrentControllerName);
    return 1;
}

std::string OutputMidiManager::GetInputDeviceName() const
{
    if (!mInputDeviceName.empty())
        return mInputDeviceName;
    // An unknown name yields the built-in empty definition, which has no names, so the result is
    // an empty string.
    const ControllerDefinition& current = FindController(mCurrentControllerName);
    return current.mInputNames.empty() ? std::string() : current.mInputNames.front();
}

std::string OutputMidiManager::GetOutputDeviceName() const
{
    if (!mOutputDeviceName.empty())
        return mOutputDeviceName;
    const ControllerDefinition& current = FindController(mCurrentControllerName);
    return current.mOutputNames.empty() ? std::string() : current.mOutputNames.front();
}

namespace {

// The position of the first input name of the definition that the device matches; an empty
// name ends the search.
int MatchingInput(const ControllerDefinition& definition, const std::string& device)
{
    for (size_t i = 0; i < definition.mInputNames.size(); ++i) {
        const std::string& name = definition.mInputNames[i];
        if (name.empty())
            return -1;
        if (MatchesDeviceName(device, name, definition.mSubstringMatch != 0))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool OutputMidiManager::SelectControllerForInputDevice(const std::string& device)
{
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions) {
        const int position = MatchingInput(definition, device);
        if (position < 0)
            continue;
        // Input and output names pair up by position: a match on the second input name picks the
        // second output name, or nothing if the list is shorter.
        std::string output = static_cast<size_t>(position) < definition.mOutputNames.size()
                                 ? definition.mOutputNames[static_cast<size_t>(position)]
                                 : std::string();
        const std::vector<std::string> devices = mListDevices();
        // The definition may hold only part of a name, while the lookup in SetCurrentController
        // needs the full one. The first device containing the part supplies it, else the input
        // device's own name is tried.
        if (definition.mSubstringMatch != 0) {
            const auto found = std::find_if(devices.begin(), devices.end(), [&output](const std::string& name) {
                return name.find(output) != std::string::npos;
            });
            output = found != devices.end() ? *found : device;
        }
        std::string input = device;
        SetCurrentController(definition, devices, input, output);
        // True means that a definition matched, even if its port failed to open.
        return true;
    }
    return false;
}

void OutputMidiManager::CloseControllerForInputDevice(const std::string& device)
{
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions) {
        if (MatchingInput(definition, device) < 0)
            continue;
        // The first definition matching the device decides, as in SelectControllerForInputDevice;
        // if it is not the current one, nothing is sent.
        if (definition.mName == mCurrentControllerName)
            CloseController(definition);
        return;
    }
}

void OutputMidiManager::SendInitActions(const ControllerDefinition& definition)
{
    for (const ControllerAction& action : definition.mInitActions)
        SendAction(action, ParamValue::FromFloat(1.0f));
}

void OutputMidiManager::CloseController(const ControllerDefinition& definition)
{
    // One tick of the paced changes goes ahead of the close actions. The port itself stays open
    // here, and replacing it is left to the caller.
    timerCallback();
    for (const ControllerAction& action : definition.mCloseActions)
        SendAction(action, ParamValue::FromFloat(0.0f));
}

} // namespace Ondrel::WrapperLib
