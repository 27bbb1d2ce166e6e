#include "GuiTestSupport.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// JUCE is pinned to the DejaVu fonts before anything reads the font list, and
// its message manager exists for the whole run (the image cache needs it).
class JuceEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("JUCE_FONT_PATH", kDejaVuFolder, 1);
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { mJuce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};

[[maybe_unused]] testing::Environment* const kJuceEnvironment =
    testing::AddGlobalTestEnvironment(new JuceEnvironment());

} // namespace
