#pragma once

namespace Ondrel::JuceOndrelLib {

// TEMPORARY until the filter views exist: the model of the page's
// active-filter chips, rebuilt from the filter categories; only the rebuilds
// are counted.
class ActiveFiltersModel {
public:
    void Rebuild() { ++mRebuilds; }
    int GetRebuildCount() const { return mRebuilds; }

private:
    int mRebuilds = 0;
};

} // namespace Ondrel::JuceOndrelLib
