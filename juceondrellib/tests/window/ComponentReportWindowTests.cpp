// The component report a test host reads back, over components in real windows on the virtual
// display: places in the window's pixels cut by the parents, whether a click at the centre reaches
// the component, its texts, its children, and the search by name across the windows.
#include "opengl/XvfbSupport.h"
#include "window/ShownWindow.h"

#include "Debug/ComponentReport.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::JuceOndrelLib::Debug::ComponentReport;

bool HasLine(const std::string& report, const std::string& line)
{
    return ("\n" + report).find("\n" + line + "\n") != std::string::npos;
}

// A frame with an inner part that reaches beyond it, and a patch over the frame's centre.
struct Panel {
    Panel()
    {
        window.addAndMakeVisible(frame);
        frame.setBounds(20, 20, 100, 60);
        frame.addAndMakeVisible(inner);
        inner.setBounds(50, 30, 100, 100);
        window.addAndMakeVisible(cover);
        cover.setBounds(60, 40, 30, 30);
        window.addChildComponent(hidden);
        hidden.setBounds(200, 100, 40, 40);
    }
    ShownWindow window{300, 200};
    SmartComponent frame{"Frame"};
    SmartComponent inner{"Inner"};
    SmartComponent cover{"Cover"};
    SmartComponent hidden{"Hidden"};
};

TEST(ComponentReportWindow, PlacesAreTheVisiblePartInTheWindowAndReachIsWhatACentreClickHits)
{
    Panel panel;
    ASSERT_TRUE(panel.window.isShowing());
    panel.inner.SetText("Two\nlines");

    const std::string inner = ComponentReport::Describe(panel.inner);
    // Only the part inside the frame shows: from (70, 50), 50 x 30.
    EXPECT_TRUE(HasLine(inner, "showing 1")) << inner;
    EXPECT_TRUE(HasLine(inner, "bounds 70 50 50 30")) << inner;
    EXPECT_TRUE(HasLine(inner, "reached 1")) << inner;
    EXPECT_TRUE(HasLine(inner, "text Two lines")) << inner;
    char window[32];
    std::snprintf(window, sizeof window, "window 0x%lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(panel.window.getPeer()->getNativeHandle())));
    EXPECT_TRUE(HasLine(inner, window)) << inner;

    // The patch lies over the frame's centre: a click there lands on the patch.
    const std::string frame = ComponentReport::Describe(panel.frame);
    EXPECT_TRUE(HasLine(frame, "bounds 20 20 100 60")) << frame;
    EXPECT_TRUE(HasLine(frame, "reached 0")) << frame;
    EXPECT_TRUE(HasLine(frame, "child 70 50 50 30\tInner\tTwo lines")) << frame;

    const std::string hidden = ComponentReport::Describe(panel.hidden);
    EXPECT_TRUE(HasLine(hidden, "showing 0")) << hidden;
    EXPECT_TRUE(HasLine(hidden, "bounds 0 0 0 0")) << hidden;
    EXPECT_TRUE(HasLine(hidden, "reached 0")) << hidden;
    EXPECT_EQ(frame.find("Hidden"), std::string::npos) << "a hidden child is listed";
}

TEST(ComponentReportWindow, TheSearchByNameFindsTheLastShowingComponentInAnyWindow)
{
    Panel panel;
    ShownWindow menu(120, 80);
    SmartComponent item("Item");
    menu.addAndMakeVisible(item);
    item.setBounds(0, 10, 120, 20);
    EXPECT_EQ(ComponentReport::FindShowing("Item"), &item);
    EXPECT_EQ(ComponentReport::FindShowing("Inner"), &panel.inner);
    EXPECT_EQ(ComponentReport::FindShowing("Hidden"), nullptr);
    EXPECT_EQ(ComponentReport::FindShowing("Nowhere"), nullptr);
    // The item's place is in its own window's pixels.
    EXPECT_TRUE(HasLine(ComponentReport::Describe(item), "bounds 0 10 120 20"));
    item.setVisible(false);
    EXPECT_EQ(ComponentReport::FindShowing("Item"), nullptr);
}

} // namespace
