#pragma once

#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/SysexScreen.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

class SysexShared;

// A screen of the third-generation keyboard that shows two lines of text,
// with optional colours and icons. Subclasses compute the lines.
class CV3Screen2L : public SysexScreen {
public:
    // Showing the normal text again waits this long after the split shortcut is released.
    static constexpr int kSplitShortcutTimer = 1;
    static constexpr int kSplitShortcutDelayMs = 250;

    CV3Screen2L(const std::string& name, const OutputHWManager& manager);
    ~CV3Screen2L() override;

    void timerCallback(int timerId) override;
    void DisplayImpl() override;
    // The base two-line screen shows what its file and slots gave it.
    void UpdateScreenContent(bool display) override;
    // "text-l1", "text-l2", "color-l1", "color-l2", "icon-left", "icon-right".
    virtual void SetAttributes(const rapidxml::xml_node<char>& node, SysexShared& shared);

    // line: only its low 8 bits count; 0 and 1 are the lines, others are logged.
    void SetLineText(const std::string& text, int line);
    void DisplaySplitShortcut(int pressed);

    const CV3Format::LineText& GetLine1() const { return mLine1; }
    const CV3Format::LineText& GetLine2() const { return mLine2; }
    bool IsSplitShortcutHeld() const { return mSplitShortcut; }

protected:
    bool mSplitShortcut = false;
    CV3Format::LineText mLine1;
    CV3Format::LineText mLine2;
    std::optional<uint16_t> mLeftIcon;
    std::optional<uint16_t> mRightIcon;
    // 0 none, 1 left, 2 right.
    uint16_t mSelectedIcon = 0;
    bool mParamPage = false;
};

} // namespace Ondrel::WrapperLib
