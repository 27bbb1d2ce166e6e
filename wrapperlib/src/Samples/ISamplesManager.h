#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

// The samples manager's interface as far as this instrument needs it: the
// record that names a sample file. TEMPORARY: the serialiser below stands in
// for the samples subsystem's archive until that subsystem exists; this
// instrument declares no sample parameter, so no stored state depends on it.
class ISamplesManager {
public:
    static constexpr size_t kPathBytes = 256;
    static constexpr size_t kMaxPathLength = kPathBytes - 1;
    static constexpr int32_t kAbsolutePath = -1;
    static constexpr int32_t kNamesFile = 0;
    static constexpr int32_t kNoDefaultPath = 255;

    // Plain data, copied byte for byte: the path as NUL-terminated text of at
    // most 255 bytes, every byte after it zero.
    struct AudioSample {
        AudioSample() = default;
        // The text is cut to 255 bytes (possibly inside a UTF-8 sequence).
        AudioSample(const char* text, int32_t sampleKind, int32_t samplesFolder);

        char path[kPathBytes] = {};
        uint64_t pathLength = 0;
        int32_t kind = -1;        // kNamesFile, kNoDefaultPath, or -1 in an empty record
        int32_t folderIndex = -1; // the samples folder path is relative to; -1 absolute or empty
    };

    virtual ~ISamplesManager() = default;

    // The 256 path bytes, the length (8 bytes) and the two integers, little endian.
    static std::vector<uint8_t> SerializeAudioSample(const AudioSample& sample);
};

} // namespace Ondrel::WrapperLib
