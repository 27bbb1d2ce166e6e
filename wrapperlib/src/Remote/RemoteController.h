#pragma once

#include "DeclarativeUI/signals/Signals.h"
#include "IPCServer.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsoleParamNames.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace juce {
class Component;
class MouseEvent;
} // namespace juce

namespace Ondrel {
class IPresetManager;
} // namespace Ondrel

namespace Ondrel::JuceOndrelLib {
namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::WrapperLib {

class BaseController;
class ConsoleGuiCommands;
class ConsoleMidiCommands;
class ConsolePerfCommands;
class ConsoleParamCommands;
class ConsolePresetCommands;
class ConsolePresetFileCommands;
class ControllerParamAccess;
class ControllerPresetAccess;
class MessageThreadCall;

// The text console of a plug-in instance hosted by the standalone application: a local message
// server ("Orvex V3.control" on the Unix-domain socket) whose one-line commands run on the
// message thread and answer with a text. Command families bind their handlers into the table
// (BindCommands) and reach the plug-in through the console's look-ups and its controller.
class RemoteController : public JuceOndrelLib::DeclarativeUI::Signals {
public:
    static constexpr unsigned kPartCount = 3;
    static constexpr const char* kPreActionSignalName = "__Internal_PreActionvoid";

    RemoteController(BaseController* controller, std::string_view serverName);
    // Closing first: a client waiting for a command gets an empty reply and a queued command
    // never runs; then the server stops.
    ~RemoteController() override;
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    // One command line (message thread). Exceptions of a handler pass through.
    std::string ExecuteCommand(std::string_view line);
    // Throws std::out_of_range "Command <name> not found." when there is none.
    const ConsoleCommand& GetCommand(std::string_view name) const { return mCommands.Get(name); }
    std::string CompleteCommandName(std::string_view prefix) const { return mCommands.CompleteCommandName(prefix); }
    ConsoleCommandTable& Commands() { return mCommands; }

    // The server's handler (its worker thread): runs the text on the message thread, answers
    // when a reply is due.
    void OnMessage(std::shared_ptr<IPC::IMessageServer::Session> session, const std::string& text, bool expectsReply);

    // ---- look-ups shared by the commands (message thread)
    // The names of a part's parameters starting with the prefix, whatever the case, joined by LF.
    std::string ParamNamesFor(unsigned part, std::string_view prefix);
    // The name of a main-slot parameter, or the part's key prefix and the name ("_Slot2_Cutoff").
    std::string ParamDisplayName(std::uint32_t id) const;
    // The console names of every source of the macro mappings.
    void MappedParamNames(std::vector<std::string>& names) const;
    // Appends the tree of what id drives, depth levels down, each line after indent.
    void MacroMappingTree(std::string& text, std::uint32_t id, int depth, const std::string& indent) const;
    // One line per preset: "name" "bank" "instrument full name". type: 0 factory, 1 user, 2 all;
    // an empty bank and instrument 0 mean any. Throws std::runtime_error without a browser.
    std::string ListPresets(int type, const std::string& bank, int instrument) const;
    // A mouse press and release handed straight to the component; "MouseClick " + its name.
    static std::string ClickComponent(juce::Component* component);
    // A mouse event with no real mouse behind it: at (0, 0) of the component, no modifiers, no
    // clicks, from JUCE's main mouse source.
    static juce::MouseEvent SimulatedMouseEvent(juce::Component& component);
    // The messages of the bytes to the standalone application (notification 3); empty or the error.
    std::string SendMidiBytes(const std::vector<std::uint8_t>& bytes) const;
    // Installer failure markers become "Install" usage events (any thread, at initialisation).
    static void SendInstallStatistics(IPresetManager* presetManager);

    // ---- what the controller tells the console
    const std::string& GetName() const { return mServer.GetName(); }
    BaseController* GetBaseController() const { return mBaseController; }
    // One bit per note the engine reports playing.
    std::bitset<128>& NotesPlayed() { return mNotesPlayed; }
    const std::bitset<128>& NotesPlayed() const { return mNotesPlayed; }
    // A part's parameters were reloaded: its names are collected again on next use.
    void ClearParamNames(unsigned part);
    // The names of a part (0 to 2) that completion offers.
    ConsoleParamNames& ParamNames(unsigned part) { return mParamNames.at(part); }
    bool IsListening() const { return mServer.IsListening(); }
    // A command of a client waits for the message thread.
    bool IsWaitingForMessageThread() const;

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    using PreActionSignal = JuceOndrelLib::DeclarativeUI::NamedSignal<void()>;

    void BindCommands();
    // Hands one message to the standalone application; empty while it does not listen.
    std::function<void(const std::uint8_t*, std::size_t)> StandaloneSender() const;
    std::string Help(const ConsoleTokens& tokens) const;
    std::string CompleteHelp(const ConsoleTokens& tokens, unsigned long index) const;
    // The command's reply, with the received line and the reply logged ("orc").
    std::string ExecuteLogged(const std::string& text);
    // Empty when the console closes before the command could run.
    std::string RunOnMessageThread(const std::string& text);

    std::unique_ptr<PreActionSignal> mPreActionSignal;
    ConsoleCommandTable mCommands;
    BaseController* const mBaseController;
    std::array<ConsoleParamNames, kPartCount> mParamNames;
    std::bitset<128> mNotesPlayed;
    std::unique_ptr<ConsoleMidiCommands> mMidi;
    // The parameter and preset families reach the plug-in through these (only with a controller).
    std::unique_ptr<ControllerParamAccess> mParamAccess;
    std::unique_ptr<ControllerPresetAccess> mPresetAccess;
    std::unique_ptr<ConsoleParamCommands> mParams;
    std::unique_ptr<ConsolePresetCommands> mPresets;
    std::unique_ptr<ConsolePresetFileCommands> mPresetFiles;
    std::unique_ptr<ConsoleGuiCommands> mGui;
    std::unique_ptr<ConsolePerfCommands> mPerf;

    mutable std::mutex mCallMutex;
    bool mClosing = false;
    std::shared_ptr<MessageThreadCall> mInFlight;

    // Last: its worker calls into everything above, and stops first.
    IPC::IPCServer mServer;
};

} // namespace Ondrel::WrapperLib
