#pragma once

#include "ButtonTestSupport.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "LogLines.h"
#include "widgets/controls/CodeBox.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/textboxes/TextBoxControlled.h"

#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::CodeBox;
using Ondrel::JuceOndrelLib::TextBox;
using Ondrel::JuceOndrelLib::TextBoxControlled;

// Text boxes built from inline GUI XML over a 400 x 300 root (the button bench's builder).
class TextBoxBench : public ButtonBench {
public:
    using ButtonBench::ButtonBench;

    // One box named "t" at (10, 10, 200, 24) with the attributes; throws the build error.
    template <class Box = TextBox>
    Box& BuildBox(const std::string& attributes, const std::string& tag = "textbox")
    {
        if (!Build("<" + tag + " title='t' x='10' y='10' w='200' h='24' " + attributes + "/>"))
            throw std::runtime_error(Error());
        return Get<Box>("t");
    }
};

// Journals what a text box tells its listeners and signals, as "name(args)".
class TextBoxJournal : public DUI::ISmartComponentListener {
public:
    explicit TextBoxJournal(TextBox& box) : mBox(box)
    {
        name = "textbox-journal";
        box.AddListener(this);
    }
    void onSmartComponentFocusGained(DUI::SmartComponent*) override { mCalls.push_back("focusGained"); }
    void onSmartComponentTextChanged(DUI::SmartComponent*) override { mCalls.push_back("textChanged"); }
    void onSmartComponentTextEditing(DUI::SmartComponent*, bool validated) override
    {
        mCalls.push_back(validated ? "editFinished(1)" : "editFinished(0)");
    }
    void onSmartComponentReturnKey(DUI::SmartComponent*) override { mCalls.push_back("returnKey"); }

    // Connects a named signal of the box; void(), void(int) or void(const std::string&).
    void WatchVoid(const std::string& signal) { Watch<>(signal, [this, signal] { mCalls.push_back(signal + "()"); }); }
    void WatchInt(const std::string& signal)
    {
        Watch<int>(signal, [this, signal](int v) { mCalls.push_back(signal + "(" + std::to_string(v) + ")"); });
    }
    void WatchText(const std::string& signal)
    {
        Watch<const std::string&>(signal, [this, signal](const std::string& text) {
            mCalls.push_back(signal + "(" + text + ")");
        });
    }
    std::vector<std::string> Take() { return std::exchange(mCalls, {}); }

private:
    template <typename... Args, typename F>
    void Watch(const std::string& signal, F&& f)
    {
        DUI::SignalInfo info;
        ASSERT_TRUE(mBox.GetSignal(signal, info)) << signal;
        auto* s = DUI::SignalValueCast<boost::signals2::signal<void(Args...)>*>(info.value);
        mConnections.push_back(s->connect(std::forward<F>(f)));
    }

    TextBox& mBox;
    std::vector<std::string> mCalls;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

} // namespace OrvexTest
