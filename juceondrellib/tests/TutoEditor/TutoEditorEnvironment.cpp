// JUCE for the whole run, started after the window-manager atoms exist, so
// that the editor's windows open on a bare virtual display too.
#include "opengl/XvfbSupport.h"

#include <gtest/gtest.h>

namespace {

class TutoEditorEnvironment : public testing::Environment {
public:
    void SetUp() override { OrvexTest::StartJuceOnce(); }
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new TutoEditorEnvironment());

} // namespace
