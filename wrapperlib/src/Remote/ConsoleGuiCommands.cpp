#include "Remote/ConsoleGuiCommands.h"

#include "log/CException.h"
#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/RemoteController.h"
#include "VST3/controller/ControllerLog.h"
#include "widgets/controls/EditableButton.h"
#include "widgets/filters/SmartFilledComponent.h"
#include "widgets/playlists/PlaylistsMenu.h"
#include "widgets/textboxes/TextBox.h"

#include <iostream>
#include <stdexcept>

namespace Ondrel::WrapperLib {

using JuceOndrelLib::DeclarativeUI::SmartComponent;

namespace {
constexpr const char* kPreActionSignal = RemoteController::kPreActionSignalName;

// std::stoi, false when the text holds no number.
bool ReadIndex(const std::string& text, int& index)
{
    try {
        index = std::stoi(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string FormCountError(const std::string& form)
{
    return "Error: incorrect number of arguments in command '" + form + "'.\n";
}
} // namespace

ConsoleGuiCommands::ConsoleGuiCommands(BuilderLookup builder, JuceOndrelLib::DeclarativeUI::Signals& console,
                                       std::function<void()> preAction)
    : mBuilder(std::move(builder)), mConsole(console), mPreAction(std::move(preAction))
{
}

void ConsoleGuiCommands::Register(ConsoleCommandTable& table)
{
    using namespace std::placeholders;
    table.Bind("mouse", std::bind(&ConsoleGuiCommands::Mouse, this, _1));
    table.Bind("click", std::bind(&ConsoleGuiCommands::Click, this, _1));
    table.Bind("signal", std::bind(&ConsoleGuiCommands::SendSignal, this, _1));
    table.Bind("debug_repaint", std::bind(&ConsoleGuiCommands::DebugRepaint, this, _1),
               &ConsoleGuiCommands::CompleteDebugRepaint);
    table.Bind("logs", &ConsoleGuiCommands::SetLogLevel);
}

SmartComponent* ConsoleGuiCommands::FindComponent(const std::string& name) const
{
    Builder* builder = mBuilder ? mBuilder() : nullptr;
    if (builder == nullptr)
        return nullptr;
    const auto& components = builder->GetShared().mComponents;
    const auto found = components.find(name);
    return found == components.end() ? nullptr : found->second;
}

JuceOndrelLib::DeclarativeUI::ViewComp* ConsoleGuiCommands::RootView() const
{
    Builder* builder = mBuilder ? mBuilder() : nullptr;
    if (builder == nullptr || builder->mView == nullptr)
        return nullptr;
    return builder->mView->mViewComp;
}

std::string ConsoleGuiCommands::Mouse(const ConsoleTokens& tokens) const
{
    const std::string& action = tokens.Get(1);
    const bool hover = action == "hover";
    if (tokens.Size() != (hover ? 4u : 3u))
        return FormCountError("mouse");
    const std::string& name = tokens.Get(hover ? 3 : 2);
    SmartComponent* component = FindComponent(name);
    if (component == nullptr)
        return "Error: Component doesn't exist " + name;
    if (action == "down") {
        component->mouseDown(RemoteController::SimulatedMouseEvent(*component));
    } else if (action == "up") {
        component->mouseUp(RemoteController::SimulatedMouseEvent(*component));
    } else if (hover) {
        component->SetForcedHover(tokens.Get(2) == "true");
        if (component->RepaintsOnMouseActivity())
            component->repaint();
    } else {
        return "Error:  Action not found " + action;
    }
    return "Simulated " + action;
}

std::string ConsoleGuiCommands::Click(const ConsoleTokens& tokens) const
{
    if (!mBuilder || mBuilder() == nullptr)
        return "Error: UIBuilder not ready yet";
    const std::string& form = tokens.Get(1);
    if (form == "playlist")
        return ClickPlaylist(tokens);
    if (form == "smartfilled" || form == "smartfilledchild")
        return ClickFilled(tokens, form == "smartfilledchild");
    if (form == "textbox")
        return ClickTextBox(tokens);
    if (tokens.Size() != 2)
        return FormCountError("click");
    return RemoteController::ClickComponent(FindComponent(form));
}

std::string ConsoleGuiCommands::ClickPlaylist(const ConsoleTokens& tokens) const
{
    if (tokens.Size() != 3)
        return "Error: incorrect number of arguments in command 'playlist'";
    const std::string& text = tokens.Get(2);
    if (text.size() > 1)
        return "Error, should be a number between 0-9";
    int index = 0;
    if (!ReadIndex(text, index))
        return "Error: Wrong index";
    auto* menu = dynamic_cast<JuceOndrelLib::PlaylistsMenu*>(FindComponent(kPlaylistMenuName));
    if (menu == nullptr)
        return std::string("Error: Couldn't get [") + kPlaylistMenuName + "] (playlistsmenu) component ";
    // The menu's own selection: a position without playlist changes nothing.
    menu->OnItemClicked(index);
    return "Selected playlist " + std::to_string(index);
}

std::string ConsoleGuiCommands::ClickFilled(const ConsoleTokens& tokens, bool subComponent) const
{
    const std::string& form = tokens.Get(1);
    if (tokens.Size() != 4)
        return FormCountError(form);
    const std::string& name = tokens.Get(2);
    auto* list = dynamic_cast<JuceOndrelLib::SmartFilledComponent*>(FindComponent(name));
    if (list == nullptr)
        return "Error: Component " + name + " doesn't exists";
    int index = 0;
    if (!ReadIndex(tokens.Get(3), index))
        return (subComponent ? "Error: Wrong index " : "Error: Wrong index") + tokens.Get(3);
    juce::Component* item = index >= 0 ? list->GetItem(static_cast<std::size_t>(index)) : nullptr;
    if (!subComponent)
        return RemoteController::ClickComponent(item);
    if (item == nullptr)
        return "Error: Component not found";
    juce::Component* target = nullptr;
    for (juce::Component* child : item->getChildren())
        if (child->getName().isNotEmpty()) {
            target = child;
            break;
        }
    return RemoteController::ClickComponent(target);
}

std::string ConsoleGuiCommands::ClickTextBox(const ConsoleTokens& tokens) const
{
    if (tokens.Size() != 4)
        return FormCountError("textbox");
    const std::string& name = tokens.Get(2);
    auto* box = dynamic_cast<JuceOndrelLib::TextBox*>(FindComponent(name));
    if (box == nullptr)
        return "Error: Component " + name + " doesn't exists";
    box->SetText(tokens.Get(3));
    return name;
}

std::string ConsoleGuiCommands::SendSignal(const ConsoleTokens& tokens) const
{
    if (tokens.Size() != 3)
        return FormCountError("signal");
    const std::string& slot = tokens.Get(1);
    const std::string& target = tokens.Get(2);
    Builder* builder = mBuilder ? mBuilder() : nullptr;
    if (builder == nullptr)
        return "Error: BaseController or UIBuilder not ready yet";
    JuceOndrelLib::DeclarativeUI::Slots* slots = nullptr;
    try {
        slots = &builder->GetShared().GetSlots(target);
    } catch (const Ondrel::CException& error) {
        std::cout << "Error while sending signal : " << target << " - " << error.what() << std::endl;
        return "Error while sending signal : " + target;
    }
    JuceOndrelLib::DeclarativeUI::SignalConnector connector(mConsole, *slots);
    if (!connector.Connect(kPreActionSignal, slot)) {
        ControllerLog().LogArgs("gui", CLog::kError, Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, "operator()"},
                                "RemoteController - Couldn't connect signal ", kPreActionSignal);
        ControllerLog().LogArgs("gui", CLog::kError, Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, "SendSignal"},
                                "RemoteController - Couldn't send signal to : ", target);
        return "Error";
    }
    if (mPreAction)
        mPreAction();
    connector.Disconnect(kPreActionSignal, slot.substr(0, slot.find('(')));
    return slot + target;
}

std::string ConsoleGuiCommands::DebugRepaint(const ConsoleTokens& tokens) const
{
    const bool on = tokens.Get(1) == "1";
    if (JuceOndrelLib::DeclarativeUI::ViewComp* view = RootView())
        view->SetShowRepaintZones(on);
    return {};
}

std::string ConsoleGuiCommands::CompleteDebugRepaint(const ConsoleTokens& tokens, unsigned long index)
{
    if (index != 1)
        return {};
    return ConsoleCommandTable::FilterCompletions(tokens.Get(1), {"0", "1"}, true);
}

std::string ConsoleGuiCommands::SetLogLevel(const ConsoleTokens& tokens)
{
    if (tokens.Size() != 3)
        return "Error: incorrect number of arguments in command 'logs'\n";
    const int level = CLog::LevelFromName(tokens.Get(2));
    ControllerLog().SetCategoryLevel(tokens.Get(1), level);
    return "[LOG] Category " + tokens.Get(1) + " updated to " + tokens.Get(2) + "\n";
}

} // namespace Ondrel::WrapperLib
