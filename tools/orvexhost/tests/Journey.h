#pragma once

#include "ComponentView.h"
#include "DrivenEditor.h"
#include "HostRun.h"
#include "VirtualDisplay.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <source_location>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildTreePath.h"

// Loading the plug-in and its factory bank takes seconds on a loaded machine; every wait ends as
// soon as its condition holds.
inline constexpr std::chrono::seconds kJourneyBound{30};

// The line of the journey that waits: a wait whose bound passes fails there, saying what it waited for.
using Where = std::source_location;

// What a wait last saw of a component, for its failure.
inline std::string Summary(const ComponentView& view)
{
    if (!view.found)
        return "not found";
    std::ostringstream text;
    text << "showing " << view.showing << ", reached " << view.reached << ", focused " << view.focused
         << ", bounds " << view.bounds.x << " " << view.bounds.y << " " << view.bounds.w << "x" << view.bounds.h;
    if (view.toggle >= 0)
        text << ", toggle " << view.toggle;
    if (!view.text.empty())
        text << ", text \"" << view.text << "\"";
    if (view.rowCount >= 0)
        text << ", " << view.rowCount << " rows";
    if (!view.children.empty())
        text << ", " << view.children.size() << " children";
    return text.str();
}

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

// The pixels of the area drawn near white (every channel above 200).
inline int NearWhitePixels(const juce::Image& image, Area area)
{
    int white = 0;
    for (int y = area.y; y < std::min(area.y + area.h, image.getHeight()); ++y)
        for (int x = area.x; x < std::min(area.x + area.w, image.getWidth()); ++x) {
            const juce::Colour pixel = image.getPixelAt(x, y);
            white += pixel.getRed() > 200 && pixel.getGreen() > 200 && pixel.getBlue() > 200 ? 1 : 0;
        }
    return white;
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
    ::testing::AssertionResult Start(const std::vector<std::string>& hostOptions = {}, Where where = Where::current())
    {
        if (::testing::AssertionResult launched = Launch(hostOptions); !launched)
            return launched;
        const ComponentView prompt =
            WaitFor("First Start MessagePopup", [](const ComponentView& view) { return view.reached; }, kJourneyBound, where);
        const ComponentView::Part* no = prompt.ChildWithText("No");
        if (no == nullptr)
            return ::testing::AssertionFailure() << "no tour prompt with a \"No\" button";
        // The prompt's dismissal drawn: the popup is hidden before the window's repaint comes (later on a
        // busy machine), and a picture taken between the two still shows it over the panel it dims. The
        // keyboard's white keys show the dimming plainly: they are drawn near white again once it is gone,
        // unless a message that follows the prompt (a missing file's notice) dims the panel in its turn.
        const ComponentView keys = Component("Keyboard");
        Click(prompt.window, no->area);
        if (WaitFor("First Start MessagePopup", [](const ComponentView& view) { return !view.showing; }, kJourneyBound, where)
                .showing)
            return ::testing::AssertionFailure() << "\"No\" left the tour prompt open";
        if (keys.showing && !keys.bounds.IsEmpty()) {
            const int wanted = keys.bounds.w * keys.bounds.h / 4;
            const auto end = std::chrono::steady_clock::now() + kJourneyBound;
            int white = 0;
            bool followed = false;
            do {
                white = NearWhitePixels(Snapshot("tour-declined"), keys.bounds);
                followed = white <= wanted && Component("MessagePopup").showing;
            } while (white <= wanted && !followed && std::chrono::steady_clock::now() < end && mEditor->Running());
            if (white <= wanted && !followed)
                return ::testing::AssertionFailure() << "the tour prompt's dismissal was never drawn: the keyboard stayed "
                                                     << "dimmed (" << white << " of " << keys.bounds.w * keys.bounds.h
                                                     << " pixels near white)";
        }
        return ::testing::AssertionSuccess();
    }

    // The display and the host up to its "ready" line, the editor as it opens (the first opening's prompt left alone).
    ::testing::AssertionResult Launch(const std::vector<std::string>& hostOptions = {})
    {
        if (!mDisplay->Started())
            return ::testing::AssertionFailure() << mDisplay->Error();
        mEditor = std::make_unique<DrivenEditor>(
            mHost.empty() ? OrvexTest::BuildTreePath(ORVEX_HOST_PATH) : mHost.string(), mCopy.bundle.string(),
            HostEnvironment(), mCopy.root / "host.log", hostOptions);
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

    // Reads the component until done holds: the last view read. A bound that passes, or a host that
    // ends meanwhile, fails the test at the waiting line, naming the component and what it last showed.
    ComponentView WaitFor(const std::string& name, const std::function<bool(const ComponentView&)>& done,
                          std::chrono::milliseconds bound = kJourneyBound, Where where = Where::current())
    {
        ComponentView view;
        if (!Poll(name, done, bound, view))
            Missed(where, "the component \"" + name + "\"", bound, Summary(view));
        return view;
    }

    // The same wait for a step that may not come (the caller acts on either outcome): true when done
    // held within the bound, false once it passed or the host ended.
    bool Poll(const std::string& name, const std::function<bool(const ComponentView&)>& done,
              std::chrono::milliseconds bound, ComponentView& view)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        view = Component(name);
        while (!done(view)) {
            if (std::chrono::steady_clock::now() >= end || !mEditor->Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            view = Component(name);
        }
        return true;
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

    // Asks until the answer satisfies done: the last answer. A bound that passes, or a host that ends
    // meanwhile, fails the test at the waiting line with the last answer.
    std::string WaitForAnswer(const std::string& command, const std::function<bool(const std::string&)>& done,
                              std::chrono::milliseconds bound = kJourneyBound, Where where = Where::current())
    {
        std::string answer;
        if (!PollAnswer(command, done, bound, answer))
            Missed(where, "the answer to \"" + command + "\"", bound, "\"" + answer + "\"");
        return answer;
    }

    // The same wait for an answer that may not come (the caller acts on either outcome).
    bool PollAnswer(const std::string& command, const std::function<bool(const std::string&)>& done,
                    std::chrono::milliseconds bound, std::string& answer)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        answer = Answer(command);
        while (!done(answer)) {
            if (std::chrono::steady_clock::now() >= end || !mEditor->Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            answer = Answer(command);
        }
        return true;
    }

    double Value(const std::string& parameter)
    {
        const std::string answer = Answer("get " + parameter);
        return answer.empty() ? std::nan("") : std::stod(answer);
    }

    bool WaitForValue(const std::string& parameter, double wanted, Where where = Where::current())
    {
        return !WaitForAnswer("get " + parameter, [&](const std::string& answer) {
                    return !answer.empty() && std::abs(std::stod(answer) - wanted) < 1e-4;
                }, kJourneyBound, where).empty()
               && std::abs(Value(parameter) - wanted) < 1e-4;
    }

    bool Ask(const std::string& command) { return mEditor->Ask(command).ok; }

    // xdotool on the journey's display.
    void Input(const std::string& arguments)
    {
        const CommandRun run = Execute("DISPLAY=" + mDisplay->Name() + " xdotool " + arguments);
        EXPECT_EQ(run.status, 0) << "xdotool " << arguments << ": " << run.output;
    }
    // What xdotool answers (a window's id, say), its last line break taken off.
    std::string InputAnswer(const std::string& arguments)
    {
        const CommandRun run = Execute("DISPLAY=" + mDisplay->Name() + " xdotool " + arguments);
        EXPECT_EQ(run.status, 0) << "xdotool " << arguments << ": " << run.output;
        std::string answer = run.output;
        while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
            answer.pop_back();
        return answer;
    }
    const std::string& DisplayName() const { return mDisplay->Name(); }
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
    void Click(const std::string& name, Where where = Where::current())
    {
        const ComponentView view = WaitFor(name, [](const ComponentView& shown) { return shown.reached; }, kJourneyBound, where);
        ASSERT_TRUE(view.reached) << name << " cannot be clicked";
        Click(view.window, view.bounds);
    }
    // Chooses the item of the open menu with one press, as long as a hand's, then waits for the menu
    // to close. JUCE's menu lets go unheard a release that comes within 250 ms of its opening (its
    // own guard against the release of the click that opened it): the press comes once the menu has
    // shown longer than that, which a busy machine only makes later.
    // press: the xdotool input of the press (a held one lasts longer).
    void ChooseFromMenu(const std::string& item, Where where = Where::current())
    {
        ChooseFromMenu(item, "mousedown 1 sleep 0.15 mouseup 1", where);
    }
    void ChooseFromMenu(const std::string& item, const std::string& press, Where where = Where::current())
    {
        const ComponentView menu = WaitFor("menu", [&](const ComponentView& shown) {
            return shown.showing && shown.ChildWithText(item) != nullptr;
        }, kJourneyBound, where);
        const auto seen = std::chrono::steady_clock::now();
        const ComponentView::Part* entry = menu.ChildWithText(item);
        if (entry == nullptr) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no menu shows \"" << item << "\"";
            return;
        }
        MoveTo(menu.window, entry->area.CentreX(), entry->area.CentreY());
        std::this_thread::sleep_until(seen + kMenuReleaseGuard);
        Input(press);
        if (WaitFor("menu", [](const ComponentView& shown) { return !shown.showing; }, kJourneyBound, where).showing)
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "the menu stayed open after a press on \"" << item << "\"";
    }
    // How a text box gets the keys: a click on it, or it takes them itself as its popup opens (that is
    // waited for: the popup's own selection of the box would swallow what came before).
    enum class Focus { kByClick, kItsOwn };
    // Replaces the text box's text by typing, once it has the keyboard focus.
    void TypeInto(const std::string& box, const std::string& text, Focus how = Focus::kByClick, Where where = Where::current())
    {
        if (how == Focus::kByClick)
            Click(box, where);
        ASSERT_TRUE(WaitFor(box, [](const ComponentView& view) { return view.focused; }, kJourneyBound, where).focused)
            << box << " takes no keyboard focus";
        Input("key ctrl+a");
        Input("type --delay 40 " + ShellWord(text));
    }

    // The editor's window as X shows it, also kept as a picture of the step.
    juce::Image Snapshot(const std::string& step) { return Picture("snapshot", step); }
    // The screen over the editor's window (an open menu or popup window too, and what the panel's
    // OpenGL layer draws, which the window's own snapshot lacks), also kept as a picture of the step.
    juce::Image ScreenShot(const std::string& step) { return Picture("screenshot", step); }

    // A picture of the window (of the screen over it) once two in a row agree over the area: what is
    // drawn there has settled. A bound that passes fails the test at the waiting line.
    juce::Image SettledSnapshot(const std::string& step, Area area, Where where = Where::current())
    {
        return Settled("snapshot", step, area, where);
    }
    juce::Image SettledScreenShot(const std::string& step, Area area, Where where = Where::current())
    {
        return Settled("screenshot", step, area, where);
    }

    // Takes pictures of the window until one passes the check (which names what it misses, empty once
    // nothing is): a page shown on a busy machine is drawn some frames later, and two pictures taken
    // between two frames agree before it is. The last picture; a bound that passes fails the test at
    // the waiting line with what the check last said.
    juce::Image SnapshotUntil(const std::string& step, const std::function<std::string(const juce::Image&)>& missing,
                              Where where = Where::current())
    {
        return PictureUntil("snapshot", step, missing, where);
    }
    juce::Image ScreenShotUntil(const std::string& step, const std::function<std::string(const juce::Image&)>& missing,
                                Where where = Where::current())
    {
        return PictureUntil("screenshot", step, missing, where);
    }

    // Takes pictures until the face of the component's area shows the colour: the face last seen (a
    // bound that passes fails the test at the waiting line). The component is named in the panel's
    // window (its pictures).
    juce::uint32 WaitForFace(const std::string& name, const std::string& colour, const std::string& step,
                             Where where = Where::current())
    {
        const juce::uint32 wanted = mColours.at(colour);
        juce::uint32 face = 0;
        PictureUntil("snapshot", step, [&](const juce::Image& shot) {
            face = FaceColour(shot, Component(name).bounds);
            return face == wanted ? std::string() : "the face of \"" + name + "\" in " + colour + ": " + Hex(face);
        }, where);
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
    // The host runs as a copy of the test host with that file name, which it gives the plug-in as its
    // own (JUCE's hosting names itself after its program): a host the plug-in tells apart by name.
    void RunHostAs(const std::string& name)
    {
        mHost = mCopy.root / name;
        std::filesystem::copy_file(OrvexTest::BuildTreePath(ORVEX_HOST_PATH), mHost,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // More "NAME=value" entries for the host's environment from its next launch on (a preloaded shim).
    void AddHostEnvironment(const std::vector<std::string>& entries)
    {
        mHostEnvironment.insert(mHostEnvironment.end(), entries.begin(), entries.end());
    }
    std::string Log() const { return mEditor ? mEditor->Log() : std::string(); }
    // The host still runs (it has not crashed, been killed or exited unasked).
    bool HostRunning() { return mEditor != nullptr && mEditor->Running(); }
    // The host exits cleanly (and without an X error) on "quit".
    bool Quit() { return mEditor->Quit(); }

private:
    static constexpr std::chrono::milliseconds kMenuReleaseGuard{300};

    std::vector<std::string> HostEnvironment() const
    {
        std::vector<std::string> environment{"DISPLAY=" + mDisplay->Name(), "HOME=" + mCopy.home.string(),
                                             "XDG_DATA_HOME=" + (mCopy.home / ".local" / "share").string()};
        environment.insert(environment.end(), mHostEnvironment.begin(), mHostEnvironment.end());
        return environment;
    }

    // The pictures kept for a look after the run: a folder of the journey's own in the working folder.
    std::filesystem::path Shots() const { return std::filesystem::current_path() / "journey-shots" / mName; }

    static std::string Hex(juce::uint32 colour)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08x", colour);
        return text;
    }

    // The host writes the picture into the journey's own folder, where no other run writes, and it is
    // read from there; a copy goes to the shots of the working folder.
    juce::Image Picture(const std::string& command, const std::string& step)
    {
        const std::string file = step + ".png";
        const std::filesystem::path own = mCopy.root / "shots" / file;
        std::filesystem::create_directories(own.parent_path());
        if (const DrivenEditor::Reply reply = mEditor->Ask(command + " " + own.string()); !reply.ok) {
            ADD_FAILURE() << "no " << command << " of step " << step << ": " << reply.error;
            return {};
        }
        // Copied whole under a name of its own, then renamed: another run's copy never mixes with it.
        std::error_code ignored;
        const std::filesystem::path copy = Shots() / (file + "." + std::to_string(::getpid()));
        if (std::filesystem::copy_file(own, copy, std::filesystem::copy_options::overwrite_existing, ignored))
            std::filesystem::rename(copy, Shots() / file, ignored);
        return juce::ImageFileFormat::loadFrom(juce::File(own.string()));
    }

    juce::Image PictureUntil(const std::string& command, const std::string& step,
                             const std::function<std::string(const juce::Image&)>& missing, const Where& where)
    {
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        juce::Image shot;
        std::string missed;
        do {
            shot = Picture(command, step);
            missed = shot.isValid() ? missing(shot) : "no picture";
        } while (!missed.empty() && std::chrono::steady_clock::now() < end && mEditor->Running());
        if (!missed.empty())
            Missed(where, "the picture of step " + step + " to pass its check", kJourneyBound, missed);
        return shot;
    }

    juce::Image Settled(const std::string& command, const std::string& step, Area area, const Where& where)
    {
        juce::Image last = Picture(command, step);
        const auto end = std::chrono::steady_clock::now() + kJourneyBound;
        while (std::chrono::steady_clock::now() < end && mEditor->Running()) {
            juce::Image next = Picture(command, step);
            if (next.isValid() && last.isValid() && DifferingPixels(last, next, area) == 0)
                return next;
            last = next;
        }
        Missed(where, "the picture of step " + step + " to settle", kJourneyBound, "it went on changing");
        return last;
    }

    // A wait's failure at the waiting line: what it waited for and what it last saw, or, when the host
    // ended meanwhile, how and the end of its log (the stack of a crash among it), once.
    void Missed(const Where& where, const std::string& what, std::chrono::milliseconds bound, const std::string& seen)
    {
        std::ostringstream failure;
        if (mEditor->Running()) {
            failure << "waited " << std::chrono::duration_cast<std::chrono::seconds>(bound).count() << " s for " << what
                    << " in vain; last seen: " << seen;
        } else if (!mToldHostEnd) {
            mToldHostEnd = true;
            failure << "the host ended while the journey waited for " << what << "; its log ends:\n" << LogTail(60);
        } else {
            failure << "no host (it ended, see above) to wait for " << what;
        }
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << failure.str();
    }

    std::string LogTail(std::size_t lines) const
    {
        std::istringstream log(Log());
        std::vector<std::string> all;
        for (std::string line; std::getline(log, line);)
            all.push_back(line);
        std::string tail;
        for (std::size_t index = all.size() > lines ? all.size() - lines : 0; index < all.size(); ++index)
            tail += all[index] + "\n";
        return tail;
    }

    std::string mName;
    BundleCopy mCopy;
    std::unique_ptr<VirtualDisplay> mDisplay;
    std::unique_ptr<DrivenEditor> mEditor;
    std::filesystem::path mHost; // empty: the test host itself
    std::vector<std::string> mHostEnvironment;
    std::map<std::string, juce::uint32> mColours;
    bool mToldHostEnd = false;
};

// Clicks the button of the showing popup that shows the text.
inline void ClickPopupButton(Journey& journey, const std::string& popup, const std::string& text,
                             Where where = Where::current())
{
    const ComponentView shown = journey.WaitFor(
        popup, [&](const ComponentView& view) { return view.reached && view.ChildWithText(text) != nullptr; },
        kJourneyBound, where);
    const ComponentView::Part* button = shown.ChildWithText(text);
    ASSERT_NE(button, nullptr) << popup << " shows no \"" << text << "\" button";
    journey.Click(shown.window, button->area);
}

// The names of a filter list's items shown lit (their toggles on), read at once.
inline std::vector<std::string> LitItems(Journey& journey, const std::string& list)
{
    std::vector<std::string> lit;
    for (const ComponentView::Part& item : journey.Component(list).children)
        if (!item.text.empty() && item.name.find(" filters button ") != std::string::npos &&
            journey.Component(item.name).toggle == 1)
            lit.push_back(item.text);
    return lit;
}
