#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// What the view asks of the platform beyond drawing: the OpenGL version of a
// running context, an asynchronous alert box and the default web browser.
// Each has the real behaviour by default; tests install their own.
class ViewPlatform {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::string confirmText;
        std::string cancelText;
    };
    // Called on the OpenGL thread with the context current; none when GL has no answer.
    using VersionReader = std::function<std::optional<std::string>()>;
    // Shows the box and later calls done with 1 (confirm) or 0 (cancel); without a cancel text the box
    // has the confirm button alone.
    using AlertShower = std::function<void(const Alert&, std::function<void(int)> done)>;
    using UrlLauncher = std::function<bool(const std::string& url)>;

    static std::optional<std::string> ReadOpenGLVersion();
    static void ShowAlert(const Alert& alert, std::function<void(int)> done);
    static bool LaunchUrl(const std::string& url);

    // An empty function restores the real behaviour.
    static void SetVersionReader(VersionReader reader);
    static void SetAlertShower(AlertShower shower);
    static void SetUrlLauncher(UrlLauncher launcher);
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
