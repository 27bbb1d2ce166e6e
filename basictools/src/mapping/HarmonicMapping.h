#pragma once

#include "IPotardMapping.h"

namespace Ondrel::MappingTools {

// A ratio through 1 at the centre: from 1/a at position 0 to a at position 1
// (for a > 1). Yields the value itself, not a fraction of a range.
class HarmonicMapping final : public IPotardMapping {
public:
    explicit HarmonicMapping(float ratio) : mRatio(ratio) {}
    float Map(float position) const override;
    float Unmap(float value) const override;
    float GetParam1() const override { return mRatio; }
    void MapBlock(float* values, unsigned count) const override;
    bool IsCustom() const override { return true; }

private:
    float mRatio;
};

} // namespace Ondrel::MappingTools
