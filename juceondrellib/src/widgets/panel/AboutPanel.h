#pragma once

#include "widgets/windows/ATopLevelComponent.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// "aboutpanel": the about box. A top-level panel (closes on a click beside it
// or on Escape, darkens and centres) that fills its name, version and build
// labels after its children are built, and closes on any click on its
// content. Labels are descendants named the panel's name + "_Name",
// "_Version", "_BuildArch" or "_BuildTime"; a text the GUI XML gave wins.
class AboutPanel : public ATopLevelComponent {
public:
    // Close on click, close on Escape, darkening parent, centred on opening.
    static constexpr int kAboutOptions = kCloseOnClick | kCloseOnEscape | kDarkeningParent | kCenterOnOpening;
    static constexpr const char* kProductName = "Orvex V3";

    // What the system says about the process running translated (an
    // emulated architecture).
    enum class Translation { kNoSuchEntry, kNative, kTranslated, kQueryFailed };

    // The listener base unhooks it from the content components when it goes.
    explicit AboutPanel(const std::string& name);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // "Rosetta2" when translated or when the query failed otherwise than by a
    // missing entry; "x64" when native or when the system has no such entry.
    static std::string ArchitectureName(Translation translation);
    // The running process's answer (this platform has no translation entry).
    static Translation QueryTranslation();
    // Date "-" time "_" build number, e.g. "Dec 17 2026-19:41:51_1".
    static std::string BuildTimeText();

    DeclarativeUI::SmartComponent* GetContent() const { return mContent; }
    DeclarativeUI::SmartComponent* GetScrollableContent() const { return mScrollableContent; }

private:
    // Sets the descendant's text when it exists and has none yet.
    void FillLabel(const std::string& suffix, const std::string& text);

    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
