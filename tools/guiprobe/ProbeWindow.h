#pragma once

#include "ProbeBuilder.h"
#include "ProbeOptions.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class BaseView;
class ViewComp;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace juce {
class Component;
}

// guiprobe --window: the GUI built into a view component inside a base view
// on a desktop window, as the editor shows it, drawn through OpenGL.
class ProbeWindow {
public:
    // Makes a bare X server (no window manager) safe for windows; false without a display.
    static bool PrepareDisplay();

    explicit ProbeWindow(const ProbeOptions& options);
    ~ProbeWindow();
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    // Builds the GUI file into the view; the builder's result.
    bool Build();
    // Puts the base view with the view on a desktop window (a load error is reported there).
    void Show();
    // Starts OpenGL and waits until frames were drawn or the time ran out; the
    // frames drawn (0 when OpenGL did not start and the view paints in software).
    int DrawFrames(int frames, int timeoutMs);
    // The OpenGL version found, empty when the view paints in software.
    std::string GetOpenGLVersion() const;
    // The window's pixels as the X server holds them, written as PNG.
    bool SaveContent(const std::string& path);

    ProbeBuilder& Builder() { return *mBuilder; }
    Ondrel::JuceOndrelLib::DeclarativeUI::ViewComp& View() { return *mView; }

private:
    const ProbeOptions& mOptions;
    // Destroyed in reverse: the base view first (it stops OpenGL while the
    // view is its child), then the builder it points to, then the tree.
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::ViewComp> mView;
    std::unique_ptr<ProbeBuilder> mBuilder;
    std::unique_ptr<juce::Component> mHost;
    std::unique_ptr<Ondrel::JuceOndrelLib::DeclarativeUI::BaseView> mBase;
};
