// The colour selector of the shared components, on the virtual display: the
// window, the colour file on the desktop, the signal, hiding and replacement.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "DisplayTest.h"

#include "DeclarativeUI/views/ColorSelector.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <boost/signals2/signal.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// Builds a user interface from a small XML file holding a colour selector, then checks the window
// that appears, the text file it writes and the signal it raises. Builder supplies the overrides
// needed to run a build without real parameters, and TestHome redirects HOME so that the colour
// file lands in a temporary folder. The test changes the colour, hides the window and builds
// again, pumping messages until the file holds the expected text.
class Builder : public DUI::UIBuilder {
public:
    explicit Builder(DUI::SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    DUI::IParameterController* CreateParameterController(int, DUI::SmartComponent*, DUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
};

// HOME points at a test folder with a Desktop while it lives.
class TestHome {
public:
    TestHome()
    {
        if (const char* home = std::getenv("HOME"))
            mPrevious = home;
        // Writing a placeholder file makes the Desktop folder exist before HOME points at its
        // parent.
        mFolder.WriteFile("Desktop/.keep");
        setenv("HOME", mFolder.Path().c_str(), 1);
    }
    ~TestHome()
    {
        // Runs before the members are destroyed, so HOME no longer names the temporary folder when
        // that folder goes.
        if (mPrevious)
            setenv("HOME", mPrevious->c_str(), 1);
        else
            unsetenv("HOME");
    }
    // A copy would restore HOME a second time, possibly while another instance still relies on it.
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    std::string ColourFile() const { return mFolder.Path() + "/Desktop//color.txt"; }
    std::string ReadColourFile() const
    {
        // A file not yet written reads as empty text, so the polling below can start before the
        // first write.
        return std::filesystem::exists(ColourFile()) ? TemporaryFolder::ReadFile(ColourFile()) : std::string();
    }
    const TemporaryFolder& Folder() const { return mFolder; }

private:
    TemporaryFolder mFolder;
    // Empty means HOME was not set at all, which is restored with unsetenv; a HOME set to an empty
    // string still counts as a value.
    std::optional<std::string> mPrevious;
};

class ColorSelectorTest : public OrvexTest::DisplayTest {};

TEST_F(ColorSelectorTest, BuildOpensTheWindowThatWritesTheColourFile)
{
    // Declared first so that it is destroyed last, after the builder and the root.
    TestHome home;
    const std::string gui = home.Folder().WriteFile(
        "gui.xml", "<rootnode syntax_version='1'><sharedcomponents><color_selector/></sharedcomponents>"
                   "<components x='0' y='0' w='10' h='10'/></rootnode>");
    DUI::SmartComponent root("Root");
    root.setSize(100, 100);
    Builder builder(&root);
    ASSERT_TRUE(builder.BuildUI(gui, "", "", false, nullptr)) << builder.GetLastError();
    DUI::ColorSelector* window = builder.GetColorSelector();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Color Selector : MyColor");
    EXPECT_EQ(window->getWidth(), 400);
    EXPECT_EQ(window->getHeight(), 200);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());

    int changes = 0;
    DUI::SignalInfo info;
    ASSERT_TRUE(window->GetSignal("ColorChanged", info));
    (*info.value.Get<boost::signals2::signal<void()>*>())->connect([&changes] { ++changes; });
    EXPECT_TRUE(OrvexTest::PumpMessagesUntil([&] { return home.ReadColourFile() == "MyColor : ffff0000\n"; }, 5000))
        << home.ReadColourFile();
    // Only a lower bound: several notifications for one colour would also pass.
    EXPECT_GE(changes, 1);

    // Leading zeros of the ARGB value are dropped.
    window->GetColourSelector().setCurrentColour(juce::Colour(0x00120000u), juce::sendNotification);
    EXPECT_TRUE(OrvexTest::PumpMessagesUntil([&] { return home.ReadColourFile() == "MyColor : 120000\n"; }, 5000))
        << home.ReadColourFile();
    // The entry keeps the full 32-bit value; only the text form shortens 00120000 to 120000.
    EXPECT_EQ(window->GetEntries().front().argb, 0x00120000u);

    // The close button hides the window; the next build replaces it.
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
    // Closing only hides: the builder still hands out the same window.
    EXPECT_EQ(builder.GetColorSelector(), window);
    ASSERT_TRUE(builder.BuildUI(gui, "", "", false, nullptr)) << builder.GetLastError();
    // The old pointer may dangle after the second build, so the window is fetched from the builder
    // again.
    ASSERT_NE(builder.GetColorSelector(), nullptr);
    EXPECT_TRUE(builder.GetColorSelector()->isVisible());
    EXPECT_EQ(builder.GetColorSelector()->getName(), "Color Selector : MyColor");
}

} // namespace
