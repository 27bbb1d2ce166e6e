#include "sndfile_wrapper.h"

#include "files/BoundedFile.h"
#include "log/CLog.h"
#include "files/Resources.h"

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

uint64_t SoundFile::MostSamplesIn(uint64_t fileBytes, int format, int channels)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    const int coding = format & SF_FORMAT_SUBMASK;
    const auto times = [fileBytes](uint64_t factor) {
        return fileBytes > std::numeric_limits<uint64_t>::max() / factor ? std::numeric_limits<uint64_t>::max()
                                                                         : fileBytes * factor;
    };
    if (major == SF_FORMAT_FLAC) {
        // A frame of 65,535 frames, each channel one constant value: a header of 8 bytes at
        // least, two bytes per channel, two of checksum.
        constexpr uint64_t kFlacBlockFrames = 65535;
        const auto perChannel = static_cast<uint64_t>(std::max(channels, 1));
        return times(kFlacBlockFrames * perChannel) / (10 + 2 * perChannel);
    }
    if (coding == SF_FORMAT_VORBIS || coding == SF_FORMAT_OPUS)
        return times(kMaxSamplesPerFileByte);
    if (coding == SF_FORMAT_PCM_S8 || coding == SF_FORMAT_PCM_U8 || coding == SF_FORMAT_PCM_16
        || coding == SF_FORMAT_PCM_24 || coding == SF_FORMAT_PCM_32 || coding == SF_FORMAT_FLOAT
        || coding == SF_FORMAT_DOUBLE || coding == SF_FORMAT_ULAW || coding == SF_FORMAT_ALAW)
        return fileBytes;
    // Other codings (ADPCM, GSM and the like) give a few samples per byte.
    constexpr uint64_t kMaxSamplesPerCodedByte = 8;
    return times(kMaxSamplesPerCodedByte);
}

bool SoundFile::ReadAllFrames(std::vector<float>& first, std::vector<float>& second, uint64_t maxDurationMs)
{
    if (mHandle == nullptr || mInfo.frames < 0 || (mInfo.channels != 1 && mInfo.channels != 2))
        return false;
    uint64_t wanted = static_cast<uint64_t>(mInfo.frames);
    if (maxDurationMs != 0)
        wanted = std::min(wanted, FramesOfDuration(maxDurationMs, static_cast<uint64_t>(std::max(mInfo.samplerate, 0))));
    const auto channels = static_cast<uint64_t>(mInfo.channels);
    if (wanted > kMaxReadFrames || wanted * channels > kMaxReadSamples) {
        OLOG(kCategory, CLog::kError, "libsndfile: a header claims ", wanted, " frames of ", channels,
             " channels, more than a sample may hold");
        return false;
    }
    if (wanted * channels > MostSamplesIn(mFileBytes, mInfo.format, mInfo.channels)) {
        OLOG(kCategory, CLog::kError, "libsndfile: a header claims ", wanted, " frames, more than a file of ",
             mFileBytes, " bytes holds");
        return false;
    }
    // Filled as the frames come: a claim the file does not keep costs only what it gave.
    std::vector<float> left;
    std::vector<float> right;
    std::array<float, 2 * kStereoBlockFrames> block{};
    uint64_t done = 0;
    for (;;) {
        const auto ask = static_cast<sf_count_t>(std::min<uint64_t>(wanted - done, kStereoBlockFrames));
        const sf_count_t read = std::min(ReadFloatFrames(block.data(), ask), ask);
        if (read <= 0)
            break;
        for (sf_count_t frame = 0; frame < read; ++frame) {
            left.push_back(block[channels * static_cast<uint64_t>(frame)]);
            if (channels == 2)
                right.push_back(block[2 * frame + 1]);
        }
        done += static_cast<uint64_t>(read);
    }
    if (done != wanted)
        return false;
    first = std::move(left);
    if (channels == 2)
        second = std::move(right);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
