#pragma once

// A bench for the image meters: one level parameter "Level" and the meter
// "m" of a tag, with image and strip fixtures written into its resources.
#include "ButtonTestSupport.h"
#include "GuiFixtures.h"
#include "GuiTestSupport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

template <class MeterType>
class MeterImageBench {
public:
    // tag and the attributes every meter of the bench carries (its mapping).
    MeterImageBench(std::string tag, std::string fixed) : mTag(std::move(tag)), mFixed(std::move(fixed)) {}

    // count frames of w x h under name (".png" and ".astr"), frame n coloured colour(n).
    void Strip(const std::string& name, int count, int w, int h, const std::function<juce::Colour(int)>& colour)
    {
        std::vector<std::string> frames;
        for (int n = 1; n <= count; ++n)
            frames.push_back(EncodePng(w, h, colour(n)));
        mBench.Resources().Write(name + ".astr", EncodeStrip(w, h, frames));
        mBench.Resources().Write(name + ".png", frames.front());
    }
    void Write(const std::string& name, const std::string& bytes) { mBench.Resources().Write(name, bytes); }
    bool Build(const std::string& attributes, int w = 20, int h = 100)
    {
        mBench.mParameters = {FakeParameter{"Level"}};
        const bool built = mBench.Build("<" + mTag + " title='m' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                                        std::to_string(h) + "' param='Level' " + mFixed + " " + attributes + "/>");
        if (built)
            Meter().SetShowingOverride(true);
        return built;
    }
    std::string Error() const { return mBench.Error(); }
    MeterType& Meter() { return mBench.Get<MeterType>("m"); }
    // The parameter moves to value, without telling the meter.
    void Move(float value) { ButtonBench::ControllerOf(Meter()).SetValueFromHost(value); }
    // The parameter moves to value and the meter hears of it.
    void Set(float value)
    {
        Move(value);
        Meter().UpdateViewFromModel(-1);
    }

private:
    std::string mTag;
    std::string mFixed;
    ButtonBench mBench;
};

} // namespace OrvexTest
