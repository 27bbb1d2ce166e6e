#pragma once

#include "widgets/status/IStatusBar.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A status bar that hosts JUCE's own progress bar while something is shown;
// JUCE's bar follows the value itself. Message thread only.
class StatusBar : public IStatusBar {
public:
    explicit StatusBar(const std::string& name);
    ~StatusBar() override;

    // The creator of "statusbar" (the plain bar; a bound one comes with the controlled variant).
    static std::unique_ptr<StatusBar> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared);

    void Show(const double* value, bool showPercentage, const std::string& status) override;
    void Hide() override;
    bool IsShowing() const override { return mProgressBar != nullptr; }

    juce::ProgressBar* GetJuceBar() const { return mProgressBar.get(); }

private:
    std::unique_ptr<juce::ProgressBar> mProgressBar;
};

} // namespace Ondrel::JuceOndrelLib
