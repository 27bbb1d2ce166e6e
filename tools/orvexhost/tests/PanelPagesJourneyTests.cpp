// Journeys of the pages that share the panel's area (the driven editor of EditorJourneyTests.cpp, which
// holds the program's main): after size changes the browser page is drawn as a fresh editor draws it at
// that size, what is drawn on top takes the clicks, Escape closes the topmost thing only and leaves the
// keyboard focus on something that shows, and the small marks of the header and the quick browser
// tell what is in use.
#include "Journey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// A namespace of its own: this file may share a unity batch with the other journeys.
namespace PageJourneys {

using namespace std::chrono_literals;

// A screen on which 60 % is the largest size that fits: the editor opens at 60 %.
constexpr const char* kSixtyPercentScreen = "1280x800x24";

bool WaitShown(Journey& journey, const std::string& name)
{
    return journey.WaitFor(name, [](const ComponentView& view) { return view.showing; }).showing;
}

bool WaitHidden(Journey& journey, const std::string& name)
{
    return !journey.WaitFor(name, [](const ComponentView& view) { return !view.showing; }).showing;
}

void ChooseSize(Journey& journey, const std::string& size)
{
    journey.Click("GUI Size");
    journey.ChooseFromMenu(size);
    ASSERT_EQ(journey.WaitFor("GUI Size", [&](const ComponentView& box) { return box.text == size; }).text, size);
}

// The pixels of the area that differ between two pictures by more than a shade in any channel
// (an area outside either picture counts whole).
int DifferingPixels(const juce::Image& one, const juce::Image& other, Area area)
{
    int differing = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (x >= one.getWidth() || y >= one.getHeight() || x >= other.getWidth() || y >= other.getHeight()) {
                ++differing;
                continue;
            }
            const juce::Colour a = one.getPixelAt(x, y);
            const juce::Colour b = other.getPixelAt(x, y);
            if (std::abs(a.getRed() - b.getRed()) > 24 || std::abs(a.getGreen() - b.getGreen()) > 24 ||
                std::abs(a.getBlue() - b.getBlue()) > 24)
                ++differing;
        }
    return differing;
}

// The browser page's right half as it shows one preset: the information panel, then the Types panel
// over it (its tiles), each with its place in the window.
struct PageShots {
    juce::Image info;
    Area infoArea;
    juce::Image types;
    Area typesArea;
};

// Opens the page when it is closed, shows the preset in the information panel (a click on its row)
// and opens the Types panel for a second picture; the page is left as it was found, Types closed.
PageShots ShootPage(Journey& journey, const std::string& step)
{
    PageShots shots;
    if (!journey.Component("Preset Browser Page").showing)
        journey.Click("Toolbar_Preset_Lib");
    const ComponentView list =
        journey.WaitFor("PRL Body", [](const ComponentView& shown) { return shown.RowHolding("Rubber Pluck") != nullptr; });
    const ComponentView::Part* row = list.RowHolding("Rubber Pluck");
    if (row == nullptr) {
        ADD_FAILURE() << "the list shows no Rubber Pluck";
        return shots;
    }
    journey.Click(list.window, Area{row->area.x, row->area.y, row->area.w / 3, row->area.h});
    EXPECT_EQ(journey.WaitFor("Preset Name Editor", [](const ComponentView& box) { return box.text == "Rubber Pluck"; })
                  .text,
              "Rubber Pluck");
    // The pointer rests on the page's title, away from both pictures.
    const ComponentView title = journey.Component("Preset Browser Title");
    journey.MoveTo(title.window, title.bounds.CentreX(), title.bounds.CentreY());
    shots.infoArea = journey.Component("Preset Info Viewer").bounds;
    // Two pictures alike in a row: the page has settled.
    juce::Image last = journey.Snapshot(step + "-info");
    for (int shot = 0; shot < 20; ++shot) {
        shots.info = journey.Snapshot(step + "-info");
        if (DifferingPixels(last, shots.info, shots.infoArea) == 0)
            break;
        last = shots.info;
    }
    journey.Click("Types Filter Button");
    EXPECT_TRUE(WaitShown(journey, "List Types Filter")) << step << ": the Types panel did not open";
    journey.MoveTo(title.window, title.bounds.CentreX(), title.bounds.CentreY());
    shots.typesArea = journey.Component("Types Filter Panel").bounds;
    last = journey.Snapshot(step + "-types");
    for (int shot = 0; shot < 20; ++shot) {
        shots.types = journey.Snapshot(step + "-types");
        if (DifferingPixels(last, shots.types, shots.typesArea) == 0)
            break;
        last = shots.types;
    }
    journey.Click("Types Filter Button");
    EXPECT_TRUE(WaitHidden(journey, "List Types Filter")) << step << ": the Types panel did not close";
    return shots;
}

// The two drawings of the same page region agree but for a few pixels of text placed one pixel apart.
void ExpectAlike(const PageShots& fresh, const PageShots& shown, const std::string& step)
{
    constexpr double kShare = 0.01;
    EXPECT_EQ(shown.infoArea.w, fresh.infoArea.w) << step;
    EXPECT_EQ(shown.infoArea.h, fresh.infoArea.h) << step;
    const int info = DifferingPixels(fresh.info, shown.info, fresh.infoArea);
    EXPECT_LE(info, static_cast<int>(kShare * fresh.infoArea.w * fresh.infoArea.h))
        << step << ": the information panel is drawn otherwise than in a fresh editor (" << info << " pixels)";
    EXPECT_EQ(shown.typesArea.w, fresh.typesArea.w) << step;
    const int types = DifferingPixels(fresh.types, shown.types, fresh.typesArea);
    EXPECT_LE(types, static_cast<int>(kShare * fresh.typesArea.w * fresh.typesArea.h))
        << step << ": the Types panel is drawn otherwise than in a fresh editor (" << types << " pixels)";
}

// (1) Size round trips, the page closed (never opened) and open, leave the page drawn as an editor that
// opened at that size draws it; repeated changes do not add up.
TEST(PageScaleJourney, TheBrowserPageAfterSizeRoundTripsIsDrawnAsAFreshEditorDrawsIt)
{
    PageShots fullFresh;
    {
        Journey fresh("scale-fresh-100");
        ASSERT_TRUE(fresh.Start());
        fullFresh = ShootPage(fresh, "fresh");
        EXPECT_TRUE(fresh.Quit()) << fresh.Log();
    }
    PageShots smallFresh;
    {
        Journey fresh("scale-fresh-60", kSixtyPercentScreen);
        ASSERT_TRUE(fresh.Start());
        ASSERT_EQ(fresh.Component("GUI Size").text, "60%");
        smallFresh = ShootPage(fresh, "fresh");
        EXPECT_TRUE(fresh.Quit()) << fresh.Log();
    }

    Journey journey("scale-trips");
    ASSERT_TRUE(journey.Start());
    // The page not yet opened.
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "closed-trip"), "100 -> 60 -> 100 % before the page opened");
    // The page open while the size changes, twice.
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ExpectAlike(smallFresh, ShootPage(journey, "open-60"), "60 % with the page open");
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "open-trip"), "100 -> 60 -> 100 % with the page open");
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "80%"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "100%"));
    ExpectAlike(fullFresh, ShootPage(journey, "second-trip"), "a second round trip");
    // Closed and opened again at 60 %.
    journey.Click("Preset Browser Close");
    ASSERT_TRUE(WaitHidden(journey, "Preset Browser Page"));
    ASSERT_NO_FATAL_FAILURE(ChooseSize(journey, "60%"));
    ExpectAlike(smallFresh, ShootPage(journey, "reopened-60"), "the page closed, 60 %, the page opened");
    EXPECT_TRUE(journey.Quit()) << journey.Log();
}

} // namespace PageJourneys
