// The shipped panel's tutorial layer: the tour offered at the first opening and
// remembered, the header's Tours toggle opening the list, and every shipped
// tutorial played through its steps as a user does, with a picture of each step
// beside the test program (the window as the X server shows it, overlay included).
// The tutorial records before X11's headers, whose None macro would take the condition's name.
#include "Tutorials/TutoFocusComponent.h"
#include "Tutorials/TutoListComponent.h"
#include "Tutorials/TutorialAction.h"

#include "PanelPresetBrowserFixture.h"

#include "DeclarativeUI/views/ViewComp.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "window/XWindowGrab.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::ButtonBase;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener;
using Ondrel::JuceOndrelLib::DeclarativeUI::ViewComp;
using Ondrel::JuceOndrelLib::Tutorials::TutoFocusComponent;
using Ondrel::JuceOndrelLib::Tutorials::TutoListComponent;
using Ondrel::JuceOndrelLib::Tutorials::TutorialAction;

namespace {

const std::vector<std::string> kShippedTutorials = {"01_Modules", "02_Cables", "03_Browser"};

juce::MouseEvent MouseOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {1.0f, 1.0f}, now, 1, false);
}

// A left click at the centre of the component, handed to its window's peer as the X server hands a
// real one: JUCE's own hit test from the window down picks the component that takes it.
void ClickThroughWindow(juce::Component& target)
{
    juce::ComponentPeer* peer = target.getPeer();
    ASSERT_NE(peer, nullptr) << target.getName() << " is on no window";
    const juce::Point<float> at =
        peer->globalToLocal(target.localPointToGlobal(target.getLocalBounds().getCentre()).toFloat());
    const auto type = juce::Desktop::getInstance().getMainMouseSource().getType();
    const juce::int64 now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(type, at, juce::ModifierKeys(), 0.0f, 0.0f, now);
    peer->handleMouseEvent(type, at, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, now + 1);
    peer->handleMouseEvent(type, at, juce::ModifierKeys(), 0.0f, 0.0f, now + 80);
}

} // namespace

// With the factory bank in place, as the plug-in is installed (the browser step lists it).
class PanelTutorials : public PanelTest::PanelPresetBrowser {
protected:
    // The preferences the engine reads at its creation, as a host's earlier sessions left them.
    void SetPreferences(float startOnLaunch, float news)
    {
        mController->GetPresetManager()->SetSlotParameterValue(TutorialAction::kStartOnLaunchKey, startOnLaunch,
                                                               false, 0);
        mController->GetPresetManager()->SetSlotParameterValue(TutorialAction::kNewsKey, news, false, 0);
    }
    float Preference(const char* key)
    {
        float value = -1.0f;
        EXPECT_TRUE(mController->GetPresetManager()->GetSlotParameterValue(key, value, 0)) << key;
        return value;
    }
    void OpenPanel()
    {
        mView = Open();
        ASSERT_NE(mView, nullptr);
        ASSERT_EQ(mController->GetUIBuilder(0)->GetLastError(), "");
    }
    TutorialAction& Engine()
    {
        auto* engine = dynamic_cast<TutorialAction*>(mController->GetUIBuilder(0)->GetTutorialAction());
        if (engine == nullptr)
            throw std::runtime_error("no tutorial engine");
        return *engine;
    }
    TutoListComponent& List() { return Widget<TutoListComponent>("Tuto_List"); }
    // A click on one of the list's buttons (a tutorial or Next, Prev, Close) as the list receives it.
    void ClickInList(SmartComponent& button)
    {
        // A real click at the button's centre reaches it: nothing lies over it and its hit test takes it.
        juce::Component& window = *button.getTopLevelComponent();
        const juce::Point<int> centre = window.getLocalPoint(&button, button.getLocalBounds().getCentre());
        juce::Component* hit = window.getComponentAt(centre);
        while (hit != nullptr && hit != &button)
            hit = hit->getParentComponent();
        ASSERT_EQ(hit, &button) << button.getName() << " does not take a click at its centre";
        static_cast<ISmartComponentListener&>(List()).onSmartComponentClicked(&button, MouseOn(button));
        Pump(30);
    }
    SmartComponent& ListButton(const std::string& text)
    {
        for (juce::Component* child : List().getChildren())
            if (auto* smart = dynamic_cast<SmartComponent*>(child); smart != nullptr && smart->GetText() == text)
                return *smart;
        throw std::runtime_error("no list button " + text);
    }
    // The window as the X server shows it once a few frames went by (the overlay draws in the OpenGL
    // pass), or the painted panel where there is no OpenGL context.
    juce::Image Picture(const std::string& fileName)
    {
        auto& view = dynamic_cast<ViewComp&>(Root());
        const std::string path =
            juce::File::getCurrentWorkingDirectory().getChildFile(fileName).getFullPathName().toStdString();
        if (view.GetOpenGLContext() == nullptr) {
            ADD_FAILURE() << "no OpenGL context: the picture lacks the overlay's darkening";
            WriteSnapshot(Root(), fileName);
            return {};
        }
        // One repaint brings the painted panel up to date; the frames after it only compose it again
        // (each repaint would paint the whole panel anew, the dearest part of a software-rendered frame).
        const auto frames = view.GetFramesDrawn();
        view.repaint();
        PumpUntil([&] {
            view.GetOpenGLContext()->triggerRepaint();
            return view.GetFramesDrawn() > frames + 2;
        });
        PumpUntil([] { return false; }, 150); // the last frame reaches the window
        const juce::Image screen = OrvexTest::GrabWindow(*mView);
        EXPECT_TRUE(OrvexTest::WritePng(screen, path)) << path;
        return screen;
    }
    // Against the panel without the overlay: on a grid over the panel (the side panel aside), the
    // points outside the step's zones are darker, those well inside a large zone unchanged.
    static void ExpectDarkenedAroundZones(const juce::Image& step, const juce::Image& plain,
                                          const std::vector<TutorialAction::Zone>& zones, int sidePanelX)
    {
        if (!step.isValid() || !plain.isValid())
            return;
        const auto brightness = [](juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
        int outside = 0, darker = 0, inside = 0, same = 0;
        for (int y = 60; y < 1240; y += 53)
            for (int x = 10; x < sidePanelX; x += 61) {
                const juce::Colour before = plain.getPixelAt(x, y);
                const juce::Colour now = step.getPixelAt(x, y);
                bool inZone = false, deepInZone = false;
                for (const auto& zone : zones) {
                    const juce::Rectangle<int> frame(zone.x, zone.y, zone.w, zone.h);
                    inZone = inZone || frame.expanded(6).contains(x, y);
                    // Clear of the badge at the top left and the outline at the edges.
                    deepInZone = deepInZone || frame.withTrimmedTop(50).reduced(8).contains(x, y);
                }
                if (deepInZone) {
                    ++inside;
                    same += std::abs(brightness(now) - brightness(before)) <= 9 ? 1 : 0;
                } else if (!inZone && brightness(before) > 60) {
                    ++outside;
                    darker += brightness(now) * 10 < brightness(before) * 8 ? 1 : 0;
                }
            }
        EXPECT_GT(outside, 10);
        EXPECT_GE(darker * 10, outside * 9) << darker << " of " << outside << " points outside the zones darker";
        EXPECT_GE(same * 10, inside * 9) << same << " of " << inside << " points inside the zones unchanged";
    }
};

TEST_F(PanelTutorials, TheFirstOpeningOffersTheTourOnceAndYesOpensTheList)
{
    SetPreferences(1.0f, 0.0f);
    OpenPanel();
    auto& tour = Widget<MessagePopup>("First Start MessagePopup");
    ASSERT_TRUE(PumpUntil([&] { return tour.isShowing(); }));
    EXPECT_EQ(tour.GetTitleComponent()->GetText(), "Welcome");
    EXPECT_EQ(tour.GetButtons().at(0).button->GetText(), "Yes");
    EXPECT_EQ(tour.GetButtons().at(1).button->GetText(), "No");
    EXPECT_EQ(Preference(TutorialAction::kStartOnLaunchKey), 0.0f);
    EXPECT_EQ(Preference(TutorialAction::kNewsKey), 3.0f);
    EXPECT_FALSE(Popup().isVisible());
    // Centred on the panel.
    EXPECT_EQ(tour.getBounds().getCentre().x, Root().getWidth() / 2);
    Picture("tutorial-tour-prompt.png");

    auto& side = Widget("SidePanel Tabs Container");
    EXPECT_FALSE(side.isVisible());
    tour.OnButtonClicked(tour.GetButtons().at(0).button); // Yes
    ASSERT_TRUE(PumpUntil([&] { return side.isShowing(); })) << "Yes opens the list";
    EXPECT_FALSE(tour.isVisible());
    EXPECT_FALSE(Engine().IsRunning());
    EXPECT_FALSE(Widget("Tutorial_Main").isVisible()) << "the list shows until a tutorial starts";
    for (const std::string& name : kShippedTutorials)
        EXPECT_NO_THROW(ListButton(TutorialAction::GetTutoDisplayName(name))) << name;
    Picture("tutorial-list.png");

    // The Tours toggle closes it again.
    auto& toggle = Widget("Tutorials Toggle");
    toggle.mouseDown(MouseOn(toggle));
    toggle.mouseUp(MouseOn(toggle));
    EXPECT_TRUE(PumpUntil([&] { return !side.isVisible(); }));

    // The next opening offers nothing.
    Close(mView);
    mView = nullptr;
    OpenPanel();
    Pump(200);
    EXPECT_FALSE(Widget("First Start MessagePopup").isVisible());
    EXPECT_EQ(Preference(TutorialAction::kStartOnLaunchKey), 0.0f);
}

// At the first opening the welcome prompt shows alone and keeps its clicks. Without the MIDI output
// library the controller asks for the missing-files notice at its start: the notice follows once the
// prompt is answered, with "Ok" alone. With the library nobody asks, and the prompt is all there is.
class PanelFirstOpening : public PanelTutorials {
protected:
    void AnswerThePromptWithNo()
    {
        SetPreferences(1.0f, 0.0f);
        OpenPanel();
        auto& prompt = Widget<MessagePopup>("First Start MessagePopup");
        ASSERT_TRUE(PumpUntil([&] { return prompt.isShowing(); }));
        Pump(100);
        EXPECT_FALSE(Popup().isVisible()) << "never two popups at once";
        ButtonBase* no = prompt.GetButtons().at(1).button;
        ASSERT_NE(no, nullptr);
        ClickThroughWindow(*no);
        ASSERT_TRUE(PumpUntil([&] { return !prompt.isVisible(); })) << "the prompt takes its click";
    }
};

TEST_F(PanelFirstOpening, WithoutTheMidiOutputLibraryTheMissingFilesNoticeFollowsTheAnsweredPrompt)
{
    mController->DisplayMissingFilePopup();
    AnswerThePromptWithNo();
    ASSERT_TRUE(PumpUntil([&] { return Popup().isShowing(); }));
    EXPECT_EQ(Widget("MessagePopup Message").GetText(),
              "Some files are missing\nSoftware can be used but you might miss some content.");
    EXPECT_TRUE(Widget("MessagePopup Buttons 1").isVisible());
    EXPECT_FALSE(Widget("MessagePopup Buttons 2").isVisible()) << "no Reinstall that opens nothing";
    ClickThroughWindow(Widget("MessagePopup Buttons 1"));
    EXPECT_TRUE(PumpUntil([&] { return !Popup().isVisible(); })) << "Ok closes the notice";
}

TEST_F(PanelFirstOpening, WithTheMidiOutputLibraryThePromptIsAllThereIs)
{
    EXPECT_FALSE(mLog.Contains("portmux.dll not found")) << "the test's Shared folder holds the library";
    AnswerThePromptWithNo();
    Pump(200);
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(PanelTutorials, EachShippedTutorialPlaysThroughItsStepsFromTheList)
{
    SetPreferences(0.0f, 3.0f);
    OpenWithBank();
    Pump(100);
    EXPECT_FALSE(Widget("First Start MessagePopup").isVisible());
    EXPECT_EQ(Engine().GetTutoNames(), kShippedTutorials);
    EXPECT_FALSE(mLog.Contains("Tutorials - ")) << "every shipped tutorial reads without a problem";
    EXPECT_EQ(Engine().GetListTitle(), "Explore The Instrument");
    auto& focus = Widget<TutoFocusComponent>("Tutorial_Focus");
    auto& main = Widget("Tutorial_Main");
    auto& side = Widget("SidePanel Tabs Container");
    auto& toggle = Widget("Tutorials Toggle");
    toggle.mouseDown(MouseOn(toggle));
    toggle.mouseUp(MouseOn(toggle));
    ASSERT_TRUE(PumpUntil([&] { return side.isShowing(); }));
    EXPECT_FALSE(Popup().isVisible());
    const juce::Image plain = Picture("tutorial-list-open.png");

    for (const std::string& name : kShippedTutorials) {
        SCOPED_TRACE(name);
        const std::size_t count = Engine().GetTutorials().at(Engine().GetTutoIdFromName(name)).actions.size();
        ASSERT_GE(count, 3u);
        ClickInList(ListButton(TutorialAction::GetTutoDisplayName(name)));
        ASSERT_TRUE(Engine().IsRunning()) << "an unedited preset starts the tutorial at once";
        EXPECT_TRUE(focus.isVisible());
        EXPECT_TRUE(main.isVisible());
        EXPECT_EQ(Widget("Tutorial_Title").GetText(), TutorialAction::GetTutoDisplayName(name));
        for (std::size_t step = 0; step < count; ++step) {
            SCOPED_TRACE(step);
            ASSERT_TRUE(Engine().IsRunning());
            EXPECT_EQ(Engine().GetStepIndex(), step);
            EXPECT_EQ(Widget("tuto_TextBox_Steps").GetText(), std::to_string(step + 1) + "/" + std::to_string(count));
            EXPECT_EQ(Widget("tuto_TextBox_Next").GetText(), step + 1 == count ? "Close" : "Next");
            EXPECT_EQ(Widget("tuto_TextBox_Prev").isVisible(), step != 0);
            // Each zone of the step lies on the panel and leaves a hole in the dark area.
            const auto& zones = Engine().GetSteps().at(step).screen.zones;
            EXPECT_FALSE(zones.empty());
            for (const auto& zone : zones) {
                const juce::Rectangle<int> frame(zone.x, zone.y, zone.w, zone.h);
                EXPECT_TRUE(Root().getLocalBounds().contains(frame)) << frame.toString();
                EXPECT_TRUE(focus.GetHoles().intersects(frame.reduced(2))) << frame.toString();
            }
            EXPECT_FALSE(Widget("Tutorial_TextDisplay").getChildren().isEmpty()) << "the step's texts show";
            EXPECT_FALSE(focus.GetDarkArea().isEmpty()) << "the panel darkens around the zones";
            EXPECT_NE(focus.GetCachedTexture(), nullptr) << "the overlay draws in the OpenGL pass";
            ExpectDarkenedAroundZones(Picture("tutorial-" + name + "-" + std::to_string(step + 1) + ".png"), plain,
                                      zones, side.getX());
            ClickInList(Widget("tuto_TextBox_Next"));
        }
        EXPECT_FALSE(Engine().IsRunning()) << "Next on the last step closes";
        EXPECT_FALSE(focus.isVisible());
        EXPECT_FALSE(main.isVisible());
        EXPECT_TRUE(side.isVisible()) << "back at the list";
    }

    // Prev goes back, Close ends a tutorial half-way.
    ClickInList(ListButton("Modules"));
    ClickInList(Widget("tuto_TextBox_Next"));
    ClickInList(Widget("tuto_TextBox_Prev"));
    EXPECT_EQ(Widget("tuto_TextBox_Steps").GetText(), "1/" + std::to_string(Engine().GetSteps().size()));
    ClickInList(Widget("tuto_TextBox_Close"));
    EXPECT_FALSE(Engine().IsRunning());
    // (Starting a tutorial looks for the routing help of the host, which logs that there is none.)
    for (const char* failure : {"[LoadTuto]", "[ExecuteAction]", "[SendPreSignal]", "[CloseTuto]"})
        EXPECT_FALSE(mLog.Contains(std::string("Tutorials - ") + failure)) << failure;
}
