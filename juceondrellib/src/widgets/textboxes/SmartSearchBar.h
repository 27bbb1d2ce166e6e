#pragma once

#include "DeclarativeUI/component/DeferredKeys.h"
#include "widgets/textboxes/TextBox.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The text field of a delayed search ("smartsearchbar"): every committed text
// change restarts a one-shot delay (timer 0); when it runs out the bar emits
// "SearchChanged" and "SearchChangedString". Return also starts a second delay
// (timer 1) a little longer, so that a search caused by the Return ends first.
// "IsEmpty" follows every committed change at once. The preset browser's
// search bar fills the two hooks the delays end in. Message thread only.
class SmartSearchBar : public TextBox, public juce::MultiTimer, public juce::KeyListener {
public:
    static constexpr int kSearchTimer = 0;
    static constexpr int kReturnTimer = 1;
    static constexpr int kDefaultRefreshDelay = 400;
    // The Return delay outlasts the search delay by this much.
    static constexpr int kReturnExtraDelay = 5;
    static constexpr int kMaxTextLength = 32;

    SmartSearchBar(const std::string& name, const STextBoxAttribute& attributes);
    ~SmartSearchBar() override;

    // The creator of "smartsearchbar" ("editable" is always on; errors throw Ondrel::CException).
    static std::unique_ptr<SmartSearchBar> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);
    // The record of the node with "editable" forced on.
    static STextBoxAttribute ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // "refresh-delay" of the element itself (milliseconds, default 400).
    void ReadRefreshDelay(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    // Keys typed into the inner editor: handed to the component's own key handling first.
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback(int timerId) override;
    // Where the two delays end; nothing here.
    virtual void SearchDelayElapsed() {}
    virtual void ReturnDelayElapsed() {}

    void LayoutChildren() override;
    // Keys typed into the editor come to the bar first.
    void EditorMade(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    // A committed change: the search delay starts again and "IsEmpty" tells the new state.
    void EncodeText() override;
    // The slot "ClearSearchBar": empties the bar and schedules a search.
    void ClearSearchBar();
    // Empties the bar and tells "IsEmpty" 1, with no search.
    void EmptyText();

    int GetRefreshDelay() const { return mRefreshDelay; }
    // None of Shift, Ctrl, Alt and Command is held (the search keys' "no modifier").
    static bool IsUnmodified(const juce::KeyPress& key);
    void SetRefreshDelay(int milliseconds) { mRefreshDelay = milliseconds; }

protected:
    // Whether the keys may still move as the Return that started the Return delay asked (no box
    // began an edit and the keys stayed where they were since).
    bool ReturnKeysDue() const { return mReturnKeys.has_value() && mReturnKeys->Due(); }
    void EmitIsEmpty(bool empty);
    void EmitSearchChanged();
    // Empties the text without the committed-change step (the caller tells "IsEmpty" itself).
    void ClearTextQuietly();

private:
    int mRefreshDelay = kDefaultRefreshDelay;
    std::optional<DeclarativeUI::DeferredKeys> mReturnKeys;
    bool mQuiet = false;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mSearchChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSearchChangedString;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsEmpty;
};

} // namespace Ondrel::JuceOndrelLib
