#pragma once

#include "BuildPassTestSupport.h"
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"
#include "widgets/lists/Combobox.h"
#include "Utils/PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::Combobox;

// A recording controller whose value index follows its value (as the
// plug-in's does) and that tells its view about notified writes.
class ComboController : public FakeController {
public:
    ComboController(FakeParameter parameter, int id, ControllerCalls* calls, DUI::IViewControlled* view)
        : FakeController(std::move(parameter), id, calls), mView(view)
    {
    }
    int GetItemIndex() const override
    {
        if (mForcedIndex)
            return *mForcedIndex;
        const int n = GetItemCount();
        return n < 1 ? 0 : std::clamp(static_cast<int>(GetValue() * static_cast<float>(n)), 0, n - 1);
    }
    void SetValue(bool notify, float value) override
    {
        FakeController::SetValue(notify, value);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(Id());
    }
    std::optional<int> mForcedIndex;

private:
    DUI::IViewControlled* mView;
};

// Combo boxes built from inline GUI XML over a 400 x 300 root, with
// recording controllers, the icon font in "fonts/" under its own name and
// the default icon font's name.
class ComboBench : public ButtonBench {
public:
    explicit ComboBench(Ondrel::IPresetManager* presets = nullptr) : ButtonBench(presets)
    {
        Resources().Copy(kFontAwesome, "fonts/Ondrel.ttf");
        Calls().takeMidiLearnPress = false;
        // Off, Saw, Square; five values; two values; a continuous one; four values.
        mParameters = {FakeParameter{"Wave", {"Off", "Saw", "Square"}}, FakeParameter{"Five", {"A", "B", "C", "D", "E"}},
                       FakeParameter{"Switch", {"off", "on"}}, FakeParameter{"Level"},
                       FakeParameter{"Four", {"w", "x", "y", "z"}}};
    }

    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* binding) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        return new ComboController(mParameters[static_cast<std::size_t>(id)], id, &Calls(), binding);
    }

    template <class T = Combobox>
    T& Get(const std::string& name)
    {
        return ButtonBench::Get<T>(name);
    }
    // Builds one combo box "c" of 100 x 20 with the attributes (and children); throws on a build error.
    Combobox& One(const std::string& attributes, const std::string& children = {}, const std::string& tag = "combobox")
    {
        if (!Build("<" + tag + " title='c' x='0' y='0' w='100' h='20' " + attributes + ">" + children + "</" + tag + ">"))
            throw std::runtime_error(Error());
        return Get<Combobox>("c");
    }
    static ComboController& ControllerOf(Combobox& box, int index = 0)
    {
        return dynamic_cast<ComboController&>(box.GetParameterControllerAt(index));
    }
};

// The host moves a bound parameter; the binding tells the combo box.
inline void HostSets(Combobox& box, float value, int index = 0)
{
    ComboBench::ControllerOf(box, index).SetValueFromHost(value);
    box.UpdateViewFromModel(-1);
}

// Replaces the menu runner while it lives: records each menu and its
// options as text and answers with the next queued id (0 when none).
class MenuRecorder {
public:
    MenuRecorder()
        : mScope([this](const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        Ondrel::JuceOndrelLib::PopupMenuRunner::Callback done) {
              mMenus.push_back(menu);
              mOptions.push_back(options);
              const int answer = mAnswers.empty() ? 0 : mAnswers.front();
              if (!mAnswers.empty())
                  mAnswers.erase(mAnswers.begin());
              if (mHold)
                  mHeld = std::move(done);
              else
                  done(answer);
          })
    {
    }
    void Answer(int id) { mAnswers.push_back(id); }
    // Keeps the next callback instead of calling it.
    void Hold() { mHold = true; }
    Ondrel::JuceOndrelLib::PopupMenuRunner::Callback TakeHeld() { return std::move(mHeld); }

    // "H:title", "id:text[ off][ tick]", "id:custom WxH", "---", "sub title{...}" per item.
    static std::vector<std::string> Describe(const juce::PopupMenu& menu)
    {
        std::vector<std::string> lines;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
            const juce::PopupMenu::Item& item = it.getItem();
            if (item.isSectionHeader)
                lines.push_back("H:" + item.text.toStdString());
            else if (item.isSeparator)
                lines.push_back("---");
            else if (item.subMenu != nullptr) {
                std::string line = "sub " + item.text.toStdString() + (item.isEnabled ? "" : " off") + "{";
                for (const std::string& inner : Describe(*item.subMenu))
                    line += inner + ";";
                lines.push_back(line + "}");
            } else if (item.customComponent != nullptr) {
                int w = 0, h = 0;
                item.customComponent->getIdealSize(w, h);
                lines.push_back(std::to_string(item.itemID) + ":custom " + std::to_string(w) + "x" + std::to_string(h));
            } else
                lines.push_back(std::to_string(item.itemID) + ":" + item.text.toStdString() +
                                (item.isEnabled ? "" : " off") + (item.isTicked ? " tick" : ""));
        }
        return lines;
    }
    std::vector<std::string> Last() const { return mMenus.empty() ? std::vector<std::string>{} : Describe(mMenus.back()); }
    const std::vector<juce::PopupMenu>& Menus() const { return mMenus; }
    const std::vector<juce::PopupMenu::Options>& Options() const { return mOptions; }

private:
    std::vector<juce::PopupMenu> mMenus;
    std::vector<juce::PopupMenu::Options> mOptions;
    std::vector<int> mAnswers;
    bool mHold = false;
    Ondrel::JuceOndrelLib::PopupMenuRunner::Callback mHeld;
    Ondrel::JuceOndrelLib::PopupMenuRunner::ScopedShower mScope;
};

// Records the combo box's named signals as "name(args)".
class ComboJournal {
public:
    explicit ComboJournal(Combobox& box)
    {
        Connect<int>(box, "ClickOnItem");
        Connect<int>(box, "SwitchIdx");
        Connect<const std::string&>(box, "ClickOnItemString");
        Connect<const std::string&>(box, "TextChanged");
        Connect<int, float>(box, "ParameterValueChangedWithParamId");
    }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }
    // The calls of one signal only.
    std::vector<std::string> TakeOf(const std::string& name)
    {
        std::vector<std::string> kept;
        std::vector<std::string> rest;
        for (std::string& call : mCalls)
            (call.rfind(name + "(", 0) == 0 ? kept : rest).push_back(std::move(call));
        mCalls = std::move(rest);
        return kept;
    }

private:
    static std::string Text(int v) { return std::to_string(v); }
    static std::string Text(float v) { return std::to_string(v); }
    static std::string Text(const std::string& v) { return v; }

    template <typename... Args>
    void Connect(DUI::Signals& owner, const std::string& name)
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

    std::vector<std::string> mCalls;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

} // namespace OrvexTest
