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
        // A role left without a parameter (the quick browser's selection roles) binds none.
        if (auto* controlled = dynamic_cast<IViewControlled*>(&component))
            for (const IViewControlled::Entry& entry : controlled->GetEntries())
                if (entry.paramId != Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId)
                    bound.insert(static_cast<uint32_t>(entry.paramId));
    });
    std::set<uint32_t> placed;
    for (const std::string& name : PlacedParameters())
        placed.insert(IdOf(name));
    // The 298 engine parameters but 6 listed off the panel, GUI Size and Lock Master, and the 61 keys.
    EXPECT_EQ(placed.size(), 294u + 61u);
    for (const std::string& name : IncludedBindings())
        placed.insert(IdOf(name));
    EXPECT_EQ(bound, placed);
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
    const Size sizes[] = {{"60%", 1080, 750}, {"80%", 1440, 1000}, {"100%", 1800, 1250}};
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

class PanelLoadError : public PanelEditor {
protected:
    // Opens the editor on the shipped file changed from -> to; gives the builder's error.
    std::string OpenWithChange(const std::string& from, const std::string& to)
    {
        ReplacePanelFile(mContents.Folder(), from, to);
        mView = Open();
        EXPECT_NE(mView, nullptr);
        return mController->GetUIBuilder(0)->GetLastError();
    }
    void TearDown() override
    {
        if (mView != nullptr)
            Close(mView);
        PanelEditor::TearDown();
    }
    JucedBaseView* mView = nullptr;
};

TEST_F(PanelLoadError, AWrongParameterNameShowsTheBuildersErrorInTheMessagePopup)
{
    const std::string error = OpenWithChange("param=\"IN_AUDIO2_FILTER\"", "param=\"IN_AUDIO2_FILTRE\"");
    EXPECT_NE(error.find("IN_AUDIO2_FILTRE"), std::string::npos) << error;
    EXPECT_TRUE(PumpUntil([&] { return Popup().isVisible(); }));
    EXPECT_EQ(Widget("MessagePopup Message").GetText(), "Error on GUI loading: " + error);
}

TEST_F(PanelLoadError, ResolutionsThatNoLongerMatchTheSizeItemsFailTheBuild)
{
    const std::string error = OpenWithChange("<resolution name=\"80%\" path=\"80%\" w=\"1440\" h=\"1000\"/>", "");
    EXPECT_NE(error.find("The resolutions node doesn't match the size parameter: The number of resolutions is not "
                         "the same."),
              std::string::npos)
        << error;
}

TEST_F(PanelEditor, CablesSurviveClosingTheEditorAndChangingItsSize)
{
    // Several cables, one input cut, the rest normalled, as a host state would set them.
    std::vector<uint32_t> cables;
    for (const auto& row : LayoutRows())
        if (row[0] == "input")
            cables.push_back(IdOf(row[2]));
    ASSERT_EQ(cables.size(), 73u);
    SetValue("IN_AUDIO1_FILTER", 2.0 / 64.0);
    SetValue("IN_AM_LFO", 45.0 / 64.0);
    SetValue("IN_FM1_OSC2", 0.0);
    SetValue("IN_LATCH_KEYBOARD", 64.0 / 64.0);
    std::vector<float> before;
    for (const uint32_t id : cables)
        before.push_back(ValueOf(id).GetFloat());
    ASSERT_FLOAT_EQ(ValueOf(IdOf("IN_FM1_OSC2")).GetFloat(), 0.0f);
    ASSERT_FLOAT_EQ(ValueOf(IdOf("IN_AM_LFO")).GetFloat(), 45.0f / 64.0f);

    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    Pump(50);
    Close(view);
    Pump(50);
    view = Open();
    ASSERT_NE(view, nullptr);
    for (const int size : {0, 1, 2, 1})
        ChooseGuiSize(size);
    Close(view);
    for (std::size_t i = 0; i < cables.size(); ++i)
        EXPECT_EQ(ValueOf(cables[i]).GetFloat(), before[i]) << "cable " << i + 1;
}
