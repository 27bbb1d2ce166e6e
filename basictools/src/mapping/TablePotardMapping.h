#pragma once

#include "IPotardMappingCustom.h"

#include <vector>

namespace Ondrel::MappingTools {

// A curve through strictly increasing values at equal position steps, from a
// table in the parameter description files. Yields the values themselves.
class TablePotardMapping final : public IPotardMappingCustom {
public:
    // Throws std::invalid_argument for an empty or not strictly increasing table.
    explicit TablePotardMapping(std::vector<float> values);
    float Map(float position) const override;
    float Unmap(float value) const override;
    void MapBlock(float* values, unsigned count) const override;
    bool IsCustom() const override { return true; }
    float GetFirstValue() const override { return mValues.front(); }
    float GetLastValue() const override { return mValues[Count() - 1]; }

private:
    std::size_t Count() const { return mValues.size() - 1; }

    std::vector<float> mValues; // the table, then its last value once more
};

} // namespace Ondrel::MappingTools
