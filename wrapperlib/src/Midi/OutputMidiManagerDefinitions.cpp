// The output manager's controller definitions and the choice of the current controller.
#include "Midi/OutputMidiManager.h"

#include "CException.h"
#include "CLog.h"
#include "xml_tools.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <algorithm>

namespace Ondrel::WrapperLib {

bool OutputMidiManager::LoadMIDIControllersFromFile(const std::string& path, const ControllerParamInfo& params,
                                                    const std::string& extraFile)
{
    try {
        auto document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const rapidxml::xml_node<char>* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        return LoadMIDIControllers(root, path, params, extraFile);
    } catch (const CException& error) {
        OLOG("midi", CLog::kError, "Error when parsing xml file: ", error.what());
        LoadMIDIControllers(nullptr, path, params, extraFile);
        throw;
    }
}

bool OutputMidiManager::LoadMIDIControllers(const rapidxml::xml_node<char>* root, const std::string& path,
                                            const ControllerParamInfo& params, const std::string& extraFile)
{
    mCurrentPort.reset();
    mCurrentControllerName.clear();
    if (!ControllerDefinitionReader(params, extraFile).Load(mDefinitions, root, path))
        return false;
    std::string name = mDefinitions.mDefaultControllerName;
    if (mHooks.mPreferredController) {
        if (std::string preferred = mHooks.mPreferredController(); !preferred.empty())
            name = std::move(preferred);
    }
    SelectControllerOnMessageThread(name);
    return true;
}

std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& path, const std::string& extraFile)
{
    return ControllerDefinitionReader(ControllerParamInfo(), extraFile).ParseControllerNames(path, true);
}

void OutputMidiManager::RegisterParamListeners()
{
    mListenedParamIds.clear();
    for (const ControllerDefinition& definition : mDefinitions.mDefinitions)
        for (const auto& entry : definition.mParamActions)
            mListenedParamIds.push_back(static_cast<uint32_t>(entry.first));
    std::sort(mListenedParamIds.begin(), mListenedParamIds.end());
    mListenedParamIds.erase(std::unique(mListenedParamIds.begin(), mListenedParamIds.end()), mListenedParamIds.end());
    if (mHooks.mListenToParam)
        for (const uint32_t id : mListenedParamIds)
            mHooks.mListenToParam(id);
}

bool OutputMidiManager::SelectControllerOnMessageThread(const std::string& name)
{
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || !messages->isThisTheMessageThread())
        return false;
    std::vector<std::string> devices;
    for (const juce::MidiDeviceInfo& device : juce::MidiOutput::getAvailableDevices())
        devices.push_back(device.name.toStdString());
    std::string input;
    std::string output;
    return SetCurrentController(FindController(name), devices, input, output) != 0;
}

namespace {

bool Matches(const std::string& device, const std::string& name, bool substring)
{
    return substring ? device.find(name) != std::string::npos : device == name;
}

int FirstIndexOf(const std::vector<std::string>& devices, const std::string& name)
{
    const auto found = std::find(devices.begin(), devices.end(), name);
    return found == devices.end() ? -1 : static_cast<int>(found - devices.begin());
}

} // namespace

int OutputMidiManager::SetCurrentController(const ControllerDefinition& definition,
                                            const std::vector<std::string>& devices, std::string& inputName,
                                            std::string& outputName)
{
    OLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController ", definition.mName);
    // The same controller again: its open device stays in use, wherever it is in the list.
    if (mCurrentPort && definition.mName == mCurrentControllerName && inputName.empty() && outputName.empty()
        && FirstIndexOf(devices, mOutputDeviceName) >= 0) {
        inputName = mInputDeviceName;
        outputName = mOutputDeviceName;
    }
    // A copy: closing may not outlive the definition it reads.
    const ControllerDefinition previous = FindController(mCurrentControllerName);
    CloseController(previous);
    timerCallback();
    StopTimer();
    mPendingChanges.clear();
    mLastValues.clear();

    mCurrentControllerName = definition.mName;
    SetMode(static_cast<uint8_t>(definition.mMidiForward));
    mInputDeviceName.clear();
    mOutputDeviceName.clear();
    mCurrentPort.reset();
    mPatchIdSetValues = definition.mPatchIdSetValues;
    mPatchIdGlobal = definition.mPatchIdGlobal;

    int status = 2;
    if (definition.mOpenOutput && !definition.mOutputNames.empty()) {
        int index = -1;
        const bool substring = definition.mSubstringMatch != 0;
        const bool hasInputNames = !definition.mInputNames.empty();
        if (!outputName.empty()) {
            index = FirstIndexOf(devices, outputName);
        } else {
            for (const std::string& device : devices) {
                OLOG("midi", CLog::kNotice, "OutputMidiManager::SetCurrentController Device found: ", device);
                for (size_t i = 0; i < definition.mOutputNames.size(); ++i) {
                    if (Matches(device, definition.mOutputNames[i], substring)) {
                        outputName = device;
                        index = FirstIndexOf(devices, device);
                        if (!hasInputNames)
                            inputName = device;
                    }
                    if (hasInputNames && i < definition.mInputNames.size()
                        && Matches(device, definition.mInputNames[i], substring))
                        inputName = device;
                }
            }
        }
        mRequestedOutputDeviceName = outputName;
        mCurrentPortName = outputName;
        status = SetMidiOutput(definition, inputName, outputName, index);
    }
    return status;
}

int OutputMidiManager::SetMidiOutput(const ControllerDefinition& definition, const std::string& inputName,
                                     const std::string& outputName, int deviceIndex)
{
    if (deviceIndex < 0) {
        ReportPortState(0);
        return 2;
    }
    if (mCurrentPort)
        mCurrentPort->UnlockPort();
    mInputDeviceName = inputName;
    mOutputDeviceName = outputName;
    mCurrentPort.reset();
    if (mPortFactory)
        mCurrentPort = mPortFactory->OpenPort(deviceIndex);
    if (!mCurrentPort) {
        OLOG("midi", CLog::kError, "OutputMidiManager::SetMidiOutput ", mOutputDeviceName, " Failed to open device");
        return 0;
    }
    OLOG("midi", CLog::kNotice, "OutputMidiManager::SetMidiOutput ", mOutputDeviceName, " open device");
    SendInitActions(definition);
    if (mHooks.mControllerOpened)
        mHooks.mControllerOpened(mCurrentControllerName);
    return 1;
}

void OutputMidiManager::SendInitActions(const ControllerDefinition& definition)
{
    for (const ControllerAction& action : definition.mInitActions)
        SendAction(action, ParamValue::FromFloat(1.0f));
}

void OutputMidiManager::CloseController(const ControllerDefinition& definition)
{
    timerCallback();
    for (const ControllerAction& action : definition.mCloseActions)
        SendAction(action, ParamValue::FromFloat(0.0f));
}

} // namespace Ondrel::WrapperLib
