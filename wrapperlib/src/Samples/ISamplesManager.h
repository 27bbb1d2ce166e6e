#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// TEMPORARY: the sample record and its serialiser stand in for the samples
// subsystem until it exists; replace this file with its interface then. The
// contents reader only needs the default value of an audio-sample object
// parameter from it. This instrument declares no such parameter, so no stored
// state depends on the byte layout below (which is not the samples manager's
// archive format).
class ISamplesManager {
public:
    static constexpr size_t kMaxPathLength = 255;
    static constexpr int32_t kAbsolutePath = -1;

    struct AudioSample {
        // The path is cut to kMaxPathLength characters.
        AudioSample(const std::string& path, int32_t folderIndex, int32_t extra);

        std::string mPath;
        int32_t mFolderIndex; // kAbsolutePath, or the samples folder the path is relative to
        int32_t mExtra;
    };

    virtual ~ISamplesManager() = default;

    // Path length (one byte), the path's bytes, then the two integers (little endian).
    static std::vector<uint8_t> SerializeAudioSample(const AudioSample& sample);
};

} // namespace Ondrel::WrapperLib
