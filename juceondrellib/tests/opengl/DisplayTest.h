#pragma once

#include "XvfbSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace OrvexTest {

// A suite on the virtual display: the window-manager atoms interned, fonts
// pinned to DejaVu, and JUCE's GUI started once for the suite.
class DisplayTest : public testing::Test {
public:
    static void SetUpTestSuite()
    {
        setenv("JUCE_FONT_PATH", "/usr/share/fonts/truetype/dejavu", 1);
        ASSERT_TRUE(InternWindowManagerAtoms()) << "no X display: run under xvfb-run";
        sJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sJuce.reset(); }

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sJuce;
};

} // namespace OrvexTest
