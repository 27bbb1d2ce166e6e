// "opengl-smartcomponent" builds the plain cached-texture container with the
// node's SmartComponent attributes; without OpenGL JUCE paints it as usual.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"
#include "PaintProbe.h"

#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::OpenGLRenderedSmartComponent;

TEST(OpenGLRenderedSmartComponent, TagBuildsAPlainContainerPaintedBySoftwareWithoutOpenGL)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<opengl-smartcomponent title='o' x='0' y='0' w='20' h='10' bg-color='FFFF0000'/>"))
        << bench.Error();
    auto& panel = bench.Get<OpenGLRenderedSmartComponent>("o");
    EXPECT_TRUE(panel.UsesOpenGL());
    EXPECT_FALSE(panel.AnyChildUsesOpenGL());
    EXPECT_EQ(panel.GetCachedTexture(), nullptr);
    PaintProbe probe(20, 10);
    probe.PaintComponent(panel);
    EXPECT_EQ(probe.At(10, 5), juce::Colour(0xFFFF0000));
}

} // namespace
