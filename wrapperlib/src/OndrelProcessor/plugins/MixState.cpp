#include "MixState.h"

#include <algorithm>

namespace Ondrel::WrapperLib {

void MixState::SetFadeSteps(double sampleRate)
{
    mFastFadeStep = static_cast<float>(200.0 / sampleRate);
    mSlowFadeStep = static_cast<float>(0.5 / sampleRate);
}

void MixState::AdvanceFades(uint32_t frames)
{
    for (uint32_t part = 0; part < kPartCount; ++part) {
        if (mPartFade[part] == kNoFade)
            continue;
        const float step = mPartFade[part] == kFastFade ? mFastFadeStep : mSlowFadeStep;
        mPartGain[part] = std::max(0.0f, mPartGain[part] - step * static_cast<float>(frames));
        if (mPartGain[part] <= 0.0f)
            mPartFade[part] = kNoFade;
    }
}

void MixState::ForceFastFade(uint32_t part)
{
    if (mPartFade[part] == kSlowFade) {
        mPartFade[part] = kFastFade;
    } else if (mPartFade[part] == kNoFade) {
        mPartFade[part] = kFastFade;
        mPartGain[part] = 1.0f;
    }
}

} // namespace Ondrel::WrapperLib
