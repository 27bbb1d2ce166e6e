#pragma once

#include "BuildPassTestSupport.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "PaintProbe.h"
#include "SlotTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonControlled.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::ButtonControlled;

// The icon font of the buttons, from Debian's fonts-font-awesome.
inline constexpr const char* kFontAwesome = "/usr/share/fonts-font-awesome/fonts/fontawesome-webfont.ttf";

// Buttons built from inline GUI XML by a builder over a 400 x 300 root, with
// fake parameters whose controllers record gestures and writes, in a
// resource folder of their own (images, the icon font in "fonts/").
class ButtonBench : private RootHolder, private MidiStoreHolder, public FakeBuilder {
public:
    explicit ButtonBench(Ondrel::IPresetManager* presets = nullptr, int width = 400, int height = 300)
        : RootHolder(width, height), FakeBuilder(presets, mRoot.get(), 0, &mMidiStore)
    {
        mResources.Copy(kFontAwesome, "fonts/fontawesome-webfont.ttf");
    }

    // Builds the components node holding body; false on a build error (Error() tells it).
    bool Build(const std::string& body)
    {
        const std::string path =
            mResources.Write("gui.xml", GuiFile("<components x='0' y='0'>" + body + "</components>"));
        return BuildUI(path, "", "", false, nullptr);
    }
    // The last error without the builder's prefix and the thrower's "(file:line)".
    std::string Error() const
    {
        std::string text = GetLastError();
        const std::size_t colon = text.find(" : ");
        if (colon != std::string::npos)
            text = text.substr(colon + 3);
        const std::size_t cut = text.rfind('(');
        return cut == std::string::npos || text.back() != ')' ? text : text.substr(0, cut);
    }
    template <class T = Button>
    T& Get(const std::string& name)
    {
        const auto found = Shared().mComponents.find(name);
        T* widget = found == Shared().mComponents.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (widget == nullptr)
            throw std::runtime_error("no widget " + name);
        return *widget;
    }
    // The fake controller of a bound button.
    static FakeController& ControllerOf(DUI::IViewControlled& button)
    {
        return dynamic_cast<FakeController&>(button.GetParameterController(-1));
    }
    ResourceFolderFixture& Resources() { return mResources; }
    FakeMidiStore& MidiStore() { return mMidiStore; }
    DUI::SmartComponent& Root() { return *mRoot; }

private:
    ResourceFolderFixture mResources;
};

// A mouse event on the component at (x, y) with the modifiers, from the main mouse source.
inline juce::MouseEvent MouseAt(juce::Component& component, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                float x = 1.0f, float y = 1.0f)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, {x, y}, now, 1, false);
}

// A mouse event at (x, y) whose press was at `down`, so that drags are real.
inline juce::MouseEvent MouseAtFrom(juce::Component& component, float x, float y, juce::ModifierKeys mods,
                                    juce::Point<float> down, int clicks = 1)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, down, now, clicks, false);
}

// A press and a release (whose event, as JUCE gives it, still holds the
// released button). Headless no pointer is over anything: the pointer over
// the button is its forced hover, so releaseInside decides it.
inline void Click(DUI::SmartComponent& button, bool releaseInside = true,
                  juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const bool hovered = button.mForcedHover;
    button.mForcedHover = true;
    button.mouseDown(MouseAt(button, mods));
    button.mForcedHover = releaseInside;
    button.mouseUp(MouseAt(button, mods));
    button.mForcedHover = hovered;
}

// Records the named signals of an owner (numbers, flags and texts) as "name(args)" in one journal.
class SignalJournal {
public:
    template <typename... Args>
    void Watch(DUI::Signals& owner, const std::string& name)
    {
        DUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSignal(name, info)) << name;
        auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(Args...)>*>(info.value);
        mConnections.push_back(signal->connect([this, name](Args... arguments) {
            std::string call = name + "(";
            std::string separator;
            ((call += separator + Text(arguments), separator = ","), ...);
            mCalls.push_back(call + ")");
        }));
    }
    // The button's six toggle signals.
    void WatchToggleSignals(Button& button)
    {
        for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleStatus", "ToggleStatusInverted"})
            Watch<int>(button, name);
        Watch<>(button, "ToggleOn");
        Watch<>(button, "ToggleOff");
    }
    void Add(const std::string& entry) { mCalls.push_back(entry); }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

private:
    // Texts as they are, numbers (and flags) as std::to_string writes them.
    template <typename T>
    static std::string Text(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string>)
            return std::string(value);
        else
            return std::to_string(value);
    }
    std::vector<std::string> mCalls;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// Journals the toggle notifications of the components it listens to.
class ToggleListener : public DUI::ISmartComponentListener {
public:
    explicit ToggleListener(SignalJournal& journal) : mJournal(journal) { name = "toggle-listener"; }
    void onSmartComponentToggled(DUI::SmartComponent* component) override
    {
        mJournal.Add("listener(" + component->getName().toStdString() + ")");
    }

private:
    SignalJournal& mJournal;
};

} // namespace OrvexTest
