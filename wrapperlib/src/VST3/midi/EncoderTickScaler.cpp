#include "EncoderTickScaler.h"

#include <cmath>

namespace Ondrel::WrapperLib {

int EncoderTickScaler::Scale(int ticks, bool fineGrained)
{
    const int sign = (ticks > 0) - (ticks < 0);
    if (!fineGrained)
        return sign;
    if ((sign < 0 && mSum > 0.0f) || (sign > 0 && mSum < 0.0f))
        mSum = 0.0f;
    mSum += static_cast<float>(sign) * kFineTickWeight;
    // Five ticks of 0.2 may sum to 0.99999994: the whole step is taken with a little slack.
    if (std::fabs(mSum) < 1.0f - 1e-4f)
        return 0;
    const int steps = static_cast<int>(std::lround(mSum));
    mSum = 0.0f;
    return steps;
}

} // namespace Ondrel::WrapperLib
