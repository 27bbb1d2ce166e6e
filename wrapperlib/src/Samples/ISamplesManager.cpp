#include "Samples/ISamplesManager.h"

namespace Ondrel::WrapperLib {

namespace {

void AppendInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

} // namespace

ISamplesManager::AudioSample::AudioSample(const std::string& path, int32_t folderIndex, int32_t extra) :
    mPath(path.substr(0, kMaxPathLength)), mFolderIndex(folderIndex), mExtra(extra)
{
}

std::vector<uint8_t> ISamplesManager::SerializeAudioSample(const AudioSample& sample)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + sample.mPath.size() + 2 * sizeof(int32_t));
    bytes.push_back(static_cast<uint8_t>(sample.mPath.size()));
    bytes.insert(bytes.end(), sample.mPath.begin(), sample.mPath.end());
    AppendInt32(bytes, sample.mFolderIndex);
    AppendInt32(bytes, sample.mExtra);
    return bytes;
}

} // namespace Ondrel::WrapperLib
