/*
 * Keeps two parameters per slot in step: the sample reference and the path handed to the
 * processor. A changed reference is resolved against the registered folders and written to the
 * processor parameter, and a changed processor path is turned back into a reference. Either write
 * would notify this class again, so mWritingParam is set meanwhile and notifications arriving then
 * are ignored. Index n in mSampleParamIds and in mProcessorParamIds is the same slot, and
 * listeners are told the outcome when a reference is loaded.
 */
#include "Actions/SamplesManager.h"

#include "Actions/ControllerSampleParamHost.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Samples/SamplePaths.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Ondrel::WrapperLib {
namespace fs = std::filesystem;
using JuceOndrelLib::ErrorCodeToString;
using JuceOndrelLib::SamplePaths::Join;
using JuceOndrelLib::SamplePaths::WeaklyCanonical;

namespace {

constexpr unsigned kUnknownParam = 0xFFFFFFFFu;
// Limits the stored reference in LoadSampleFromPath and the resolved full path in LoadSample.
constexpr size_t kMaxStoredPath = 255;
// Counted without the terminator: a path of 259 characters is accepted and written as 260 bytes.
constexpr size_t kMaxProcessorPath = 259;

// Sets the flag for the life of the guard and restores it afterwards.
class WritingGuard {
public:
    // The earlier value is kept because guards nest: SetParamData runs inside
    // ParamChangedNotification, and the end of the inner guard must leave the flag on for the
    // outer one.
    explicit WritingGuard(bool& flag) : mFlag(flag), mPrevious(flag) { mFlag = true; }
    ~WritingGuard() { mFlag = mPrevious; }
    WritingGuard(const WritingGuard&) = delete;
    WritingGuard& operator=(const WritingGuard&) = delete;

private:
    bool& mFlag;
    bool mPrevious;
};

std::string WithTerminator(const std::string& text)
{
    // c_str() may be read up to and including its final NUL, so the result carries that NUL as a
    // real byte: "ab" becomes three bytes.
    return std::string(text.c_str(), text.size() + 1);
}

} // namespace

std::unique_ptr<SamplesManager> SamplesManager::Create(const rapidxml::xml_node<char>* node,
                                                       const std::string& /*name*/,
                                                       const std::function<unsigned(const std::string&)>& nameToId,
                                                       BaseController* controller,
                                                       JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                       uint32_t instrument)
{
    // Without a controller the host stays null, and the constructor answers that with an
    // exception.
    std::unique_ptr<ISampleParamHost> host;
    if (controller != nullptr)
        host = std::make_unique<ControllerSampleParamHost>(*controller);
    return Create(node, nameToId, std::move(host), shared, instrument);
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const rapidxml::xml_node<char>* node,
                                                       const std::function<unsigned(const std::string&)>& nameToId,
                                                       std::unique_ptr<ISampleParamHost> host,
                                                       JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                       uint32_t instrument)
{
    if (node == nullptr)
        throw CException("No samplesmanager node.", __FILE__, __LINE__);
    const std::function<unsigned(const std::string&)> mapper = [&nameToId](const std::string& paramName) {
        const unsigned id = nameToId(paramName);
        // Thrown while the node is still being read, before the constructor has registered any
        // listener.
        if (id == kUnknownParam)
            throw CException("[SAMPLES MANAGER] unknown parameter " + paramName, __FILE__, __LINE__);
        return id;
    };
    SampleNodeContents<unsigned> contents = SampleExportHelper::GetAllParametersAndExtensions<unsigned>(
        *const_cast<rapidxml::xml_node<char>*>(node), shared, mapper,
        InstrumentCatalogue::GetFullName(instrument, true));
    return std::unique_ptr<SamplesManager>(new SamplesManager(std::move(host), std::move(contents), instrument));
}

SamplesManager::SamplesManager(std::unique_ptr<ISampleParamHost> host, SampleNodeContents<unsigned> contents,
                               uint32_t instrument)
    : mHost(std::move(host)), mRootFolder(contents.mRootFolder), mInstrumentId(instrument)
{
    // Instrument 0 is let through without this check.
    if (instrument != 0 && !JuceOndrelLib::UsesSamples(instrument))
        throw CException("[SamplesManager] You need to add the current instrumentId to `JuceOndrelLib::UsesSamples`",
                         __FILE__, __LINE__);
    if (!mHost)
        throw CException("[SamplesManager] Controller not initialized", __FILE__, __LINE__);
    if (!mHost->HasPresetManager())
        throw CException("[SamplesManager] Preset Manager not initialized", __FILE__, __LINE__);
    mSourceTag = mHost->TakeSourceTag();
    for (const unsigned id : contents.mSampleParams)
        mHost->Listen(id, this);
    for (const unsigned id : contents.mProcessorParams)
        mHost->Listen(id, this);
    int rootIndex = -1;
    mFolders.Add(mRootFolder, rootIndex);
    mHost->RequirePresetBrowserController();
    // The lists are filled after the listening has begun. A notification arriving earlier finds no
    // slot for its id and changes nothing.
    mSampleParamIds = std::move(contents.mSampleParams);
    mProcessorParamIds = std::move(contents.mProcessorParams);
    mExtensions = std::move(contents.mExtensions);
    mExportSubfolders = std::move(contents.mExportSubfolders);
    mIgnoreExportExt = std::move(contents.mIgnoreExportExt);
    mIgnoreExportFolders = std::move(contents.mIgnoreExportFolders);
    mFullInAppExport = contents.mFullInAppExport;
}

SamplesManager::~SamplesManager() = default;

// Gives the index shared by the parallel lists, or -1 for an id that is no sample parameter. If an
// id is listed twice, the first slot wins.
int SamplesManager::SlotOfSample(unsigned id) const
{
    const auto found = std::find(mSampleParamIds.begin(), mSampleParamIds.end(), id);
    return found == mSampleParamIds.end() ? -1 : static_cast<int>(found - mSampleParamIds.begin());
}

int SamplesManager::SlotOfProcessorPath(unsigned id) const
{
    const auto found = std::find(mProcessorParamIds.begin(), mProcessorParamIds.end(), id);
    return found == mProcessorParamIds.end() ? -1 : static_cast<int>(found - mProcessorParamIds.begin());
}

bool SamplesManager::AddSamplesFolder(const std::string& path, int& index)
{
    return mFolders.Add(path, index);
}

bool SamplesManager::SetSamplesFolder(int index, const std::string& path)
{
    return mFolders.Set(index, path);
}

// Searches the folders in slot order and takes the first match; the folder index in the reference
// matters only when it says the path is absolute. On failure fullPath holds the last place tried,
// which the caller logs and passes on.
unsigned SamplesManager::ResolveSamplePath(const AudioSample& sample, std::string& fullPath)
{
    // mPath is a fixed array and may be full without a terminator, so the length is bounded by its
    // size.
    const std::string path(sample.mPath, strnlen(sample.mPath, sizeof(sample.mPath)));
    fullPath = path;
    if (path.empty())
        return JuceOndrelLib::kSampleEmpty;
    std::error_code error;
    // An existing absolute file is accepted whatever its extension. One that is gone falls through
    // to the folder search.
    if (sample.mFolderIndex == kAbsolutePath && fs::exists(path, error))
        return JuceOndrelLib::kSampleSuccess;
    // This runs for every slot of every preset load: one status call per folder, and one more for the
    // folder itself only when the last one fails, since only the last folder's reason is returned.
    unsigned code = JuceOndrelLib::kSamplePathNotIndexed;
    const std::string* lastMissedFolder = nullptr;
    int visited = 0;
    // Slots can be empty in between, so the loop counts the folders it has met instead of stopping
    // at index Count().
    for (int slot = 0; slot < FilePathIndexer::kCapacity && visited < mFolders.Count(); ++slot) {
        const std::string& folder = mFolders.Slot(slot);
        if (folder.empty())
            continue;
        ++visited;
        fullPath = Join(folder, path);
        lastMissedFolder = nullptr;
        if (!fs::exists(fs::status(fullPath, error))) {
            lastMissedFolder = &folder;
            code = JuceOndrelLib::kSampleFileMissing;
        } else if (std::find(mExtensions.begin(), mExtensions.end(),
                             JuceOndrelLib::DeclarativeUI::UIBuilderUtils::GetLowerCaseExtension(fullPath)) ==
                   mExtensions.end()) {
            code = JuceOndrelLib::kSampleBadExtension;
        } else {
            return JuceOndrelLib::kSampleSuccess;
        }
    }
    if (lastMissedFolder != nullptr) {
        const fs::file_status folderStatus = fs::status(*lastMissedFolder, error);
        if (!fs::exists(folderStatus))
            code = JuceOndrelLib::kSampleFolderMissing;
        else if (fs::is_regular_file(folderStatus))
            code = JuceOndrelLib::kSampleFolderIsFile;
    }
    return code;
}

// A reference that can't be resolved empties the processor path, so the previous file does not
// stay there, but the reference itself is left alone and can be resolved on a later reload. An id
// that is no sample parameter changes nothing.
unsigned SamplesManager::LoadSample(const AudioSample& sample, unsigned paramId, bool storeRecord,
                                    std::string& fullPath)
{
    fullPath.clear();
    const int slot = SlotOfSample(paramId);
    if (slot < 0)
        return JuceOndrelLib::kSampleInternalError;
    const unsigned processorId = mProcessorParamIds[static_cast<size_t>(slot)];
    const unsigned code = ResolveSamplePath(sample, fullPath);
    if (code != JuceOndrelLib::kSampleSuccess) {
        SetParamData(processorId, "");
        return code;
    }
    if (fullPath.size() > kMaxStoredPath) {
        SetParamData(processorId, "");
        return JuceOndrelLib::kSamplePathTooLong;
    }
    SetParamData(processorId, fullPath);
    // LoadAndReport passes false here, since the reference it loads was just read from this very
    // parameter.
    if (storeRecord)
        SetParamData(paramId, SerializeAudioSample(sample));
    return JuceOndrelLib::kSampleSuccess;
}

// Derives the reference from a file path. With /s registered, "/s/User/a.wav" is stored as
// "User/a.wav" with that folder's index; "/x/a.wav" lies in no folder and is stored whole as
// absolute. With storePath the processor parameter is written too.
unsigned SamplesManager::LoadSampleFromPath(const std::string& path, unsigned paramId, bool storePath)
{
    const std::string full = WeaklyCanonical(path);
    std::string stored = full;
    int folderIndex = kAbsolutePath;
    for (int i = 0; i < mFolders.Count(); ++i) {
        std::string folder;
        if (mFolders.GetFolderPath(i, folder) != JuceOndrelLib::kSampleSuccess) {
            OLOG("internal", CLog::kError, "Unable to reconstruct path ", i);
            continue;
        }
        // The folder takes the same form as the file path, because the comparison below works on
        // plain text.
        folder = WeaklyCanonical(folder);
        // Only a whole folder name is a match: /a/b does not hold /a/bc/x.
        const bool inside = !folder.empty() && folder.size() <= full.size() &&
                            full.compare(0, folder.size(), folder) == 0 &&
                            (full.size() == folder.size() || full[folder.size()] == '/' || folder.back() == '/');
        if (inside) {
            stored = full.substr(folder.size());
            // Cutting off /s leaves "/User/a.wav", which would read as absolute with its slash. A
            // folder that itself ends in a slash leaves none to remove.
            if (!stored.empty() && stored.front() == '/')
                stored.erase(0, 1);
            folderIndex = i;
            break;
        }
    }
    // A cut reference would name another file: refuse it whole.
    if (stored.size() > kMaxStoredPath)
        return JuceOndrelLib::kSamplePathTooLong;
    const int slot = SlotOfSample(paramId);
    if (slot >= 0)
        SetParamData(paramId, SerializeAudioSample(AudioSample(stored, 0, folderIndex)));
    if (!storePath)
        return JuceOndrelLib::kSampleSuccess;
    if (slot < 0)
        return JuceOndrelLib::kSampleInternalError;
    const unsigned processorId = mProcessorParamIds[static_cast<size_t>(slot)];
    // By now the reference has been rewritten; what is left is to empty the processor parameter.
    if (path.empty()) {
        SetParamData(processorId, "");
        return JuceOndrelLib::kSampleEmpty;
    }
    if (path.size() > kMaxProcessorPath) {
        SetParamData(processorId, "");
        return JuceOndrelLib::kSamplePathTooLong;
    }
    // The path goes out as it was given, not in the canonical form used for the reference.
    SetParamData(processorId, WithTerminator(path));
    return JuceOndrelLib::kSampleSuccess;
}

// Writes straight to the given parameter, without a slot lookup or a reference. A path that is too
// long empties the parameter rather than being cut, as a cut one would name another file.
unsigned SamplesManager::SetSamplePath(const std::string& path, unsigned paramId)
{
    if (path.size() > kMaxProcessorPath) {
        SetParamData(paramId, "");
        return JuceOndrelLib::kSamplePathTooLong;
    }
    SetParamData(paramId, WithTerminator(path));
    return JuceOndrelLib::kSampleSuccess;
}

SamplesManager::AudioSample SamplesManager::GetAudioSample(unsigned paramId)
{
    if (SlotOfSample(paramId) < 0)
        return {};
    // A parameter without data is read as an empty text, so the slot needs no special case here.
    return DeserializeAudioSample(mHost->GetParamData(paramId).value_or(std::string()));
}

void SamplesManager::SetParamData(unsigned id, const std::string& bytes)
{
    const WritingGuard guard(mWritingParam);
    mHost->SetParamData(mSourceTag, id, bytes.data(), bytes.size());
}

void SamplesManager::ParamChangedNotification(uint32_t id, const ParamValue& /*value*/, uint32_t /*source*/)
{
    if (mWritingParam)
        return;
    // One guard spans the whole handling, which also covers the write in OnProcessorPathChanged
    // that goes to the host without SetParamData.
    const WritingGuard guard(mWritingParam);
    if (SlotOfSample(id) >= 0) {
        LoadAndReport(id);
        return;
    }
    const int slot = SlotOfProcessorPath(id);
    if (slot >= 0)
        OnProcessorPathChanged(static_cast<size_t>(slot));
}

void SamplesManager::LoadAndReport(unsigned sampleId)
{
    std::string fullPath;
    const unsigned code = LoadSample(GetAudioSample(sampleId), sampleId, false, fullPath);
    // An empty slot is an ordinary state and is not logged, though listeners still hear of it.
    if (code != JuceOndrelLib::kSampleSuccess && code != JuceOndrelLib::kSampleEmpty && !fullPath.empty())
        OLOG("preset", CLog::kError, "Missing sample: " + fullPath + ": " + ErrorCodeToString(code));
    // Iterates over a copy, so a listener may change the set from its callback. One removed during
    // the round may still be called in it.
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->OnSampleState(sampleId, code, fullPath);
}

void SamplesManager::OnProcessorPathChanged(size_t slot)
{
    const unsigned processorId = mProcessorParamIds[slot];
    const unsigned sampleId = mSampleParamIds[slot];
    const std::string data = mHost->GetParamData(processorId).value_or(std::string());
    // The data may or may not carry a terminator; the text ends at the first NUL or at the end of
    // the data.
    std::string text(data.c_str(), strnlen(data.c_str(), data.size()));
    const bool absolute = !text.empty() && text.front() == '/';
    if (!absolute && !text.empty())
        text = mRootFolder + "/" + text;
    std::string full;
    const unsigned code = ResolveSamplePath(GetAudioSample(sampleId), full);
    // The path already names the file of the current reference, so the reference stays untouched.
    // A relative path is still written back in full: with root /s, "User/a.wav" becomes
    // "/s/User/a.wav".
    if (code == JuceOndrelLib::kSampleSuccess && WeaklyCanonical(full) == WeaklyCanonical(text)) {
        if (!absolute) {
            const std::string bytes = WithTerminator(text);
            mHost->SetParamData(BaseController::kSourceEngine, processorId, bytes.data(), bytes.size());
        }
        return;
    }
    // The reference follows the new path. An absolute path is already in the processor parameter,
    // so that one is written again only for a relative or empty text.
    LoadSampleFromPath(text, sampleId, !absolute);
}

void SamplesManager::ReloadAllSamples()
{
    // Listeners run inside this loop, so it walks a copy of the ids.
    for (const unsigned id : std::vector<unsigned>(mSampleParamIds))
        LoadAndReport(id);
}

// Resolves and reports without writing a parameter or logging, unlike ReloadAllSamples, so it can
// tell listeners the current state without causing a load.
void SamplesManager::NotifyAllSampleStates()
{
    for (const unsigned id : mSampleParamIds) {
        std::string fullPath;
        const unsigned code = ResolveSamplePath(GetAudioSample(id), fullPath);
        const std::set<IListener*> listeners = mListeners;
        for (IListener* listener : listeners)
            listener->OnSampleState(id, code, fullPath);
    }
}

// The same description that the XML reader builds, taken from the live manager. Ids become preset
// names in slot order, so sub-folder n still belongs to sample n.
SampleExportHelper SamplesManager::GetSampleExportHelper()
{
    SampleExportHelper helper;
    for (const unsigned id : mSampleParamIds)
        helper.mSampleParamNames.push_back(mHost->GetPresetName(id));
    for (const unsigned id : mProcessorParamIds)
        helper.mProcessorParamNames.push_back(mHost->GetPresetName(id));
    helper.mIgnoreExportExt = mIgnoreExportExt;
    helper.mIgnoreExportFolders = mIgnoreExportFolders;
    helper.mExportSubfolders = mExportSubfolders;
    helper.mRootFolder = mRootFolder;
    helper.mFullInAppExport = mFullInAppExport;
    return helper;
}

} // namespace Ondrel::WrapperLib
