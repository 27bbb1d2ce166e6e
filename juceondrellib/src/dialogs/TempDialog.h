#pragma once

#include "dialogs/OndrelDialog.h"

namespace Ondrel::JuceOndrelLib {

// The desktop window a dialog is shown in while it is open: a close button
// only, Escape closing it; both close the owning dialog.
class OndrelDialog::TempDialog : public juce::DialogWindow {
public:
    TempDialog(OndrelDialog& owner, juce::Colour background);

    void paint(juce::Graphics& g) override;
    void closeButtonPressed() override;

protected:
    bool escapeKeyPressed() override;

private:
    OndrelDialog& mOwner;
};

} // namespace Ondrel::JuceOndrelLib
