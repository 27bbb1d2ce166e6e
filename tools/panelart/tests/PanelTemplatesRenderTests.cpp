// The panel's templates drawn for real: a test sheet holding every template once per variant,
// bound to the instrument's parameters, is built by the editor at each GUI size; once the
// parameter values have reached the widgets, every control shows on the sheet. The pictures
// are written beside the test program for a person to look at.
#include "editor/EditorTestSupport.h"

#include "GUI/JucedUIBuilder.h"
#include "images/OndrelImageManager.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

using namespace EditorTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

namespace fs = std::filesystem;

const fs::path kBundleResources = OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES);
const fs::path kSheet = OrvexTest::BuildTreePath(ORVEX_PANEL_TEMPLATES_GUI);
// The module plate's colour (MODULE_BG of gui_xml/constants.xml).
const juce::Colour kModuleBackground(0xff2b2f35);

struct GuiSize {
    const char* name;
    int width;
    int height;
    float normalised; // the "GUI Size" value that selects it
};
void PrintTo(const GuiSize& size, std::ostream* out)
{
    *out << size.name;
}
const GuiSize kSizes[] = {{"60%", 1080, 750, 0.0f}, {"80%", 1440, 1000, 0.5f}, {"100%", 1800, 1250, 1.0f}};

// The editor's parameters with a "GUI Size" of the panel's three sizes, and the sheet as the
// editor's GUI, with the bundle's fonts, sub-files and images beside it.
class PanelTemplatesRender : public EditorFixture, public ::testing::WithParamInterface<GuiSize> {
protected:
    void SetUp() override
    {
        ASSERT_NE(mX.Get(), nullptr) << "no X display: run under xvfb-run";
        XErrors() = 0;
        const std::string folder = mContents.Folder();
        const std::string contents = folder + "/Orvex V3.xml";
        AddEditorParameters(contents);
        UseThePanelSizes(contents);
        fs::copy_file(kSheet, folder + "/Orvex V3_gui.xml", fs::copy_options::overwrite_existing);
        for (const char* part : {"fonts", "gui_xml", "60%", "80%", "100%"})
            fs::copy(kBundleResources / part, fs::path(folder) / part, fs::copy_options::recursive);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kInfo);
        StartedController::SetUp();
    }

    // The editor fixture declares two sizes; the panel has three.
    static void UseThePanelSizes(const std::string& contentsFile)
    {
        std::ifstream in(contentsFile);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const std::string two = R"(default_item="1"><item text="50%"/><item text="100%"/>)";
        const std::string three = R"(default_item="2"><item text="60%"/><item text="80%"/><item text="100%"/>)";
        if (const std::size_t at = text.find(two); at != std::string::npos)
            text.replace(at, two.size(), three);
        std::ofstream(contentsFile, std::ios::trunc) << text;
    }

    uint32_t Common(const char* name)
    {
        const uint64_t word = mController->GetCommonParamId(ReservedParamIds::CommonIndex(name), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word)) << name;
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    void Set(uint32_t id, float value)
    {
        ParamValue changed = ParamValue::FromFloat(value);
        mController->SetParamValue(BaseController::kSourceController, id, changed);
    }

    // Every component of the sheet below the root, depth first.
    static void Collect(juce::Component& parent, std::vector<SmartComponent*>& out)
    {
        for (juce::Component* child : parent.getChildren())
            if (auto* smart = dynamic_cast<SmartComponent*>(child)) {
                out.push_back(smart);
                Collect(*smart, out);
            }
    }
    // Pixels of the area that differ clearly from the module plate.
    static int DrawnPixels(const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Rectangle<int> inside = area.getIntersection(image.getBounds());
        int count = 0;
        for (int y = inside.getY(); y < inside.getBottom(); ++y)
            for (int x = inside.getX(); x < inside.getRight(); ++x) {
                const juce::Colour c = image.getPixelAt(x, y);
                if (std::abs(c.getRed() - kModuleBackground.getRed()) > 12 ||
                    std::abs(c.getGreen() - kModuleBackground.getGreen()) > 12 ||
                    std::abs(c.getBlue() - kModuleBackground.getBlue()) > 12)
                    ++count;
            }
        return count;
    }
    std::string TimingLine(const std::string& what) const
    {
        for (const std::string& line : mLog.Lines())
            if (line.find(what) != std::string::npos)
                return line;
        return {};
    }
};

TEST_P(PanelTemplatesRender, EveryTemplateBuildsAndShowsAtTheGuiSize)
{
    const GuiSize size = GetParam();
    const uint32_t guiSize = Common("GUI Size");
    // The sheet is built at this size: its images come from the size's own folder.
    Set(guiSize, size.normalised);
    Ondrel::WrapperLib::JucedBaseView* view = CreateView();
    ASSERT_NE(view, nullptr);
    Ondrel::WrapperLib::JucedUIBuilder* builder = mController->GetUIBuilder(0);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetLastError(), "");
    // Opening the editor fits the size to the display; the host asks for this one.
    Set(guiSize, size.normalised);
    EXPECT_EQ(builder->GetShared().mCurrentResolution, size.name);

    // Lamps paint from their first value on, and the editor's opening skips meters still at
    // their default: the values reach them here, one lit, one dim.
    Set(IdOf("SEQ_LED1"), 1.0f);
    Set(IdOf("SEQ_LED2"), 0.25f);
    Pump(100);

    SmartComponent* root = mController->GetViewComponent();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getWidth(), size.width);
    ASSERT_EQ(root->getHeight(), size.height);
    const juce::Image image = root->createComponentSnapshot(root->getLocalBounds());
    const fs::path png = fs::current_path() / ("panel_templates_" + std::string(size.name, 0, std::strlen(size.name) - 1) + ".png");
    {
        fs::remove(png);
        juce::FileOutputStream out(juce::File(png.string()));
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }

    std::vector<SmartComponent*> components;
    Collect(*root, components);
    EXPECT_GE(components.size(), 54u);
    const juce::Colour corner = image.getPixelAt(0, 0);
    bool uniform = true;
    for (int y = 0; y < image.getHeight() && uniform; y += 7)
        for (int x = 0; x < image.getWidth() && uniform; x += 7)
            uniform = image.getPixelAt(x, y) == corner;
    EXPECT_FALSE(uniform);
    for (SmartComponent* component : components) {
        const juce::Rectangle<int> area = root->getLocalArea(component, component->getLocalBounds());
        EXPECT_FALSE(area.isEmpty()) << component->getName();
        EXPECT_GE(DrawnPixels(image, area), 4) << component->getName() << " draws nothing at " << size.name;
    }
    std::cerr << size.name << ": " << TimingLine("[IMAGES] BuildUI Loading time") << "\n"
              << size.name << ": " << TimingLine("UIBuilder::BuildUI") << "\n"
              << size.name << ": images loaded by the first paint in "
              << CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::GetInstance()->LoadTimeMicroseconds()
              << " us\n";
    view->release();
}

INSTANTIATE_TEST_SUITE_P(GuiSizes, PanelTemplatesRender, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<GuiSize>& info) {
                             return std::to_string(static_cast<int>(info.param.normalised * 2.0f));
                         });

} // namespace
