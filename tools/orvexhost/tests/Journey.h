#pragma once

#include "ComponentView.h"
#include "DrivenEditor.h"
#include "HostRun.h"
#include "VirtualDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

// Loading the plug-in and its factory bank takes seconds on a loaded machine; every wait ends as
// soon as its condition holds.
inline constexpr std::chrono::seconds kJourneyBound{30};

// The panel's named colours, as the bundle's GUI constants declare them.
inline std::map<std::string, juce::uint32> PanelColours(const std::filesystem::path& constants)
{
    std::ifstream file(constants);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::map<std::string, juce::uint32> colours;
    const std::regex entry(R"re(<color name="([A-Z_]+)" value="0x([0-9a-fA-F]{8})")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        colours[(*it)[1]] = static_cast<juce::uint32>(std::stoul((*it)[2], nullptr, 16));
    return colours;
}

// The colour most pixels of the area have (a button's face: its text covers a few pixels only).
inline juce::uint32 FaceColour(const juce::Image& image, Area area)
{
    std::map<juce::uint32, int> counts;
    for (int y = area.y + 3; y < area.y + area.h - 3; ++y)
        for (int x = area.x + 3; x < area.x + area.w - 3; ++x)
            if (x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight())
                ++counts[image.getPixelAt(x, y).getARGB() | 0xFF000000u];
    juce::uint32 face = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            face = colour;
        }
    return face;
}

// The pixels of the area that differ between two pictures by more than a shade in any channel
// (an area outside either picture counts whole).
inline int DifferingPixels(const juce::Image& one, const juce::Image& other, Area area)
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

// One journey: a copy of the bundle with a home of its own, an X server, the driven host.
class Journey {
public:
    // screen: the X server's screen, "WxHxDEPTH".
    explicit Journey(const std::string& name, const std::string& screen = "1920x1280x24")
        : mName(name), mCopy(("orvex-journey-" + name).c_str(), ""), mDisplay(std::make_unique<VirtualDisplay>(screen))
    {
        // The README's install step: the MIDI output library in the maker's Shared folder (without
        // it the panel opens on a "Some files are missing" message that would take the clicks).
        const std::filesystem::path shared = mCopy.home / ".local" / "share" / "Ondrel" / "Shared";
        std::filesystem::create_directories(shared);
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_PORTMUX_PATH),
                                   shared /
                                       std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_PORTMUX_PATH)).filename());
        mColours = PanelColours(mCopy.resources / "gui_xml" / "constants.xml");
        std::filesystem::create_directories(Shots());
    }

    // The display, the host and its "ready" line; then the tour offered at the first opening is
    // declined as a user would ("No").
    ::testing::AssertionResult Start(const std::vector<std::string>& hostOptions = {})
    {
        if (::testing::AssertionResult launched = Launch(hostOptions); !launched)
            return launched;
        const ComponentView prompt =
            WaitFor("First Start MessagePopup", [](const ComponentView& view) { return view.reached; });
        const ComponentView::Part* no = prompt.ChildWithText("No");
        if (no == nullptr)
            return ::testing::AssertionFailure() << "no tour prompt with a \"No\" button";
        Click(prompt.window, no->area);
        WaitFor("First Start MessagePopup", [](const ComponentView& view) { return !view.showing; });
        return ::testing::AssertionSuccess();
    }

    // The display and the host up to its "ready" line, the editor as it opens (the first opening's prompt left alone).
    ::testing::AssertionResult Launch(const std::vector<std::string>& hostOptions = {})
    {
        if (!mDisplay->Started())
            return ::testing::AssertionFailure() << mDisplay->Error();
        mEditor = std::make_unique<DrivenEditor>(
            OrvexTest::BuildTreePath(ORVEX_HOST_PATH), mCopy.bundle.string(),
            std::vector<std::string>{"DISPLAY=" + mDisplay->Name(), "HOME=" + mCopy.home.string(),
                                     "XDG_DATA_HOME=" + (mCopy.home / ".local" / "share").string()},
            mCopy.root / "host.log", hostOptions);
        if (mEditor->WaitReady(std::chrono::seconds(90)).empty())
            return ::testing::AssertionFailure() << "the host never got ready:\n" << mEditor->Log();
        return ::testing::AssertionSuccess();
    }

    // The host quits, and the same home opens the editor again on a new X server of that screen.
    ::testing::AssertionResult Reopen(const std::string& screen)
    {
        if (!Quit())
            return ::testing::AssertionFailure() << "the host did not quit cleanly:\n" << Log();
        mEditor.reset();
        mDisplay.reset();
        mDisplay = std::make_unique<VirtualDisplay>(screen);
        return Launch();
    }

    ComponentView Component(const std::string& name) { return ParseView(mEditor->Ask("component " + name)); }

    // Reads the component until done holds (bounded): the last view read.
    ComponentView WaitFor(const std::string& name, const std::function<bool(const ComponentView&)>& done,
                          std::chrono::milliseconds bound = kJourneyBound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        ComponentView view = Component(name);
        while (!done(view) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            view = Component(name);
        }
        return view;
    }

    // A reply's first data line after its key ("value 0.5" -> "0.5"), empty on an error.
    std::string Answer(const std::string& command)
    {
        const DrivenEditor::Reply reply = mEditor->Ask(command);
        if (!reply.ok || reply.lines.empty())
            return {};
        const std::string& line = reply.lines.front();
        return line.substr(line.find(' ') + 1);
    }

    // Asks until the answer satisfies done (bounded): the last answer.
    std::string WaitForAnswer(const std::string& command, const std::function<bool(const std::string&)>& done,
                              std::chrono::milliseconds bound = kJourneyBound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        std::string answer = Answer(command);
        while (!done(answer) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            answer = Answer(command);
        }
        return answer;
    }

    double Value(const std::string& parameter)
    {
        const std::string answer = Answer("get " + parameter);
        return answer.empty() ? std::nan("") : std::stod(answer);
    }

    bool WaitForValue(const std::string& parameter, double wanted)
    {
        return !WaitForAnswer("get " + parameter, [&](const std::string& answer) {
                    return !answer.empty() && std::abs(std::stod(answer) - wanted) < 1e-4;
                }).empty()
               && std::abs(Value(parameter) - wanted) < 1e-4;
    }

    bool Ask(const std::string& command) { return mEditor->Ask(command).ok; }

    // xdotool on the journey's display.
    void Input(const std::string& arguments)
    {
        const CommandRun run = Execute("DISPLAY=" + mDisplay->Name() + " xdotool " + arguments);
        EXPECT_EQ(run.status, 0) << "xdotool " << arguments << ": " << run.output;
    }
    void MoveTo(const std::string& window, int x, int y)
    {
        Input("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void Click(const std::string& window, Area area)
    {
        ASSERT_FALSE(area.IsEmpty()) << "nothing to click";
        MoveTo(window, area.CentreX(), area.CentreY());
        Input("click 1");
    }
    // A click on the named component, once a click there reaches it.
    void Click(const std::string& name)
    {
        const ComponentView view = WaitFor(name, [](const ComponentView& shown) { return shown.reached; });
        ASSERT_TRUE(view.reached) << name << " cannot be clicked";
        Click(view.window, view.bounds);
    }
    // Chooses the item of the open menu. A menu reads the buttons from a timer, so the press lasts
    // as long as a hand's; one pressed too soon after the menu opened is let go unheard, and the
    // item is pressed again while the menu stays open.
    void ChooseFromMenu(const std::string& item)
    {
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        bool pressed = false;
        while (std::chrono::steady_clock::now() < end) {
            const ComponentView menu = Component("menu");
            if (pressed && !menu.showing)
                return;
            if (const ComponentView::Part* entry = menu.showing ? menu.ChildWithText(item) : nullptr) {
                MoveTo(menu.window, entry->area.CentreX(), entry->area.CentreY());
                Input("mousedown 1 sleep 0.15 mouseup 1");
                pressed = true;
                WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }, std::chrono::seconds(1));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ADD_FAILURE() << "the menu item \"" << item << "\" could not be chosen";
    }
    // Replaces the text box's text by typing, once it has the keyboard focus: the focus a page gives
    // it itself when it opens (waited for at most ownFocus; the page's own selection of the box would
    // swallow what came before), else the focus a click on it gives.
    void TypeInto(const std::string& box, const std::string& text, std::chrono::milliseconds ownFocus = std::chrono::milliseconds(0))
    {
        if (!WaitFor(box, [](const ComponentView& shown) { return shown.focused; }, ownFocus).focused)
            Click(box);
        ASSERT_TRUE(WaitFor(box, [](const ComponentView& shown) { return shown.focused; }).focused)
            << box << " takes no keyboard focus";
        Input("key ctrl+a");
        Input("type --delay 40 " + ShellWord(text));
    }

    // The editor's window as X shows it, also kept as a picture of the step.
    juce::Image Snapshot(const std::string& step)
    {
        const std::filesystem::path file = Shots() / (mName + "-" + step + ".png");
        if (!Ask("snapshot " + file.string()))
            return {};
        return juce::ImageFileFormat::loadFrom(juce::File(file.string()));
    }

    // A picture of the window once two in a row agree over the area (bounded): what is drawn there has
    // settled.
    juce::Image SettledSnapshot(const std::string& step, Area area)
    {
        juce::Image last = Snapshot(step);
        for (int shot = 0; shot < 20; ++shot) {
            juce::Image next = Snapshot(step);
            if (DifferingPixels(last, next, area) == 0)
                return next;
            last = next;
        }
        return last;
    }

    // Takes pictures until the face of the component's area shows the colour (bounded): the face
    // last seen. The component is named in the panel's window (its pictures).
    juce::uint32 WaitForFace(const std::string& name, const std::string& colour, const std::string& step)
    {
        const juce::uint32 wanted = mColours.at(colour);
        juce::uint32 face = 0;
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        do {
            const ComponentView view = Component(name);
            face = FaceColour(Snapshot(step), view.bounds);
        } while (face != wanted && std::chrono::steady_clock::now() < end);
        return face;
    }
    juce::uint32 Colour(const std::string& name) const { return mColours.at(name); }

    // A failed journey shows what the plug-in reported as wrong (its home and log go with it).
    ~Journey()
    {
        if (!::testing::Test::HasFailure())
            return;
        std::istringstream log(Log());
        int shown = 0;
        for (std::string line; std::getline(log, line) && shown < 200;)
            if (line.find("error") != std::string::npos || line.find("warning") != std::string::npos) {
                std::cerr << "[host " << mName << "] " << line << '\n';
                ++shown;
            }
    }
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    const BundleCopy& Copy() const { return mCopy; }
    std::string Log() const { return mEditor ? mEditor->Log() : std::string(); }
    // The host exits cleanly (and without an X error) on "quit".
    bool Quit() { return mEditor->Quit(); }

private:
    static std::filesystem::path Shots() { return std::filesystem::current_path() / "journey-shots"; }

    std::string mName;
    BundleCopy mCopy;
    std::unique_ptr<VirtualDisplay> mDisplay;
    std::unique_ptr<DrivenEditor> mEditor;
    std::map<std::string, juce::uint32> mColours;
};

// Clicks the button of the showing popup that shows the text.
inline void ClickPopupButton(Journey& journey, const std::string& popup, const std::string& text)
{
    const ComponentView shown = journey.WaitFor(
        popup, [&](const ComponentView& view) { return view.reached && view.ChildWithText(text) != nullptr; });
    const ComponentView::Part* button = shown.ChildWithText(text);
    ASSERT_NE(button, nullptr) << popup << " shows no \"" << text << "\" button";
    journey.Click(shown.window, button->area);
}
