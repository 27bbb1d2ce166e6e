#include "SoftwareRendererAccess.h"

namespace Ondrel::JuceOndrelLib {

namespace {
// The renderer keeps its current state in a protected stack; a member pointer taken
// through a derived class reads it without changing the renderer.
struct RendererState : juce::LowLevelGraphicsSoftwareRenderer {
    static SoftwareRendererState& Of(juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        return *(renderer.*(&RendererState::stack));
    }
};
} // namespace

SoftwareRendererState* SoftwareStateOf(juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    return renderer != nullptr ? &RendererState::Of(*renderer) : nullptr;
}

} // namespace Ondrel::JuceOndrelLib
