/*
 * Builds a sample record from a path and flattens it into 272 bytes (256 + 8 + 4 + 4), the same on
 * any host byte order.
 */
#include "Samples/ISamplesManager.h"

#include <algorithm>
#include <cstdio>

namespace Ondrel::WrapperLib {

namespace {

void AppendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int byte = 0; byte < size; ++byte)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * byte)));
}

} // namespace

ISamplesManager::AudioSample::AudioSample(const char* text, int32_t sampleKind, int32_t samplesFolder)
    : kind(sampleKind), folderIndex(samplesFolder)
{
    if (text != nullptr && text[0] != '\0') {
        // snprintf reports the length the text would have had uncut, so a 300-byte text gives 300,
        // stored as 255; an error gives 0.
        const int printed = std::snprintf(path, sizeof(path), "%s", text);
        pathLength = printed < 0 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(printed), kMaxPathLength);
    }
}

std::vector<uint8_t> ISamplesManager::SerializeAudioSample(const AudioSample& sample)
{
    std::vector<uint8_t> bytes(sample.path, sample.path + kPathBytes);
    AppendLittleEndian(bytes, sample.pathLength, 8);
    // A kind of -1 comes out as four FF bytes.
    AppendLittleEndian(bytes, static_cast<uint32_t>(sample.kind), 4);
    AppendLittleEndian(bytes, static_cast<uint32_t>(sample.folderIndex), 4);
    return bytes;
}

} // namespace Ondrel::WrapperLib
