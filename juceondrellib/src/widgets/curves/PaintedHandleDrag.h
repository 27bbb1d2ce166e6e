#pragma once

#include "xml/XmlForward.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The relative drag of the editors whose handles are painted rather than components: a press keeps
// the mouse position (in the editor's own units) and picks the divisor, each move gives the offset
// since the press divided by it. With the default negative divisors the handle follows the mouse
// (-1) or moves five times slower (-5, ctrl or the right button). Message thread only.
class PaintedHandleDrag {
public:
    static constexpr int kDefaultPrecision = -1;
    static constexpr int kDefaultFinetune = -5;

    // "mouse-precision" and "mouse-precision-finetune" (node, else style); a 0 would divide by zero
    // and stands for the default.
    void ReadPrecisions(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style);
    void SetPrecisions(int precision, int finetune);

    // The index of the handle nearest to p (an earlier one wins a tie), -1 when all of them lie
    // farther than the radius (given squared).
    static int Nearest(juce::Point<float> p, const std::vector<juce::Point<float>>& handles, float radiusSquared)
    {
        int nearest = -1;
        float best = 0.0f;
        for (std::size_t k = 0; k < handles.size(); ++k)
            if (const float d = p.getDistanceSquaredFrom(handles[k]); nearest < 0 || d < best) {
                nearest = static_cast<int>(k);
                best = d;
            }
        return nearest >= 0 && best <= radiusSquared ? nearest : -1;
    }

    void Press(juce::Point<float> at, const juce::ModifierKeys& mods)
    {
        const bool fine = (mods.getRawFlags() & (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier)) != 0;
        mCurrent = fine ? mFinetune : mPrecision;
        mPress = at;
    }
    // (press - now) / divisor, in the editor's units.
    juce::Point<float> Offset(juce::Point<float> now) const
    {
        const float divisor = static_cast<float>(mCurrent);
        return {(mPress.x - now.x) / divisor, (mPress.y - now.y) / divisor};
    }
    void Release() { mPress = {}; }

    int GetPrecision() const { return mPrecision; }
    int GetFinetune() const { return mFinetune; }
    int GetCurrent() const { return mCurrent; }
    juce::Point<float> GetPressPosition() const { return mPress; }

private:
    int mPrecision = kDefaultPrecision;
    int mFinetune = kDefaultFinetune;
    int mCurrent = kDefaultPrecision;
    juce::Point<float> mPress;
};

} // namespace Ondrel::JuceOndrelLib
