/*
 * Gives the controller tests their common tools: a signal recorder, a signal source, a bounded
 * message loop and a fixture that builds screen trees from XML text. Recorder and source connect
 * by name through SignalConnector, the way connections in a file are made. The fixture writes a
 * file into a temporary resource folder and lets the manager build from it, after which tests look
 * up components or read the logged error. Timers need the message loop, so waiting is done by
 * PumpUntil rather than by sleeping.
 */
#pragma once

#include "../../../basictools/tests/TemporaryFolder.h"
#include "ControllerTestSupport.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Midi/Controllers/SysexComponent.h"
#include "Midi/Controllers/SysexShared.h"
#include "Midi/OutputHWManager.h"
#include "files/Resources.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Records what connected signals carry, as "<source> <signal>[ <argument>]".
class SignalRecorder : public Ondrel::JuceOndrelLib::DeclarativeUI::Slots {
public:
    // The type has to match the signal's, since it picks the signature of the slot. Source and
    // signal together form the slot name, so one recorder can listen to many sources without a
    // clash.
    void Listen(Ondrel::JuceOndrelLib::DeclarativeUI::Signals& source, const std::string& sourceName,
                const std::string& signal, Ondrel::JuceOndrelLib::DeclarativeUI::SignalType type)
    {
        namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;
        const std::string slot = sourceName + ":" + signal;
        const std::string prefix = sourceName + " " + signal;
        // The text is captured by value because the lambda outlives this call; it also holds this,
        // so the recorder must not move.
        if (type == UI::e_void_int)
            RegisterSlot<void(int)>(slot, type, [this, prefix](int value) { mEvents.push_back(prefix + " " + std::to_string(value)); });
        else if (type == UI::e_void_string)
            RegisterSlot<void(const std::string&)>(
                slot, type, [this, prefix](const std::string& value) { mEvents.push_back(prefix + " " + value); });
        else
            RegisterSlot<void()>(slot, type, [this, prefix] { mEvents.push_back(prefix); });
        ASSERT_TRUE(UI::SignalConnector(source, *this).Connect(signal, slot)) << slot;
    }
    // The three visibility signals of a component.
    void ListenVisibility(Ondrel::WrapperLib::SysexComponent& component)
    {
        namespace UI = Ondrel::JuceOndrelLib::DeclarativeUI;
        Listen(component, component.GetName(), "VisibilityChanged", UI::e_void_int);
        Listen(component, component.GetName(), "Hidden", UI::e_void_void);
        Listen(component, component.GetName(), "Shown", UI::e_void_void);
    }
    // One list for all sources in order of arrival, which lets a test check the order of signals
    // across components.
    std::vector<std::string> mEvents;
};

// A named signal "Go" without arguments, to call slots as a file's connection would.
class SignalSource : public Ondrel::JuceOndrelLib::DeclarativeUI::Signals {
public:
    SignalSource() { RegisterSignal("Go", Ondrel::JuceOndrelLib::DeclarativeUI::e_void_void, &mGo); }
    // The slot text may carry a fixed argument, as in "SetActive(2)", which is how a signal
    // without arguments reaches a slot that takes one. Answers false if the connection could not
    // be made.
    bool ConnectTo(Ondrel::JuceOndrelLib::DeclarativeUI::Slots& target, const std::string& slot)
    {
        return Ondrel::JuceOndrelLib::DeclarativeUI::SignalConnector(*this, target).Connect("Go", slot);
    }
    void Go() { mGo(); }

private:
    Ondrel::JuceOndrelLib::DeclarativeUI::NamedSignal<void()> mGo;
};

// Runs the JUCE message loop until done answers true or the deadline passes (a hang bound: a loaded
// machine only delays what the loop brings, and the wait ends as soon as it is there).
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(30))
{
    // Polls from inside the loop, so the condition is checked between other messages on the
    // message thread.
    struct Poll : juce::Timer {
        std::function<bool()> check;
        std::chrono::steady_clock::time_point end;
        void timerCallback() override
        {
            // The condition is asked first, so one that has just come true ends the wait even at
            // the deadline.
            if (check() || std::chrono::steady_clock::now() > end) {
                stopTimer();
                juce::MessageManager::getInstance()->stopDispatchLoop();
            }
        }
    } poll;
    poll.check = done;
    poll.end = std::chrono::steady_clock::now() + deadline;
    // Has to be started before the loop runs, as nothing else here would end it.
    poll.startTimer(2);
    juce::MessageManager::getInstance()->runDispatchLoop();
    // Asked once more because the loop ends the same way on success and on timeout.
    return done();
}

// A temporary resource folder for the screen files, the log, and a manager without plug-in controller.
class SysexFixture : public testing::Test {
protected:
    SysexFixture()
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("controllers", CLog::kDebug);
        // Makes the temporary folder a place where the manager finds its screen files.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mFolder.Path());
    }
    // The singleton outlives a test, so it is dropped here to keep this folder's path out of the
    // next one.
    ~SysexFixture() override { CSingleton<Ondrel::Resources>::DestroyInstance(); }

    void WriteFile(const std::string& name, const std::string& content)
    {
        mFolder.WriteFile("controllers/browser/" + name + "-generated.xml", content);
    }
    // Must follow the same naming as WriteFile: error messages quote this path and tests compare
    // with it.
    std::string PathOf(const std::string& name) const
    {
        return mFolder.Path() + "/controllers/browser/" + name + "-generated.xml";
    }
    // A file with a browser "B" holding the components.
    static std::string Screens(const std::string& components, const std::string& constants = "",
                               const std::string& actions = "", const std::string& rootAttributes = "")
    {
        // The root attributes are put straight after the tag name, so they must begin with a
        // space, as in " hide=\"1\"".
        return "<rootnode><constants>" + constants + "</constants><syxcomponents" + rootAttributes +
               "><cv3_browser title=\"B\">" + components + "</cv3_browser></syxcomponents><actions>" + actions +
               "</actions></rootnode>";
    }
    // Forces a reload, so the file just written is read even if a tree of the same name exists.
    bool Build(const std::string& file, const std::string& name = "K")
    {
        WriteFile(name, file);
        return mManager.BuildSysexBrowser(name, true);
    }
    Ondrel::WrapperLib::SysexComponent* Find(const std::string& name)
    {
        Ondrel::WrapperLib::SysexShared* shared = mManager.GetSysexShared();
        // Null stands both for no tree and for an unknown name.
        if (shared == nullptr || shared->mComponents.count(name) == 0)
            return nullptr;
        return shared->mComponents.at(name);
    }
    // The error line of a failed build of this file.
    std::string BuildError(const std::string& file)
    {
        // Remembers where the log stood, so errors of earlier builds are passed over: with 12
        // lines before, the search starts at index 12.
        const std::size_t before = mLog.Lines().size();
        // Answers with a text that fits no expected error, so a build that wrongly succeeds fails
        // the caller's match.
        if (Build(file))
            return "built";
        const std::vector<std::string> lines = mLog.Lines();
        for (const std::string& line : std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()))
            if (line.find("[SYXML]") != std::string::npos)
                return line;
        return "no error line";
    }

    // Declared first and so destroyed last: JUCE is up before the manager is made and still up
    // when it goes.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ControllerLogRecorder mLog;
    TemporaryFolder mFolder;
    Ondrel::WrapperLib::OutputHWManager mManager;
};
