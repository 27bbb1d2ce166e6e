/*
 * Clears raw storage before constructing the text in it; if the constructor throws, the block is
 * freed by hand because no owner exists yet.
 */
#include "ZeroedDrawableText.h"

#include <cstring>
#include <new>

namespace Ondrel::JuceOndrelLib {

std::unique_ptr<juce::DrawableText> MakeZeroedDrawableText()
{
    void* memory = ::operator new(sizeof(juce::DrawableText));
    std::memset(memory, 0, sizeof(juce::DrawableText));
    try {
        return std::unique_ptr<juce::DrawableText>(new (memory) juce::DrawableText());
    } catch (...) {
        ::operator delete(memory);
        throw;
    }
}

} // namespace Ondrel::JuceOndrelLib
