#pragma once

// Builds small actions nodes in process, with recording components as targets
// and sources, and calls and listens to the built actions by name.
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SignalTestOwner.h"
#include "UIBuilderTestSupport.h"

#include <boost/signals2.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

// A component whose slots record their calls as "<title>.<slot>(a,b)" in a
// shared list: "Void", "Int", "IntInt", "Str", "StrInt", "Dbl", "DblInt", "DblDbl".
class RecordingComponent : public Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent {
public:
    RecordingComponent(const std::string& title, std::vector<std::string>& calls) : SmartComponent(title)
    {
        Add<void()>("Void", calls);
        Add<void(int)>("Int", calls);
        Add<void(int, int)>("IntInt", calls);
        Add<void(const std::string&)>("Str", calls);
        Add<void(const std::string&, int)>("StrInt", calls);
        Add<void(double)>("Dbl", calls);
        Add<void(double, int)>("DblInt", calls);
        Add<void(double, double)>("DblDbl", calls);
    }
    ~RecordingComponent() override { EndSlotConnections(); }

private:
    template <typename Sig>
    void Add(const std::string& slot, std::vector<std::string>& calls)
    {
        using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
        RegisterSlot<Sig>(slot, static_cast<SignalType>(kSignalTypeOf<Sig>),
                          SignalTesting::Recorder<Sig>::Make(getName().toStdString() + "." + slot, &calls));
    }
};

class ActionBench {
public:
    using Strings = std::vector<std::string>;

    // A recording component registered under title (owned by the bench).
    RecordingComponent& AddComponent(const std::string& title)
    {
        RecordingComponent& component = *mComponents.emplace_back(std::make_unique<RecordingComponent>(title, mCalls));
        Shared().mComponents.emplace(title, &component);
        return component;
    }
    void Build(const std::string& xml)
    {
        mXml.emplace_back(xml);
        mBuilder.BuildActionsNode(mXml.back().Root());
    }
    std::string BuildError(const std::string& xml)
    {
        return CExceptionMessage([&] { Build(xml); });
    }
    template <class T>
    T& Action(const std::string& title)
    {
        const auto found = Shared().mActions.find(title);
        T* action = found == Shared().mActions.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (action == nullptr)
            throw std::runtime_error("no action " + title);
        return *action;
    }
    // Calls the slot of an action or component (a missing slot fails the test).
    template <typename Sig, typename... Args>
    void Call(Ondrel::JuceOndrelLib::DeclarativeUI::Slots& owner, const std::string& slot, Args&&... arguments)
    {
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSlot(slot, info)) << slot;
        const auto* function = info.value.Get<std::function<Sig>>();
        ASSERT_NE(function, nullptr) << slot << " has another signature";
        (*function)(std::forward<Args>(arguments)...);
    }
    // Records what a signal sends, as "<label>(a,b)" (the signal's name by default), in the shared list.
    template <typename... Args>
    void Listen(Ondrel::JuceOndrelLib::DeclarativeUI::Signals& owner, const std::string& signal,
                std::string label = {})
    {
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSignal(signal, info)) << signal;
        auto* typed = Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void(Args...)>*>(
            info.value);
        mConnections.emplace_back(typed->connect(SignalTesting::Recorder<void(Args...)>::Make(label.empty() ? signal : label, &mCalls)));
    }
    // The calls so far, then none.
    Strings Take() { return std::exchange(mCalls, {}); }

    Ondrel::JuceOndrelLib::DeclarativeUI::SShared& Shared() { return mBuilder.Shared(); }
    FakeBuilder& Builder() { return mBuilder; }

private:
    std::vector<std::string> mCalls;
    std::vector<boost::signals2::scoped_connection> mConnections;
    std::list<std::unique_ptr<RecordingComponent>> mComponents;
    std::list<MutableXml> mXml;
    FakeBuilder mBuilder;
};

} // namespace OrvexTest
