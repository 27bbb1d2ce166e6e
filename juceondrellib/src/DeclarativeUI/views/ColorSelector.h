#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/Signals.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A designer's tool window with a colour picker: each named colour is
// written to "color.txt" on the desktop whenever the picked colour changes,
// and "ColorChanged" is emitted.
class ColorSelector : public juce::DocumentWindow, public Signals, public juce::ChangeListener {
public:
    struct Entry {
        uint32_t argb;
        std::string name;
    };

    ColorSelector();
    ~ColorSelector() override;

    // The window of a "color_selector" element: one entry "MyColor" (red),
    // shown 400 x 200 with the picker as its content.
    static std::unique_ptr<ColorSelector> Create();

    // Shows the current entry: title and picked colour.
    void SelectEntry();
    // Writes every entry, "name : argb-hex" per line, to ColourFilePath().
    void WriteColourFile() const;
    static std::string ColourFilePath();

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    juce::ColourSelector& GetColourSelector() { return mColourSelector; }

    bool keyStateChanged(bool isKeyDown) override;
    void closeButtonPressed() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

private:
    void StepEntry(int step);

    juce::ColourSelector mColourSelector;
    std::vector<Entry> mEntries;
    int mCurrentIndex = -1;
    NamedSignal<void()> mColorChanged;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
