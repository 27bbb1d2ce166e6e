// The patch window tests run on a virtual display: the window-manager atoms
// interned and JUCE started (fonts pinned to DejaVu) once for the program, and
// ended before the program's exit.
#include "opengl/XvfbSupport.h"

#include <gtest/gtest.h>

namespace {

class PatchWindowEnvironment : public testing::Environment {
public:
    void SetUp() override { OrvexTest::StartJuceOnce(); }
    void TearDown() override { OrvexTest::StopJuce(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PatchWindowEnvironment());

} // namespace
