#pragma once

#include "files/DynamicLibrary.h"

#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The libsndfile entry points, bound by name from a library loaded at run
// time (the program never links libsndfile). A member whose symbol the
// library lacks stays empty: calling it throws std::bad_function_call.
struct SndFileApi {
    // Loads the library at path (a file path or a soname) and binds every entry
    // point it has; false with the loader's text in error when it does not load.
    bool Load(const std::string& path, std::string& error);

    DynamicLibrary mLibrary;
    std::function<SNDFILE*(const char*, int, SF_INFO*)> sf_open;
    std::function<int(SNDFILE*)> sf_close;
    std::function<sf_count_t(SNDFILE*, float*, sf_count_t)> sf_readf_float;
    std::function<sf_count_t(SNDFILE*, sf_count_t, int)> sf_seek;
    std::function<const char*(SNDFILE*)> sf_strerror;
    std::function<void(SNDFILE*)> sf_write_sync;
    std::function<sf_count_t(SNDFILE*, const float*, sf_count_t)> sf_writef_float;
    std::function<SF_CHUNK_ITERATOR*(SNDFILE*, const SF_CHUNK_INFO*)> sf_get_chunk_iterator;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_size;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_data;
    std::function<SNDFILE*(SF_VIRTUAL_IO*, int, SF_INFO*, void*)> sf_open_virtual;
    std::function<int(SNDFILE*, int, void*, int)> sf_command;
    std::function<sf_count_t(SNDFILE*, short*, sf_count_t)> sf_readf_short;
};

// Binds libsndfile once, on first use, and keeps the table until it goes.
// A failed attempt caches nothing: the next use tries again. Thread-safe; a
// thread that finds the binding under way waits for it.
class SndFileBinding {
public:
    using Loader = std::function<std::unique_ptr<SndFileApi>()>;

    static constexpr const char* kSharedLibraryName = "libsndfile-2";
    static constexpr const char* kSystemSoname = "libsndfile.so.1";

    explicit SndFileBinding(Loader loader = &LoadDefault);
    SndFileBinding(const SndFileBinding&) = delete;
    SndFileBinding& operator=(const SndFileBinding&) = delete;

    // The bound table; throws what the loader throws.
    const SndFileApi& Get();

    // The binding of the process, used by every SoundFile made without one.
    static SndFileBinding& Process();
    // The library of the Shared folders when one holds kSharedLibraryName,
    // else the system's library by its soname. Throws std::runtime_error
    // "ERROR : unable to load libsndfile at <soname>: <loader text>" when
    // neither loads.
    static std::unique_ptr<SndFileApi> LoadDefault();
    static std::unique_ptr<SndFileApi> LoadFrom(const std::string& sharedPath, const std::string& soname);

private:
    Loader mLoader;
    std::mutex mMutex;
    std::unique_ptr<SndFileApi> mApi;
    std::atomic<const SndFileApi*> mBound{nullptr};
};

// One possibly open sound file with its format record, owned by value by the
// widget that reads it; never copied or shared. Closed by its destructor.
// Used by one thread at a time.
class SoundFile {
public:
    using OpenFunction = std::function<SNDFILE*(const char*, int, SF_INFO*)>;

    // The most frames ReadAllFrames takes from one file (about 23 minutes at
    // 96 kHz, 512 MB per channel): a header may claim any count.
    static constexpr uint64_t kMaxReadFrames = uint64_t(1) << 27;
    // The most samples (frames times channels) ReadAllFrames holds: 512 MB of floats.
    static constexpr uint64_t kMaxReadSamples = uint64_t(1) << 27;
    // A larger sample file is not opened.
    static constexpr uint64_t kMaxFileBytes = uint64_t(4) << 30;
    // The most samples one byte of a file may give in a lossy format (Vorbis, Opus): far above
    // what they get from silence, far below what a lying header claims. Other formats have
    // their own, from their best case (PCM: a byte per sample at least; FLAC: one constant
    // block of 65,535 frames per frame). A claim beyond it is refused unread.
    static constexpr uint64_t kMaxSamplesPerFileByte = 4096;
    // The most samples a file of fileBytes in format (SF_INFO's) can hold.
    static uint64_t MostSamplesIn(uint64_t fileBytes, int format, int channels);

    SoundFile() : SoundFile(SndFileBinding::Process()) {}
    explicit SoundFile(SndFileBinding& binding) : mBinding(&binding) {}
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Closes what is open, then opens path (an empty path opens nothing and
    // succeeds). info, when given, is the caller's record for the open and is
    // copied into this object's record afterwards. What is not a regular file
    // (a FIFO, device or folder, also through a link) or is larger than
    // kMaxFileBytes is refused without being opened.
    bool Open(const char* path, int mode, SF_INFO* info = nullptr);
    bool open_impl(const char* path, int mode, SF_INFO* info, const OpenFunction& open);
    // The library's result, 0 when nothing was open. The record is kept.
    int Close();
    // The library's text of the last failed open in the process.
    const char* GetLastError();
    sf_count_t ReadFloatFrames(float* buffer, sf_count_t frames);
    // Reads the open file (cut to maxDurationMs when it is not 0) into first
    // (mono or left) and second (right); true when every wanted frame was
    // read. Files of other channel counts, and claims beyond kMaxReadFrames or
    // beyond what the file's size can hold (kMaxSamplesPerFileByte), give false
    // with both vectors untouched.
    bool ReadAllFrames(std::vector<float>& first, std::vector<float>& second, uint64_t maxDurationMs);

    // Closes what is open and binds through another table from now on.
    void UseBinding(SndFileBinding& binding)
    {
        Close();
        mBinding = &binding;
    }

    bool IsOpen() const { return mHandle != nullptr; }
    const SF_INFO& GetInfo() const { return mInfo; }

private:
    static constexpr sf_count_t kStereoBlockFrames = 512;

    SndFileBinding* mBinding;
    SNDFILE* mHandle = nullptr;
    SF_INFO mInfo{};
    uint64_t mFileBytes = 0;
};

} // namespace Ondrel::JuceOndrelLib
