#include "dialogs/KeyedFileChooser.h"

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {
bool Has(int flags, int flag)
{
    return (flags & flag) != 0;
}
} // namespace

KeyedFileChooser::KeyedFileChooser(const std::string& title, const juce::File& start, const std::string& patterns,
                                   int flags)
    : mFilter(Has(flags, juce::FileBrowserComponent::canSelectFiles) ? juce::String(patterns) : juce::String(),
              Has(flags, juce::FileBrowserComponent::canSelectDirectories) ? "*" : juce::String(), {}),
      mBrowser(flags, start, &mFilter, nullptr),
      mDialog(juce::String(title), {}, mBrowser, Has(flags, juce::FileBrowserComponent::warnAboutOverwriting),
              mBrowser.findColour(juce::AlertWindow::backgroundColourId), nullptr)
{
    // The window passes the keys on as its focus comes (which may be well after it opened) to the name
    // box, first in its order: never to itself, where what is typed would be lost.
    mDialog.setWantsKeyboardFocus(false);
    if (juce::TextEditor* box = NameBox())
        box->setExplicitFocusOrder(1);
}

KeyedFileChooser::~KeyedFileChooser()
{
    mKeys.Stop();
    if (mDialog.isCurrentlyModal(false))
        mDialog.exitModalState(0);
}

void KeyedFileChooser::Launch(const std::string& title, const juce::File& start, const std::string& patterns, int flags,
                              Done done)
{
    std::shared_ptr<KeyedFileChooser> chooser(new KeyedFileChooser(title, start, patterns, flags));
    chooser->mDialog.centreWithDefaultSize(nullptr);
    // The callback holds the chooser until the answer is given; the dialog is the chooser's own.
    auto* finished = juce::ModalCallbackFunction::create([chooser, done = std::move(done)](int result) mutable {
        chooser->mKeys.Stop();
        const juce::Array<juce::File> files = chooser->Chosen(result);
        done(files);
    });
    chooser->mDialog.enterModalState(true, finished, false);
    chooser->mKeys.Start();
}

juce::TextEditor* KeyedFileChooser::NameBox() const
{
    // The browser's one text box of its own (the folder box is a combo box's).
    for (juce::Component* child : mBrowser.getChildren())
        if (auto* box = dynamic_cast<juce::TextEditor*>(child); box != nullptr && box->isVisible() && !box->isReadOnly())
            return box;
    return nullptr;
}

void KeyedFileChooser::GiveNameBoxTheKeys()
{
    juce::TextEditor* box = NameBox();
    if (box == nullptr || !mDialog.isShowing())
        return;
    box->grabKeyboardFocus();
    box->selectAll();
}

juce::Array<juce::File> KeyedFileChooser::Chosen(int result) const
{
    juce::Array<juce::File> files;
    if (result != 0)
        for (int i = 0; i < mBrowser.getNumSelectedFiles(); ++i)
            files.add(mBrowser.getSelectedFile(i));
    return files;
}

} // namespace Ondrel::JuceOndrelLib
