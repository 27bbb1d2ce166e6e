// The stored form of a sample reference on any bytes: a record always comes
// back, with a terminated path of at most 255 characters.
#include "FuzzSupport.h"
#include "Samples/ISamplesManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Ondrel::JuceOndrelLib::ISamplesManager;
    static const bool quiet = (OrvexFuzz::QuietLog(), true);
    (void)quiet;
    const ISamplesManager::AudioSample sample =
        ISamplesManager::GetAudioSampleFromData(data, static_cast<uint32_t>(size));
    if (std::memchr(sample.mPath, '\0', sizeof(sample.mPath)) == nullptr)
        std::abort();
    if (Ondrel::JuceOndrelLib::GetAudioSamplePath(sample).size() > ISamplesManager::kMaxPathLength)
        std::abort();
    // What was read writes back and reads again to the same record.
    if (!(ISamplesManager::DeserializeAudioSample(ISamplesManager::SerializeAudioSample(sample)) == sample))
        std::abort();
    return 0;
}
