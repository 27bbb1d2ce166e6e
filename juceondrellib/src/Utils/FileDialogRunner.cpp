#include "Utils/FileDialogRunner.h"
#include "dialogs/KeyedFileChooser.h"

#include <memory>

namespace Ondrel::JuceOndrelLib {

namespace {

FileDialogRunner::Shower& CurrentShower()
{
    static FileDialogRunner::Shower shower;
    return shower;
}

void ShowWithJuce(const FileDialogRunner::Request& request, FileDialogRunner::Callback done)
{
    // Without the desktop's own dialog, JUCE's browser in a window whose name box takes the keys at once.
    if (!juce::FileChooser::isPlatformDialogAvailable()) {
        KeyedFileChooser::Launch(request.title, request.start, request.patterns, request.flags, std::move(done));
        return;
    }
    // The chooser lives until its callback has run.
    auto chooser = std::make_shared<juce::FileChooser>(juce::String(request.title), request.start,
                                                       juce::String(request.patterns), true, false, nullptr);
    chooser->launchAsync(request.flags, [chooser, done = std::move(done)](const juce::FileChooser& finished) {
        done(finished.getResults());
    });
}

} // namespace

void FileDialogRunner::Show(const Request& request, Callback done)
{
    if (CurrentShower())
        CurrentShower()(request, std::move(done));
    else
        ShowWithJuce(request, std::move(done));
}

FileDialogRunner::Shower FileDialogRunner::SetShower(Shower shower)
{
    return std::exchange(CurrentShower(), std::move(shower));
}

} // namespace Ondrel::JuceOndrelLib
