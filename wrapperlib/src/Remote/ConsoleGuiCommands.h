#pragma once

#include "Remote/ConsoleTokens.h"

#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class Signals;
class SmartComponent;
class UIBuilder;
class ViewComp;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;

// The console's GUI and diagnostic commands: mouse, click (with its playlist,
// filled-list and text-box forms), signal, debug_repaint and logs. Components
// are found by their GUI names in the table of the main GUI's builder; with
// no GUI built the commands refuse. Message thread.
class ConsoleGuiCommands {
public:
    using Builder = JuceOndrelLib::DeclarativeUI::UIBuilder;
    // The main GUI's builder, null while no GUI has been built.
    using BuilderLookup = std::function<Builder*()>;

    // console: the owner of the signal that fires a slot; preAction fires it.
    ConsoleGuiCommands(BuilderLookup builder, JuceOndrelLib::DeclarativeUI::Signals& console,
                       std::function<void()> preAction);

    void Register(ConsoleCommandTable& table);

    std::string Mouse(const ConsoleTokens& tokens) const;
    std::string Click(const ConsoleTokens& tokens) const;
    std::string SendSignal(const ConsoleTokens& tokens) const;
    std::string DebugRepaint(const ConsoleTokens& tokens) const;
    static std::string CompleteDebugRepaint(const ConsoleTokens& tokens, unsigned long index);
    static std::string SetLogLevel(const ConsoleTokens& tokens);

    static constexpr const char* kPlaylistMenuName = "Playlist Titles";

private:
    JuceOndrelLib::DeclarativeUI::SmartComponent* FindComponent(const std::string& name) const;
    JuceOndrelLib::DeclarativeUI::ViewComp* RootView() const;
    std::string ClickPlaylist(const ConsoleTokens& tokens) const;
    // "smartfilled" clicks the child at the index, "smartfilledchild" its first named sub-component.
    std::string ClickFilled(const ConsoleTokens& tokens, bool subComponent) const;
    std::string ClickTextBox(const ConsoleTokens& tokens) const;

    BuilderLookup mBuilder;
    JuceOndrelLib::DeclarativeUI::Signals& mConsole;
    std::function<void()> mPreAction;
};

} // namespace Ondrel::WrapperLib
