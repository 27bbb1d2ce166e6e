// The shipped panel opened as a host opens the editor: it builds without error,
// binds exactly the parameters its layout table places, and lays itself out at
// every "GUI Size". Snapshots of the panel are written beside the test program.
#include "PanelEditorFixture.h"

#include <regex>

using namespace PanelTest;

TEST_F(PanelEditor, OpeningTheEditorBuildsTheShippedPanelWithoutError)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* builder = mController->GetUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetLastError(), "");
    EXPECT_FALSE(mLog.Contains("The instrument version ("));
    EXPECT_FALSE(mLog.Contains("Param id not found"));
    const int expected = ExpectedComponentCount();
    ASSERT_GT(expected, 700);
    EXPECT_TRUE(mLog.Contains("[XML] Parse file OK. (" + std::to_string(expected) + " Components)"))
        << "expected " << expected;
    EXPECT_FALSE(Popup().isVisible());
    Close(view);
}

TEST_F(PanelEditor, TheWidgetsBindExactlyTheParametersTheLayoutTablePlaces)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    std::set<uint32_t> bound;
    ForEachComponent([&](SmartComponent& component) {
        if (component.getName() == "Message Manager")
            return;
        if (auto* controlled = dynamic_cast<IViewControlled*>(&component))
            for (const IViewControlled::Entry& entry : controlled->GetEntries())
                bound.insert(static_cast<uint32_t>(entry.paramId));
    });
    std::set<uint32_t> placed;
    for (const std::string& name : PlacedParameters())
        placed.insert(IdOf(name));
    EXPECT_EQ(bound, placed);
    EXPECT_EQ(placed.size(), 292u); // the 298 engine parameters but 7 listed off the panel, and GUI Size
    Close(view);
}

TEST_F(PanelEditor, EachGuiSizeLaysThePanelOutAtItsResolution)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Size {
        const char* item;
        int width, height;
    };
    const Size sizes[] = {{"60%", 1080, 675}, {"80%", 1440, 900}, {"100%", 1800, 1125}};
    for (int index = 0; index < 3; ++index) {
        const Size& size = sizes[index];
        SCOPED_TRACE(size.item);
        ChooseGuiSize(index);
        auto* root = mController->GetViewComponent();
        EXPECT_EQ(mController->GetUIBuilder(0)->GetShared().mCurrentResolution, size.item);
        EXPECT_EQ(root->getWidth(), size.width);
        EXPECT_EQ(root->getHeight(), size.height);
        EXPECT_EQ(view->getWidth(), size.width);
        // Every module lies inside the panel at this size and keeps its share of it.
        for (const ModuleFrame& module : ModuleFrames()) {
            SmartComponent* component = root->FindChild(module.title, true);
            ASSERT_NE(component, nullptr) << module.title;
            const juce::Rectangle<int> bounds = root->getLocalArea(component, component->getLocalBounds());
            EXPECT_TRUE(root->getLocalBounds().contains(bounds)) << module.title;
            EXPECT_NEAR(bounds.getWidth(), module.w * size.width / 1800.0, 2.0) << module.title;
        }
        WriteSnapshot(*root, std::string("panel-") + std::to_string(size.width) + ".png");
    }
    Close(view);
}
