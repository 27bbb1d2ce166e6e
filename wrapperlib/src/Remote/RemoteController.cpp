#include "Remote/RemoteController.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleMidi.h"
#include "Remote/ConsoleGuiCommands.h"
#include "Remote/ConsoleMidiCommands.h"
#include "Remote/ConsolePerfCommands.h"
#include "Remote/ConsoleParamCommands.h"
#include "Remote/ConsolePresetCommands.h"
#include "Remote/ConsolePresetFileCommands.h"
#include "Remote/ControllerParamAccess.h"
#include "Remote/ControllerPresetAccess.h"
#include "Performance/PerformanceManagerImpl.h"
#include "VST3/controller/BaseController.h"
#include "GUI/JucedUIBuilder.h"
#include "VST3/controller/ControllerLog.h"
#include "VST3/host/MessageThreadCall.h"
#include "VST3/host/MessageThreadRole.h"
#include "SocketFolder.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <functional>

namespace Ondrel::WrapperLib {

RemoteController::RemoteController(BaseController* controller, std::string_view serverName)
    : mBaseController(controller)
    , mServer(std::string(serverName), IPC::IPCServer::kSocketTransport)
{
    for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
        mCommands.Add(help.name, {help.usage, help.summary, help.details, {}, {}});
    BindCommands();
    mServer.RunServer([this](std::shared_ptr<IPC::IMessageServer::Session> session, const std::string& text,
                             bool expectsReply) { OnMessage(std::move(session), text, expectsReply); });
    // No console without a socket: the log says why.
    if (const std::string refusal = IPC::SocketFolder::Prepare().empty() ? IPC::SocketFolder::Refusal() : std::string();
        !refusal.empty())
        ControllerLog().LogArgs("init", CLog::kError, "The console has no socket: ", refusal);
}

RemoteController::~RemoteController()
{
    std::shared_ptr<MessageThreadCall> inFlight;
    {
        const std::lock_guard<std::mutex> lock(mCallMutex);
        mClosing = true;
        inFlight = mInFlight;
    }
    // A queued command never runs now; one running (on another thread) is waited for.
    if (inFlight)
        inFlight->Abandon();
    mServer.Stop();
}

void RemoteController::BindCommands()
{
    using namespace std::placeholders;
    mCommands.Bind("help", std::bind(&RemoteController::Help, this, _1), std::bind(&RemoteController::CompleteHelp, this, _1, _2));
    mMidi = std::make_unique<ConsoleMidiCommands>(mCommands, mNotesPlayed, [this] { return StandaloneSender(); });
    mMidi->Register(mCommands);
    // Without a controller no command runs (the table answers for them).
    if (mBaseController == nullptr)
        return;
    mParamAccess = std::make_unique<ControllerParamAccess>(*mBaseController, *this);
    mPresetAccess = std::make_unique<ControllerPresetAccess>(*mBaseController, *this);
    mParams = std::make_unique<ConsoleParamCommands>(mCommands, *mParamAccess);
    mPresets = std::make_unique<ConsolePresetCommands>(mCommands, *mPresetAccess);
    mPresetFiles = std::make_unique<ConsolePresetFileCommands>(mCommands, *mPresetAccess);
    mParams->Register(mCommands);
    mPresets->Register(mCommands);
    mPresetFiles->Register(mCommands);
    BaseController* controller = mBaseController;
    mGui = std::make_unique<ConsoleGuiCommands>(
        [controller]() -> JuceOndrelLib::DeclarativeUI::UIBuilder* { return controller->FindUIBuilder(0); }, *this,
        [this] {
            if (mPreActionSignal)
                (*mPreActionSignal)();
        });
    mGui->Register(mCommands);
    mPerf = std::make_unique<ConsolePerfCommands>(
        [controller]() -> JuceOndrelLib::Performance::IPerformanceManager* { return controller->GetPerformanceManager(); });
    mPerf->Register(mCommands);
}

std::string RemoteController::Help(const ConsoleTokens& tokens) const
{
    return mCommands.Help(tokens.Get(1));
}

std::string RemoteController::CompleteHelp(const ConsoleTokens& tokens, unsigned long index) const
{
    return mCommands.CompleteHelp(tokens, index);
}

std::string RemoteController::ExecuteCommand(std::string_view line)
{
    return mCommands.Execute(line, mBaseController != nullptr);
}

std::string RemoteController::ExecuteLogged(const std::string& text)
{
    std::string reply;
    try {
        ControllerLog().LogArgs("orc", CLog::kInfo, "Received:\n", text);
        reply = ExecuteCommand(text);
    } catch (const std::exception& error) {
        reply = std::string("Error: ") + error.what();
    }
    ControllerLog().LogArgs("orc", CLog::kDebug, "Replied:\n", reply);
    return reply;
}

std::string RemoteController::RunOnMessageThread(const std::string& text)
{
    if (MessageThreadRole::ActsForMessageThread())
        return ExecuteLogged(text);
    std::string reply;
    // Runs only while the console waits for it (an abandoned call never runs), so the captured
    // reply and console are alive whenever it does.
    const auto call = MessageThreadCall::Post([this, &reply, &text] { reply = ExecuteLogged(text); });
    if (!call)
        return {}; // the message loop is going away
    bool closing = false;
    {
        const std::lock_guard<std::mutex> lock(mCallMutex);
        closing = mClosing;
        if (!closing)
            mInFlight = call;
    }
    if (closing) {
        // The message thread may have taken the work up before it was registered here: work that
        // ran to its end still gives its reply (waited for outside the lock, which the work may take).
        call->Abandon();
        return call->Wait() == MessageThreadCall::Outcome::kRan ? reply : std::string();
    }
    const MessageThreadCall::Outcome outcome = call->Wait();
    {
        const std::lock_guard<std::mutex> lock(mCallMutex);
        mInFlight.reset();
    }
    return outcome == MessageThreadCall::Outcome::kRan ? reply : std::string();
}

void RemoteController::OnMessage(std::shared_ptr<IPC::IMessageServer::Session> session, const std::string& text, bool expectsReply)
{
    if (mBaseController == nullptr)
        return;
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr) {
        if (expectsReply)
            session->Reply("Error: Can't execute command: message manager not created.");
        return;
    }
    const std::string reply = RunOnMessageThread(text);
    // Sent even when empty: the client waits for one.
    if (expectsReply)
        session->Reply(reply);
}

bool RemoteController::IsWaitingForMessageThread() const
{
    const std::lock_guard<std::mutex> lock(mCallMutex);
    return mInFlight != nullptr;
}

void RemoteController::ClearParamNames(unsigned part)
{
    if (part < kPartCount)
        mParamNames[part].Clear();
}

bool RemoteController::RegisterSignalImpl(const std::string& name)
{
    if (name != kPreActionSignalName)
        return false;
    // The table keeps the first signal of a name: a replaced one would leave it pointing at
    // a destroyed signal.
    if (!mPreActionSignal) {
        mPreActionSignal = std::make_unique<PreActionSignal>();
        RegisterSignal(name, JuceOndrelLib::DeclarativeUI::e_void_void, mPreActionSignal.get());
    }
    return true;
}

} // namespace Ondrel::WrapperLib
