/*
 * Serves three platform requests through a replacement function when one is set, and otherwise
 * through OpenGL or JUCE. The setters write to one process-wide record that each request consults
 * first, so a replacement counts from the next call on.
 */
#include "ViewPlatform.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

struct Installed {
    ViewPlatform::VersionReader reader;
    ViewPlatform::AlertShower shower;
    ViewPlatform::UrlLauncher launcher;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Installed& Seams()
{
    static Installed installed;
    return installed;
}

} // namespace

std::optional<std::string> ViewPlatform::ReadOpenGLVersion()
{
    if (Seams().reader)
        return Seams().reader();
    const auto* text = juce::gl::glGetString(juce::gl::GL_VERSION);
    if (text == nullptr)
        return std::nullopt;
    // GL keeps ownership of its text, so the caller gets a copy.
    return std::string(reinterpret_cast<const char*>(text));
}

void ViewPlatform::ShowAlert(const Alert& alert, std::function<void(int)> done)
{
    if (Seams().shower) {
        Seams().shower(alert, std::move(done));
        return;
    }
    if (alert.cancelText.empty()) {
        // JUCE takes ownership of the callback object and deletes it after the box closes.
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::InfoIcon, alert.title, alert.message,
                                               alert.confirmText, nullptr,
                                               juce::ModalCallbackFunction::create(std::move(done)));
        return;
    }
    // With a callback given, this call returns false at once instead of blocking; the answer comes
    // only through done.
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::InfoIcon, alert.title, alert.message,
                                       alert.confirmText, alert.cancelText, nullptr,
                                       juce::ModalCallbackFunction::create(std::move(done)));
}

bool ViewPlatform::LaunchUrl(const std::string& url)
{
    if (Seams().launcher)
        return Seams().launcher(url);
    return juce::URL(url).launchInDefaultBrowser();
}

void ViewPlatform::SetVersionReader(VersionReader reader)
{
    Seams().reader = std::move(reader);
}

void ViewPlatform::SetAlertShower(AlertShower shower)
{
    Seams().shower = std::move(shower);
}

void ViewPlatform::SetUrlLauncher(UrlLauncher launcher)
{
    Seams().launcher = std::move(launcher);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
