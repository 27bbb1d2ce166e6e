#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "copyicon": a disc marker for one partial (its "index", from 1) during
// copy and paste of partial settings. Its status arrives through the slot
// "UpdateStatus"(partial from 0, status: 0 normal, 1 on, 2 hover, 3 active)
// and chooses its glyph and disc colours; the copy selector sets its copy
// mode (0 copy, 1 paste) and makes it blink three sweeps (the timer stops by
// itself). With "show-on-copy" it shows while its partial is active.
class CopyIcon : public DeclarativeUI::SmartComponent, public juce::Timer {
public:
    static constexpr const char* kCancelTooltip = "Cancel Copy/Paste";
    static constexpr int kSweeps = 3;

    // Text and disc colours of the statuses.
    struct Colours {
        juce::Colour defaultText, onText, activeText, defaultDisc, dimmedDisc;
    };

    CopyIcon(const std::string& name, unsigned long index, bool hover, bool showOnCopy);
    ~CopyIcon() override;

    static std::unique_ptr<CopyIcon> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    void UpdateStatus(int partialIndex, int status);
    void SetCopyMode(int mode);
    // Three blinking sweeps on the 20 ms timer, from the start.
    void Flash();
    // "active-circle-color" dimmed as the on and active discs use it.
    static juce::Colour Dimmed(juce::Colour activeCircle) { return activeCircle.darker(0.3f); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;
    void timerCallback() override;

    void SetColours(const Colours& colours) { mColours = colours; }
    void SetScStyle(bool on) { mScStyle = on; }
    // Both or neither: a lone copy or paste tooltip is not used.
    void SetTooltips(const std::string& copy, const std::string& paste);

    uint64_t mIndex;
    // Lets the timer run; set by the icon's user, never cleared by the icon.
    bool mBlinking = false;

    int GetStatus() const { return mStatus; }
    int GetCopyMode() const { return mCopyMode; }
    juce::Colour GetDiscColour() const { return Background().GetColour(); }
    juce::Colour GetGlyphColour() const { return GetTextColour(); }

private:
    // The (text, disc) pair of a status.
    std::pair<juce::Colour, juce::Colour> PairOf(int status) const;
    juce::Colour HoverDisc() const;
    void Apply(juce::Colour text, juce::Colour disc);
    void ApplyAndRecord(int status);
    void HideUnlessActiveOrPasting();

    int mCycles = 0;
    int mTicks = 0;
    int mStatus = 0;
    int mCopyMode = 0;
    bool mHover;
    bool mShowOnCopy;
    bool mScStyle = false;
    Colours mColours;
    juce::Colour mCurrentDisc;
    juce::Colour mCurrentText;
    std::string mCopyTooltip;
    std::string mPasteTooltip;
};

} // namespace Ondrel::JuceOndrelLib
