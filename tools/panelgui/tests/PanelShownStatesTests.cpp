// What the shipped panel shows, at each GUI size, as a user meets it: the
// menus write at the size of the panel's labels, the result list's header
// counts the presets and the selection, the header's Like button shows the
// current preset's liked state (also after a heart clicked in the list), and
// the save popup fits the panel. Snapshots are written beside the test program.
#include "PanelPresetBrowserFixture.h"

#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "Utils/PopupMenuRunner.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/presetbrowser/PresetsResultList.h"
#include "widgets/presetbrowser/PresetsResultListHeader.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;

struct GuiSize {
    int item;
    const char* name;
};
constexpr GuiSize kSizes[] = {{0, "60"}, {1, "80"}, {2, "100"}};

// Whether a pixel differs from the background as text does.
bool Inked(juce::Colour pixel, juce::Colour background)
{
    return std::abs(pixel.getPerceivedBrightness() - background.getPerceivedBrightness()) > 0.25f &&
           pixel.getAlpha() > 128;
}

// The height of the first text line in the area, to a fraction of a pixel: over the first run of rows
// holding ink, each row counts by its strongest ink (an anti-aliased edge row counts in part).
float FirstLineHeight(const juce::Image& image, juce::Rectangle<int> area, const std::function<float(juce::Colour)>& ink)
{
    float peak = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            peak = std::max(peak, ink(image.getPixelAt(x, y)));
    if (peak <= 0.0f)
        return 0.0f;
    float height = 0.0f;
    bool inside = false;
    for (int y = area.getY(); y < area.getBottom(); ++y) {
        float row = 0.0f;
        for (int x = area.getX(); x < area.getRight(); ++x)
            row = std::max(row, ink(image.getPixelAt(x, y)) / peak);
        if (row > 0.1f) {
            inside = true;
            height += row;
        } else if (inside) {
            break;
        }
    }
    return height;
}

int InkCount(const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += Inked(image.getPixelAt(x, y), background) ? 1 : 0;
    return count;
}

juce::Colour MeanColour(const juce::Image& image)
{
    double r = 0, g = 0, b = 0;
    const double n = static_cast<double>(image.getWidth()) * image.getHeight();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const juce::Colour c = image.getPixelAt(x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }
    return juce::Colour::fromRGB(static_cast<juce::uint8>(r / n), static_cast<juce::uint8>(g / n),
                                 static_cast<juce::uint8>(b / n));
}

// The open popup menu's window; null while none shows.
juce::Component* OpenMenuWindow()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* window = desktop.getComponent(i); window != nullptr && window->getName() == "menu" &&
                                                                window->isShowing())
            return window;
    return nullptr;
}

class PanelShownStates : public PanelPresetBrowser {
protected:
    OJ::BrowserToolbarPreset& Toolbar() { return Widget<OJ::BrowserToolbarPreset>("ToolbarPreset"); }
    OJ::PresetsResultListHeader& Header() { return Widget<OJ::PresetsResultListHeader>("PRL Header"); }
    // The panel at a size, its browser filled again.
    void ChooseSize(const GuiSize& size)
    {
        ChooseGuiSize(size.item);
        ASSERT_TRUE(PumpUntil([&] { return Page().mResultList->GetRowCount() == kFactoryPresets; }, 60000));
    }
    SmartComponent* LabelWithText(const std::string& text)
    {
        SmartComponent* found = nullptr;
        ForEachComponent([&](SmartComponent& c) {
            if (found == nullptr && c.GetText() == text && c.isShowing() && c.getNumChildComponents() == 0)
                found = &c;
        });
        return found;
    }
    // A click on a row of the page's list, at its name.
    void ClickRow(int row, juce::ModifierKeys keys = juce::ModifierKeys())
    {
        ASSERT_TRUE(ClickRowThroughPeer(row, keys));
        Pump(30);
    }
};

TEST_F(PanelShownStates, TheMenusWriteAtTheSizeOfThePanelsLabelsAtEverySize)
{
    OpenWithBank();
    AcknowledgeNotices();
    for (const GuiSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ChooseSize(size);
        // A panel label in capitals and small letters without descenders, as the menu's first entries.
        SmartComponent* label = LabelWithText("Rate");
        ASSERT_NE(label, nullptr);
        const juce::Image labelImage = SnapshotOf(*label);
        const float labelInk = FirstLineHeight(labelImage, labelImage.getBounds(),
                                               [](juce::Colour c) { return c.getFloatAlpha(); });
        ASSERT_GT(labelInk, 2.0f);

        // The real menu, opened by a click on the header's Menu button.
        ASSERT_TRUE(ClickThroughPeer(*Toolbar().GetSettingsButton()));
        ASSERT_TRUE(PumpUntil([] { return OpenMenuWindow() != nullptr; }, 5000));
        Pump(100);
        juce::Component& menu = *OpenMenuWindow();
        const juce::Image menuImage = SnapshotOf(menu);
        WriteImage(menuImage, std::string("menu-") + size.name + ".png");
        const juce::Colour background = menuImage.getPixelAt(menuImage.getWidth() / 2, 1);
        const juce::Rectangle<int> text = menuImage.getBounds().reduced(menuImage.getWidth() / 8, 2);
        const float menuInk = FirstLineHeight(menuImage, text, [background](juce::Colour c) {
            return std::abs(c.getPerceivedBrightness() - background.getPerceivedBrightness());
        });
        std::cerr << size.name << "%: menu text " << menuInk << " px, label " << labelInk << " px\n";
        EXPECT_NEAR(menuInk, labelInk, labelInk * 0.2f) << "menu text " << menuInk << " px, label " << labelInk << " px";
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(PumpUntil([] { return OpenMenuWindow() == nullptr; }, 5000));
        Pump(50);
    }
}

TEST_F(PanelShownStates, TheHeaderCountsTheLikeStateAndTheSavePopupShowAtEverySize)
{
    OpenWithBank();
    AcknowledgeNotices();
    for (const GuiSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ChooseSize(size);
        EmitOpen();
        ASSERT_TRUE(PumpUntil([&] { return Panel().isShowing(); }));

        // Counts: the whole result, then with three rows selected by a click and a shift-click.
        ClickRow(0);
        ASSERT_TRUE(PumpUntil([&] { return Header().GetCountText() == "33 presets"; }, 5000)) << Header().GetCountText();
        const juce::Image single = SnapshotOf(Header());
        ClickRow(2, juce::ModifierKeys(juce::ModifierKeys::shiftModifier));
        ASSERT_TRUE(PumpUntil([&] { return Header().GetCountText() == "33 presets ( 3 selected )"; }, 5000))
            << Header().GetCountText();
        Pump(30);
        const juce::Image counted = SnapshotOf(Header());
        WriteImage(counted, std::string("header-count-") + size.name + ".png");
        // The count sits at the right of the last column: more ink there than with the shorter text.
        const juce::Colour background = counted.getPixelAt(2, 2);
        const juce::Rectangle<int> right(counted.getWidth() * 3 / 4, 0, counted.getWidth() / 4, counted.getHeight());
        EXPECT_GT(InkCount(single, right, background), 20) << "the count is painted";
        EXPECT_GT(InkCount(counted, right, background), InkCount(single, right, background)) << "the selection too";
        WriteSnapshot(Root(), std::string("page-counts-") + size.name + ".png");

        // Like: the loaded preset (the clicked row) not liked, then liked by the header's button.
        ClickRow(0);
        const std::string name = Browser().GetModel().ResultRows().front().identity.name;
        ASSERT_TRUE(PumpUntil([&] { return mController->GetPresetManager()->GetCurrentPreset().id.name == name; }));
        OJ::ButtonBase& like = *Toolbar().GetFavoriteButton();
        ASSERT_FALSE(like.GetToggleState());
        const juce::Colour off = MeanColour(SnapshotOf(like));
        ASSERT_TRUE(ClickThroughPeer(like));
        ASSERT_TRUE(PumpUntil([&] { return like.GetToggleState(); }));
        Pump(30);
        const juce::Image onImage = SnapshotOf(like);
        WriteImage(onImage, std::string("like-on-") + size.name + ".png");
        const juce::Colour on = MeanColour(onImage);
        EXPECT_GT(std::abs(on.getPerceivedBrightness() - off.getPerceivedBrightness()), 0.15f)
            << "on " << on.toDisplayString(false) << ", off " << off.toDisplayString(false);
        // Unliked again by the row's heart in the list: the header's button follows.
        OJ::PresetsResultList& list = *Page().mResultList;
        const juce::Component& hearts = *Header().GetFavoritesButton();
        const int heartX = list.getLocalPoint(&hearts, hearts.getLocalBounds().getCentre()).x;
        ASSERT_TRUE(ClickThroughPeer(list, {heartX, list.GetRowHeight() / 2}));
        const std::string path = Browser().GetModel().ResultRows().front().filePath;
        EXPECT_TRUE(PumpUntil([&] { return !Browser().GetPresetIdentityByPath(path).favorite; }));
        EXPECT_TRUE(PumpUntil([&] { return !like.GetToggleState(); })) << "the header follows the list";
        Pump(30);
        EXPECT_NEAR(MeanColour(SnapshotOf(like)).getPerceivedBrightness(), off.getPerceivedBrightness(), 0.02f);
        WriteImage(SnapshotOf(Toolbar()), std::string("toolbar-unliked-") + size.name + ".png");

        // The save popup, filled for the loaded preset, inside the panel.
        OJ::PresetSavePopup& popup = *Toolbar().GetSavePopup();
        {
            OJ::PopupMenuRunner::ScopedShower shower(
                [&](const juce::PopupMenu& menu, const juce::PopupMenu::Options&, OJ::PopupMenuRunner::Callback done) {
                    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
                        if (it.getItem().text == "Save Preset As...")
                            it.getItem().action();
                    done(0);
                });
            ASSERT_TRUE(ClickThroughPeer(*Toolbar().GetSettingsButton()));
        }
        ASSERT_TRUE(PumpUntil([&] { return popup.isShowing(); }));
        EXPECT_TRUE(Root().getLocalBounds().contains(Root().getLocalArea(&popup, popup.getLocalBounds())));
        Pump(30);
        WriteSnapshot(Root(), std::string("save-popup-") + size.name + ".png");
        ASSERT_TRUE(ClickThroughPeer(Widget("PresetSavePopup Save Buttons Cancel")));
        EXPECT_TRUE(PumpUntil([&] { return !popup.isVisible(); }));
    }
}

} // namespace
} // namespace PanelTest
