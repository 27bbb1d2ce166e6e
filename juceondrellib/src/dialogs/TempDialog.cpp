/*
 * Paints the title bar of a dialog's window and hands close requests to the owner, which must
 * outlive the window because it is held by reference.
 */
#include "dialogs/TempDialog.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

OndrelDialog::TempDialog::TempDialog(OndrelDialog& owner, juce::Colour background)
    : juce::DialogWindow({}, background, true, true, 1.0f), mOwner(owner)
{
}

void OndrelDialog::TempDialog::paint(juce::Graphics& g)
{
    juce::ResizableWindow::paint(g);
    const juce::Rectangle<int> titleBar = getTitleBarArea();
    g.reduceClipRegion(titleBar);
    g.setOrigin(titleBar.getPosition());
    // The title gets the bar's width less 12: 288 of 300, and never below 1.
    getLookAndFeel().drawDocumentWindowTitleBar(*this, g, titleBar.getWidth(), titleBar.getHeight(), 6,
                                                std::max(1, titleBar.getWidth() - 12), nullptr, true);
}

void OndrelDialog::TempDialog::closeButtonPressed()
{
    mOwner.Close();
}

bool OndrelDialog::TempDialog::escapeKeyPressed()
{
    closeButtonPressed();
    return true;
}

} // namespace Ondrel::JuceOndrelLib
