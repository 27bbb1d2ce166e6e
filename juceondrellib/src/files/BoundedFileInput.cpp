/*
 * Adapts a size-bounded file stream to JUCE's InputStream. Reading, seeking and asking for the
 * position test openedOk first, so a refused file gives no bytes and stays at position 0.
 */
#include "BoundedFileInput.h"

namespace Ondrel::JuceOndrelLib {

BoundedFileInput::BoundedFileInput(const std::string& path, std::uintmax_t maxBytes) : mMaxBytes(maxBytes), mFile(path, maxBytes) {}

juce::int64 BoundedFileInput::getTotalLength()
{
    return static_cast<juce::int64>(mFile.Size());
}

bool BoundedFileInput::isExhausted()
{
    return getPosition() >= getTotalLength();
}

int BoundedFileInput::read(void* destination, int bytes)
{
    if (!openedOk() || bytes <= 0)
        return 0;
    mFile.read(static_cast<char*>(destination), bytes);
    const auto got = static_cast<int>(mFile.gcount());
    mFile.clear(); // the end of the file is no error for the next seek
    return got;
}

juce::int64 BoundedFileInput::getPosition()
{
    if (!openedOk())
        return 0;
    // tellg gives -1 on a failed stream; that is reported as the end, so isExhausted turns true
    // and a reading loop stops.
    const std::streampos position = mFile.tellg();
    return position < 0 ? getTotalLength() : static_cast<juce::int64>(position);
}

bool BoundedFileInput::setPosition(juce::int64 position)
{
    if (!openedOk())
        return false;
    mFile.clear();
    // Clamped to the file: with 10 bytes, a seek to 25 lands on 10 and succeeds.
    mFile.seekg(juce::jlimit<juce::int64>(0, getTotalLength(), position));
    return static_cast<bool>(mFile);
}

} // namespace Ondrel::JuceOndrelLib
