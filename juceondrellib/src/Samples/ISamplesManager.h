#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Result codes of loading or resolving a sample reference.
enum SampleResult : unsigned {
    kSampleSuccess = 0,
    kSampleInternalError = 1,
    kSampleNoIndexer = 2,
    kSamplePathNotIndexed = 3,
    kSampleFolderMissing = 4,
    kSampleFolderIsFile = 5,
    kSampleFileMissing = 6,
    kSampleBadExtension = 7,
    kSampleBadDependency = 8,
    kSampleEmpty = 9,
    kSamplePathTooLong = 10,
};

// The sample side of an instrument's presets as the GUI sees it: sample
// references held in data parameters, resolved against numbered folders.
class ISamplesManager {
public:
    static constexpr size_t kPathBytes = 256;
    static constexpr size_t kMaxPathLength = kPathBytes - 1;
    static constexpr int32_t kAbsolutePath = -1;

    // The reference stored in a sample parameter: a path relative to folder
    // mFolderIndex, or absolute with index -1. Plain data; the path is always
    // NUL-terminated and zero-filled.
    struct AudioSample {
        AudioSample() = default;
        // The text is cut to 255 bytes.
        AudioSample(const std::string& text, int32_t status, int32_t folderIndex);

        bool operator==(const AudioSample& other) const;

        char mPath[kPathBytes] = {};
        uint64_t mPathLength = 0;
        int32_t mStatus = -1; // 0 in every record that names a file
        int32_t mFolderIndex = -1;
    };

    class IListener {
    public:
        virtual ~IListener() = default;
        // The state of the slot whose sample parameter is paramId, with the path tried.
        virtual void OnSampleState(unsigned paramId, unsigned code, const std::string& path) = 0;
        // The manager goes away: drop every pointer to it.
        virtual void OnSamplesManagerDestroyed(ISamplesManager* manager) = 0;
        virtual void SamplesManagerReplaced(ISamplesManager* old, ISamplesManager* replacement) = 0;
    };

    ISamplesManager() = default;
    ISamplesManager(const ISamplesManager&) = delete;
    ISamplesManager& operator=(const ISamplesManager&) = delete;
    // Tells every listener, in set order.
    virtual ~ISamplesManager();

    // Registers a folder or finds it; false with index -1 when refused.
    virtual bool AddSamplesFolder(const std::string& path, int& index) = 0;
    // Finds the file of a record; writes no parameter.
    virtual unsigned ResolveSamplePath(const AudioSample& sample, std::string& fullPath) = 0;
    // Replaces a folder; an empty path frees the slot.
    virtual bool SetSamplesFolder(int index, const std::string& path) = 0;
    virtual unsigned LoadSample(const AudioSample& sample, unsigned paramId, bool storeRecord,
                                std::string& fullPath) = 0;
    virtual unsigned LoadSampleFromPath(const std::string& path, unsigned paramId, bool storePath) = 0;
    virtual unsigned SetSamplePath(const std::string& path, unsigned paramId) = 0;
    virtual std::string GetSamplesRootFolder() = 0;
    virtual AudioSample GetAudioSample(unsigned paramId) = 0;
    virtual const std::vector<unsigned>& GetSampleParamIds() = 0;
    virtual const std::vector<std::string>& GetSampleExtensions() = 0;

    // The stored byte form of a record (a portable binary archive).
    static std::string SerializeAudioSample(const AudioSample& sample);
    // Never throws: empty or NUL-led input gives the empty record; unreadable
    // input is logged and keeps the fields read before the fault.
    static AudioSample DeserializeAudioSample(const std::string& bytes);
    static AudioSample GetAudioSampleFromData(const void* data, uint32_t length);
    // The samples root folder of an instrument (by its full name); it may not exist.
    static std::string GetDefaultSamplesFolder(const std::string& name);

    // Registered listeners, not owned; they insert and erase themselves.
    std::set<IListener*> mListeners;
};

// Whether the instrument may have a samples manager.
bool UsesSamples(uint32_t instrumentId);
std::string ErrorCodeToString(unsigned code);
// The first mPathLength characters of the record's path.
std::string GetAudioSamplePath(const ISamplesManager::AudioSample& sample);

} // namespace Ondrel::JuceOndrelLib
