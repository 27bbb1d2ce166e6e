#pragma once

#include "FileWidgetTestSupport.h"
#include "LogLines.h"
#include "SampleBrowser/NewSampleBankList.h"
#include "SampleBrowser/NewSampleList.h"
#include "Samples/ISamplesManager.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

// The samples manager as the sample browsers see it: the root folder only.
class RootSamplesManager : public Ondrel::JuceOndrelLib::ISamplesManager {
public:
    bool AddSamplesFolder(const std::string&, int& index) override { return (index = -1), false; }
    unsigned ResolveSamplePath(const AudioSample&, std::string&) override { return 0; }
    bool SetSamplesFolder(int, const std::string&) override { return false; }
    unsigned LoadSample(const AudioSample&, unsigned, bool, std::string&) override { return 0; }
    unsigned LoadSampleFromPath(const std::string&, unsigned, bool) override { return 0; }
    unsigned SetSamplePath(const std::string&, unsigned) override { return 0; }
    std::string GetSamplesRootFolder() override { return mRoot; }
    AudioSample GetAudioSample(unsigned) override { return {}; }
    const std::vector<unsigned>& GetSampleParamIds() override { return mIds; }
    const std::vector<std::string>& GetSampleExtensions() override { return mExtensions; }

    std::string mRoot;
    std::vector<unsigned> mIds;
    std::vector<std::string> mExtensions{".wav"};
};

// A short mono sample written by JUCE's WAV writer.
inline void WriteWav(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto stream = std::make_unique<juce::FileOutputStream>(juce::File(path));
    stream->setPosition(0);
    stream->truncate();
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(stream.get(), 44100.0, 1, 16, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error("no WAV writer for " + path);
    (void)stream.release();
    juce::AudioBuffer<float> buffer(1, 64);
    buffer.clear();
    writer->writeFromAudioSampleBuffer(buffer, 0, buffer.getNumSamples());
}

// A sample-path parameter's controller: its value is a text that stays a data
// value when emptied; notified writes come back to the view, as in the plug-in.
class SamplePathController : public FakeController {
public:
    SamplePathController(FakeParameter parameter, int id, ControllerCalls* calls, DUI::IViewControlled* view)
        : FakeController(parameter, id, calls), mView(view), mIsData(!parameter.data.empty())
    {
    }
    bool IsDataParam() const override { return mIsData; }
    std::string GetValueAsString() const override { return mValue; }
    void SetData(const void* data, int32_t size, bool notify) override
    {
        FakeController::SetData(data, size, notify);
        mValue.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(GetBoundParamId());
    }
    // A value that comes from elsewhere (a preset): the view is not told.
    void SetFromHost(const std::string& value) { mValue = value; }

private:
    DUI::IViewControlled* mView;
    bool mIsData;
    std::string mValue;
};

// The widgets' bench with a samples root ("Samples/" in its resources) behind
// the build context's samples manager and the shared "MessagePopup".
class SampleBench : public FileBench {
public:
    SampleBench()
    {
        mManager.mRoot = Folder("Samples");
        Shared().mSamplesManager = &mManager;
    }
    // Builds without a samples manager from now on.
    void ForgetSamplesManager() { Shared().mSamplesManager = nullptr; }
    // The root without a trailing separator.
    std::string RootFolder() const { return mManager.mRoot; }
    // A WAV below the root; the full path.
    std::string Sample(const std::string& relative)
    {
        const std::string path = mManager.mRoot + "/" + relative;
        WriteWav(path);
        return path;
    }
    std::string Dir(const std::string& relative)
    {
        const std::string path = mManager.mRoot + "/" + relative;
        std::filesystem::create_directories(path);
        return path;
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* binding) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        auto* controller =
            new SamplePathController(mParameters[static_cast<std::size_t>(id)], id, &Calls(), binding);
        mControllers[id] = controller;
        return controller;
    }
    // The last controller made for a parameter (owned by its view).
    SamplePathController& Controller(int id) { return *mControllers.at(id); }
    // The data writes as (id, text), taken.
    std::vector<std::pair<int, std::string>> TakeWrites()
    {
        std::vector<std::pair<int, std::string>> writes;
        for (const auto& [id, bytes] : Calls().data)
            writes.emplace_back(id, std::string(bytes.begin(), bytes.end()));
        Calls().data.clear();
        return writes;
    }
    // Builds body beside the message popup; throws with the build's error.
    void MustBuildWithPopup(const std::string& body) { MustBuild(body + kMessagePopupXml); }
    bool BuildWithPopup(const std::string& body) { return Build(body + kMessagePopupXml); }

    RootSamplesManager mManager;
    std::map<int, SamplePathController*> mControllers;
};

// A list of that name inside a zoomable view that shows it.
inline std::string InView(const std::string& name, const std::string& tag, const std::string& attributes,
                          int width = 200, int height = 300)
{
    return "<zoomablecomponent title='" + name + " View' x='0' y='0' w='" + std::to_string(width) + "' h='" +
           std::to_string(height) + "' attached_comp='" + name + "' zooming='false'><" + tag + " title='" + name +
           "' x='0' y='0' w='" + std::to_string(width) + "' h='100' check-bounds='false' " + attributes +
           "/></zoomablecomponent>";
}

// What the lists tell their owner, in order.
class OwnerJournal : public Ondrel::JuceOndrelLib::NewSampleList::Owner,
                     public Ondrel::JuceOndrelLib::NewSampleBankList::Owner {
public:
    void OnMoveToBankList() override { mCalls.push_back("MoveToBankList"); }
    void LoadSample(const std::string& name, bool clear, int64_t level) override
    {
        mCalls.push_back("Load " + Short(name) + (clear ? " clear" : "") + " " + std::to_string(level));
    }
    void LoadCueSample(const std::string& name, int64_t level) override
    {
        mCalls.push_back("Cue " + Short(name) + " " + std::to_string(level));
    }
    void RemoveSample(const std::string& name) override { mCalls.push_back("Remove " + Short(name)); }
    void OnItemDoubleClicked(const std::string& name) override { mCalls.push_back("DoubleClicked " + Short(name)); }
    void OnBankSelected(const std::string& name, bool factory) override
    {
        mCalls.push_back("Bank " + Short(name) + (factory ? " factory" : " user"));
    }
    void OnBankDeleted(const std::string& name) override { mCalls.push_back("BankDeleted " + Short(name)); }
    void OnMoveToSampleList() override { mCalls.push_back("MoveToSampleList"); }

    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

private:
    // File names stand for paths.
    static std::string Short(const std::string& path) { return std::filesystem::path(path).filename().string(); }
    std::vector<std::string> mCalls;
};

// The log lines of one category (the icon font's absence is logged in another).
inline std::vector<LogLines::Line> LinesOf(const LogLines& log, const std::string& category)
{
    std::vector<LogLines::Line> lines;
    for (const LogLines::Line& line : log.Lines())
        if (line.category == category)
            lines.push_back(line);
    return lines;
}

// The shown texts of a list's rows.
template <class List>
std::vector<std::string> RowTexts(const List& list)
{
    std::vector<std::string> texts;
    for (const auto& item : list.GetItems())
        texts.push_back(item->GetText());
    return texts;
}

} // namespace OrvexTest

namespace OrvexTest {

// A "newsamplebrowser" named SB with its six children; parameters by role.
struct BrowserXml {
    std::string params = "<multiple_params title='sample-path-1' param='S1'/>";
    std::string attributes = "default-bank='Pads' default-sample='' default-user-bank='My Bank'";
    std::string listAttributes = "text-color='#FFD0D0D0' text-color-selected='#FFFFA000' item-height='24'";
    std::vector<std::string> without; // suffixes of children left out

    std::string Child(const std::string& suffix, const std::string& xml) const
    {
        return std::find(without.begin(), without.end(), suffix) == without.end() ? xml : std::string();
    }
    std::string View(const std::string& suffix, const std::string& tag, int x) const
    {
        return Child(suffix, "<zoomablecomponent title='SB" + suffix + " View' x='" + std::to_string(x) +
                                 "' y='40' w='130' h='250' attached_comp='SB" + suffix + "' zooming='false'><" + tag +
                                 " title='SB" + suffix + "' x='0' y='0' w='180' h='100' check-bounds='false' " +
                                 listAttributes + "/></zoomablecomponent>");
    }
    std::string Text() const
    {
        return "<newsamplebrowser title='SB' x='0' y='0' w='400' h='300' bg-color='#FF181C20' " + attributes + ">" +
               params + View("_FactoryBankList", "newsamplebanklist", 0) +
               View("_UserBankList", "newsamplebanklist", 135) + View("_SampleList", "newsamplelist", 270) +
               Child("_Close", "<button title='SB_Close' x='360' y='0' w='30' h='30'/>") +
               Child("_ImportFolder", "<button title='SB_ImportFolder' x='0' y='0' w='80' h='30'/>") +
               Child("_ImportSample", "<button title='SB_ImportSample' x='90' y='0' w='80' h='30'/>") +
               "</newsamplebrowser>";
    }
};

// Parameters by id: 0-2 sample paths S1-S3, 3 the cue, 4 a selector of
// three, 5 a float, 6 a selector of four.
inline std::vector<FakeParameter> SampleParameters()
{
    std::vector<FakeParameter> parameters;
    for (const char* name : {"S1", "S2", "S3", "Cue"})
        parameters.push_back(DataParameter(name, 256));
    FakeParameter slot;
    slot.name = "Slot";
    slot.items = {"1", "2", "3"};
    parameters.push_back(slot);
    FakeParameter level;
    level.name = "Level";
    parameters.push_back(level);
    FakeParameter slot4 = slot;
    slot4.name = "Slot4";
    slot4.items.push_back("4");
    parameters.push_back(slot4);
    return parameters;
}

} // namespace OrvexTest
