#pragma once

// A sample instrument for tests: a catalogue entry with samples, a data
// folder holding its samples root, short WAV files, and a parameter host
// that stands in for the controller.
#include "../../basictools/tests/ScopedEnvironment.h"
#include "../../basictools/tests/TemporaryFolder.h"
#include "Actions/ISampleParamHost.h"
#include "Actions/SamplesManager.h"
#include "Catalogue/InstrumentCatalogueFixture.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Params/IParamListener.h"
#include "files/Resources.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace SamplesTest {

inline constexpr uint32_t kSampler = 15; // an instrument with sample slots
inline constexpr const char* kSamplerName = "Fixture Sampler";

// Writes a few hundred frames of silence as a WAV file (folders created).
inline std::string WriteWav(const std::string& path, int frames = 300)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto stream = std::make_unique<juce::FileOutputStream>(juce::File(path));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), 44100.0, 1, 16, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error("no WAV writer for " + path);
    stream.release();
    juce::AudioBuffer<float> buffer(1, frames);
    buffer.clear();
    writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    return path;
}

// The controller's side: data parameters by id, writes recorded, listeners
// told synchronously about every write (as the controller's setter does).
class FakeParamHost : public Ondrel::WrapperLib::ISampleParamHost {
public:
    struct Write {
        int32_t tag;
        uint32_t id;
        std::string bytes;
    };
    struct State {
        std::map<uint32_t, std::string> data;
        std::map<uint32_t, std::vector<Ondrel::WrapperLib::IParamListener*>> listeners;
        std::vector<Write> writes;
        bool presetManager = true;
        bool browser = true;
        int32_t nextTag = 13;
    };

    explicit FakeParamHost(std::shared_ptr<State> state) : mState(std::move(state)) {}

    bool HasPresetManager() const override { return mState->presetManager; }
    void RequirePresetBrowserController() const override
    {
        if (!mState->browser)
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    }
    int32_t TakeSourceTag() override { return mState->nextTag++; }
    void Listen(uint32_t id, Ondrel::WrapperLib::IParamListener* listener) override
    {
        mState->listeners[id].push_back(listener);
    }
    void SetParamData(int32_t tag, uint32_t id, const void* bytes, size_t size) override
    {
        const std::string value(static_cast<const char*>(bytes), size);
        mState->data[id] = value;
        mState->writes.push_back({tag, id, value});
        NotifyListeners(*mState, id, tag);
    }
    std::optional<std::string> GetParamData(uint32_t id) override
    {
        const auto found = mState->data.find(id);
        return found == mState->data.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::string GetPresetName(uint32_t id) override { return "Param" + std::to_string(id); }

    // Another writer (the host, a preset) changes a parameter.
    static void WriteFromOutside(State& state, uint32_t id, const std::string& bytes, int32_t tag = 0)
    {
        state.data[id] = bytes;
        state.writes.push_back({tag, id, bytes});
        NotifyListeners(state, id, tag);
    }

private:
    static void NotifyListeners(State& state, uint32_t id, int32_t tag)
    {
        const std::string bytes = state.data[id];
        const auto listeners = state.listeners[id];
        for (auto* listener : listeners)
            listener->ParamChangedNotification(id, Ondrel::WrapperLib::ParamValue::FromData(bytes.data(), bytes.size()),
                                               static_cast<uint32_t>(tag));
    }

    std::shared_ptr<State> mState;
};

// Records what a samples manager tells its listeners.
class RecordingSampleListener : public Ondrel::JuceOndrelLib::ISamplesManager::IListener {
public:
    struct State {
        unsigned id;
        unsigned code;
        std::string path;
    };
    void OnSampleState(unsigned paramId, unsigned code, const std::string& path) override
    {
        mStates.push_back({paramId, code, path});
    }
    void OnSamplesManagerDestroyed(Ondrel::JuceOndrelLib::ISamplesManager* manager) override
    {
        mDestroyed.push_back(manager);
    }
    void SamplesManagerReplaced(Ondrel::JuceOndrelLib::ISamplesManager*, Ondrel::JuceOndrelLib::ISamplesManager*) override
    {
    }
    std::vector<State> mStates;
    std::vector<Ondrel::JuceOndrelLib::ISamplesManager*> mDestroyed;
};

// A data folder whose samples root belongs to the fixture instrument, with
// the catalogue naming it; the resource lookup reads the folder afresh.
class SamplerFolders {
public:
    SamplerFolders() : mData("ORVEX_DATA_DIR", std::optional<std::string>(mFolder.Path()))
    {
        CSingleton<Ondrel::Resources>::DestroyInstance();
        mCatalogue.SetEntry(kSampler, Ondrel::InstrumentCatalogue::Entry{kSamplerName, 0, "fixture", 0, "", ""});
        mRoot = mFolder.Path() + "/Ondrel/Samples/" + kSamplerName;
        std::filesystem::create_directories(mRoot);
    }
    ~SamplerFolders() { CSingleton<Ondrel::Resources>::DestroyInstance(); }
    SamplerFolders(const SamplerFolders&) = delete;
    SamplerFolders& operator=(const SamplerFolders&) = delete;

    const std::string& Root() const { return mRoot; }
    const std::string& Data() const { return mFolder.Path(); }

private:
    TemporaryFolder mFolder;
    ScopedEnvironment mData;
    Ondrel::InstrumentCatalogueFixture mCatalogue;
    std::string mRoot;
};

// Parameter names of the fixture's slots: Sample<n> and Path<n>.
inline unsigned FixtureParamId(const std::string& name)
{
    if (name.rfind("Sample", 0) == 0)
        return 1000u + static_cast<unsigned>(std::stoul(name.substr(6)));
    if (name.rfind("Path", 0) == 0)
        return 2000u + static_cast<unsigned>(std::stoul(name.substr(4)));
    return 0xFFFFFFFFu;
}

// A "samplesmanager" node with slots 1..count (optional extra attributes).
inline std::string ManagerNode(int count, const std::string& attributes = "")
{
    std::string text = "<samplesmanager " + attributes + ">";
    for (int slot = 1; slot <= count; ++slot)
        text += "<sample param='Sample" + std::to_string(slot) + "' processor_param='Path" + std::to_string(slot) +
                "'/>";
    return text + "</samplesmanager>";
}

// Builds a manager from node text over the fake host (null state: no host).
inline std::unique_ptr<Ondrel::WrapperLib::SamplesManager> MakeManager(const std::string& nodeText,
                                                                       const std::shared_ptr<FakeParamHost::State>& state,
                                                                       uint32_t instrument = kSampler)
{
    std::string text = nodeText;
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared shared;
    std::unique_ptr<Ondrel::WrapperLib::ISampleParamHost> host;
    if (state)
        host = std::make_unique<FakeParamHost>(state);
    return Ondrel::WrapperLib::SamplesManager::Create(document.first_node(), FixtureParamId, std::move(host), shared,
                                                      instrument);
}

} // namespace SamplesTest
