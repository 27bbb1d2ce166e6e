// The blurable container without a display: made by its tag, its OpenGL use
// through its children, and the driver's steps on its state.
#include "BuildPassTestSupport.h"
#include "widgets/wrappers/BlurableComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BlurableComponent;

// Checks the blurable container through its public state, with no OpenGL context: first how it is
// made from its tag and reports OpenGL use, then one whole blur run. The run has an order:
// StartBlur saves the mouse settings and asks for a snapshot, StepBlur sets direction and
// strength, UpdateSnapshots hides the children, and EndBlur restores everything. This child stands
// in for a widget that draws with OpenGL.
class OpenGLChild : public DUI::SmartComponent {
public:
    OpenGLChild() : SmartComponent("gl") { mUsesOpenGL = true; }
};

TEST(BlurableComponent, MadeByItsTagUsesOpenGLThroughItsChildren)
{
    PassBuilder builder;
    MutableXml node("<blurable-component title='pages' w='10'/>");
    bool buildChildren = false;
    std::unique_ptr<DUI::SmartComponent> made(
        builder.CreateComponentFromTag(node.Root(), "blurable-component", "pages", buildChildren));
    auto* blurable = dynamic_cast<BlurableComponent*>(made.get());
    ASSERT_NE(blurable, nullptr);
    EXPECT_EQ(blurable->getName(), "pages");
    EXPECT_TRUE(blurable->UsesOpenGL());
    EXPECT_EQ(blurable->mBlurMode, BlurableComponent::None);
    EXPECT_EQ(blurable->mBlurSize, 0.0f);
    EXPECT_FALSE(blurable->mBlurSnapshotRequested);

    // Alone it answers its own use; with children only theirs counts, shown or not.
    EXPECT_TRUE(blurable->AnyChildUsesOpenGL());
    // Adding a plain child turns the answer to false, although the container itself still uses
    // OpenGL.
    blurable->AddSmartChild(std::make_unique<DUI::SmartComponent>("plain"));
    EXPECT_FALSE(blurable->AnyChildUsesOpenGL());
    DUI::SmartComponent* gl = blurable->AddSmartChild(std::make_unique<OpenGLChild>());
    gl->setVisible(false);
    EXPECT_TRUE(blurable->AnyChildUsesOpenGL());
}

TEST(BlurableComponent, DriverStepsSetModeAndSizeAndMarkChanges)
{
    std::unique_ptr<BlurableComponent> blurable = BlurableComponent::Create("pages");
    blurable->setBounds(0, 0, 200, 100);
    DUI::SmartComponent* child = blurable->AddSmartChild(std::make_unique<DUI::SmartComponent>("child"));
    // The two flags differ, so a mix-up when they are saved or restored would show.
    blurable->setInterceptsMouseClicks(true, false);
    // Set by hand, so that the reset in StartBlur can be seen.
    blurable->mTextureLoaded = true;

    blurable->StartBlur();
    EXPECT_FALSE(blurable->mTextureLoaded);
    EXPECT_TRUE(blurable->mBlurSnapshotRequested);
    EXPECT_TRUE(blurable->mSavedAcceptsClicks);
    EXPECT_FALSE(blurable->mSavedChildClicks);

    // The flag is cleared before a step, so a true value afterwards comes from that step.
    blurable->mChanged = false;
    blurable->StepBlur(true, 0.25f);
    EXPECT_EQ(blurable->mBlurMode, BlurableComponent::AlongX);
    // Blurring along x scales with the width: 200 * 0.04 * 0.25 = 2. Along y the height counts,
    // giving 1.
    EXPECT_FLOAT_EQ(blurable->mBlurSize, 200 * 0.04f * 0.25f);
    EXPECT_TRUE(blurable->mChanged);
    blurable->mChanged = false;
    blurable->StepBlur(true, -0.25f); // the same strength: nothing changed
    EXPECT_FALSE(blurable->mChanged);
    blurable->StepBlur(false, 0.25f);
    EXPECT_EQ(blurable->mBlurMode, BlurableComponent::AlongY);
    EXPECT_FLOAT_EQ(blurable->mBlurSize, 100 * 0.04f * 0.25f);
    EXPECT_TRUE(blurable->mChanged);

    // The refresh takes the snapshot and hides the children.
    blurable->UpdateSnapshots();
    EXPECT_FALSE(blurable->mBlurSnapshotRequested);
    EXPECT_FALSE(child->isVisible());

    blurable->EndBlur();
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(blurable->mBlurMode, BlurableComponent::None);
    EXPECT_TRUE(blurable->mChanged);
    // Both start at the opposite of the expected values, so the checks can't pass unless the call
    // fills them in.
    bool accepts = false, children = true;
    blurable->getInterceptsMouseClicks(accepts, children);
    EXPECT_TRUE(accepts);
    EXPECT_FALSE(children);
}

} // namespace
