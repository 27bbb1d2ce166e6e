#include "sndfile_wrapper.h"

#include "BoundedFile.h"
#include "CLog.h"
#include "Resources.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include <sys/stat.h>

namespace Ondrel::JuceOndrelLib {

namespace {
constexpr const char* kCategory = "audio_engine";

template <typename Result, typename... Args>
void BindOne(DynamicLibrary& library, const char* name, std::function<Result(Args...)>& member)
{
    void* address = library.GetFunction(name, true);
    if (address != nullptr)
        member = reinterpret_cast<Result (*)(Args...)>(address);
    else
        member = nullptr;
}

// wanted × rate / 1000 without overflow (a product beyond 64 bits cuts nothing).
uint64_t FramesOfDuration(uint64_t durationMs, uint64_t rate)
{
    if (rate != 0 && durationMs > std::numeric_limits<uint64_t>::max() / rate)
        return std::numeric_limits<uint64_t>::max();
    return durationMs * rate / 1000;
}
} // namespace

bool SndFileApi::Load(const std::string& path, std::string& error)
{
    if (!mLibrary.LoadLib(path.c_str(), false)) {
        error = mLibrary.GetLastError();
        return false;
    }
    BindOne(mLibrary, "sf_open", sf_open);
    BindOne(mLibrary, "sf_close", sf_close);
    BindOne(mLibrary, "sf_readf_float", sf_readf_float);
    BindOne(mLibrary, "sf_seek", sf_seek);
    BindOne(mLibrary, "sf_strerror", sf_strerror);
    BindOne(mLibrary, "sf_write_sync", sf_write_sync);
    BindOne(mLibrary, "sf_writef_float", sf_writef_float);
    BindOne(mLibrary, "sf_get_chunk_iterator", sf_get_chunk_iterator);
    BindOne(mLibrary, "sf_get_chunk_size", sf_get_chunk_size);
    BindOne(mLibrary, "sf_get_chunk_data", sf_get_chunk_data);
    BindOne(mLibrary, "sf_open_virtual", sf_open_virtual);
    BindOne(mLibrary, "sf_command", sf_command);
    BindOne(mLibrary, "sf_readf_short", sf_readf_short);
    return true;
}

SndFileBinding::SndFileBinding(Loader loader) : mLoader(std::move(loader)) {}

const SndFileApi& SndFileBinding::Get()
{
    if (const SndFileApi* bound = mBound.load(std::memory_order_acquire))
        return *bound;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mApi)
        mApi = mLoader(); // a throw leaves the binding unbuilt
    mBound.store(mApi.get(), std::memory_order_release);
    return *mApi;
}

SndFileBinding& SndFileBinding::Process()
{
    static SndFileBinding binding;
    return binding;
}

std::unique_ptr<SndFileApi> SndFileBinding::LoadDefault()
{
    CSingleton<Ondrel::Resources>::GetInstance();
    return LoadFrom(DynamicLibrary::FindSharedFolderLibrary(kSharedLibraryName), kSystemSoname);
}

std::unique_ptr<SndFileApi> SndFileBinding::LoadFrom(const std::string& sharedPath, const std::string& soname)
{
    auto api = std::make_unique<SndFileApi>();
    std::string error;
    if (!sharedPath.empty() && api->Load(sharedPath, error))
        return api;
    if (api->Load(soname, error))
        return api;
    throw std::runtime_error("ERROR : unable to load libsndfile at " + soname + ": " + error);
}

SoundFile::~SoundFile()
{
    try {
        Close();
    } catch (...) { // a handle exists only with a bound library: nothing can throw here
    }
}

bool SoundFile::Open(const char* path, int mode, SF_INFO* info)
{
    return open_impl(path, mode, info, mBinding->Get().sf_open);
}

bool SoundFile::open_impl(const char* path, int mode, SF_INFO* info, const OpenFunction& open)
{
    Close();
    if (path == nullptr || path[0] == '\0')
        return true;
    // The library would block on a FIFO and read a device for ever. A missing file is its to report.
    struct stat status {};
    const bool found = ::stat(path, &status) == 0;
    mFileBytes = found ? static_cast<uint64_t>(std::max<off_t>(status.st_size, 0)) : 0;
    if (const BoundedFile::Status checked = BoundedFile::Check(path, kMaxFileBytes);
        checked == BoundedFile::Status::kNotRegular || checked == BoundedFile::Status::kTooLarge) {
        OLOG(kCategory, CLog::kError, "libsndfile: sample file refused: ", path, " ",
             BoundedFile::Describe(checked, kMaxFileBytes));
        return false;
    }
    if (info != nullptr) {
        mHandle = open(path, mode, info);
        mInfo = *info;
    } else {
        mInfo = SF_INFO{};
        mHandle = open(path, mode, &mInfo);
    }
    if (mHandle != nullptr) {
        CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kNotice, "libsndfile: Opened sample file ", path);
        return true;
    }
    OLOG(kCategory, CLog::kError, "libsndfile error: ", GetLastError());
    return false;
}

int SoundFile::Close()
{
    int result = 0;
    if (mHandle != nullptr) {
        SNDFILE* handle = mHandle;
        mHandle = nullptr; // dropped whatever the library answers
        result = mBinding->Get().sf_close(handle);
        if (result != 0)
            CSingleton<CLog>::GetInstance()->LogArgs(kCategory, CLog::kError,
                                                     "libsndfile: error while closing sample file");
    }
    return result;
}

const char* SoundFile::GetLastError()
{
    const char* text = mBinding->Get().sf_strerror(nullptr);
    return text != nullptr ? text : "";
}

sf_count_t SoundFile::ReadFloatFrames(float* buffer, sf_count_t frames)
{
    return mBinding->Get().sf_readf_float(mHandle, buffer, frames);
}

bool SoundFile::ReadAllFrames(std::vector<float>& first, std::vector<float>& second, uint64_t maxDurationMs)
{
    if (mHandle == nullptr || mInfo.frames < 0 || (mInfo.channels != 1 && mInfo.channels != 2))
        return false;
    uint64_t wanted = static_cast<uint64_t>(mInfo.frames);
    if (maxDurationMs != 0)
        wanted = std::min(wanted, FramesOfDuration(maxDurationMs, static_cast<uint64_t>(std::max(mInfo.samplerate, 0))));
    if (wanted > kMaxReadFrames)
        return false;
    if (wanted * static_cast<uint64_t>(mInfo.channels) > mFileBytes * kMaxSamplesPerFileByte) {
        OLOG(kCategory, CLog::kError, "libsndfile: a header claims ", wanted, " frames, more than a file of ",
             mFileBytes, " bytes holds");
        return false;
    }
    if (mInfo.channels == 1) {
        first.resize(wanted);
        return static_cast<uint64_t>(ReadFloatFrames(first.data(), static_cast<sf_count_t>(wanted))) == wanted;
    }
    first.resize(wanted);
    second.resize(wanted);
    std::array<float, 2 * kStereoBlockFrames> block{};
    uint64_t done = 0;
    for (;;) {
        const auto ask = static_cast<sf_count_t>(std::min<uint64_t>(wanted, done + kStereoBlockFrames) - done);
        const sf_count_t read = std::min(ReadFloatFrames(block.data(), ask), ask);
        if (read <= 0)
            break;
        for (sf_count_t frame = 0; frame < read; ++frame) {
            first[done + frame] = block[2 * frame];
            second[done + frame] = block[2 * frame + 1];
        }
        done += static_cast<uint64_t>(read);
    }
    return done == wanted;
}

} // namespace Ondrel::JuceOndrelLib
