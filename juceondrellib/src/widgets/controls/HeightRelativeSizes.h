#pragma once

#include <initializer_list>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Sizes given in design pixels that a wrapper turns into fractions of its
// height once its GUI is built, and multiplies by its current height when it
// paints. A wrapper without a height yet converts at its first layout with one.
class HeightRelativeSizes {
public:
    explicit HeightRelativeSizes(std::initializer_list<float*> sizes) : mSizes(sizes) {}

    // The GUI is built: converts now, or at the first positive height.
    void Convert(int height)
    {
        mPending = true;
        OnHeight(height);
    }
    // A layout: converts when a conversion waits and the height is positive.
    void OnHeight(int height)
    {
        if (!mPending || height <= 0)
            return;
        for (float* size : mSizes)
            *size /= static_cast<float>(height);
        mPending = false;
        mConverted = true;
    }
    // A stored size at the current height (as given while not converted).
    float AtHeight(float size, int height) const { return mConverted ? size * static_cast<float>(height) : size; }
    bool IsConverted() const { return mConverted; }

private:
    std::vector<float*> mSizes;
    bool mPending = false;
    bool mConverted = false;
};

} // namespace Ondrel::JuceOndrelLib
