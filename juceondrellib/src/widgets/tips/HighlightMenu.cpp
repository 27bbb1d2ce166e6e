/*
 * Turns a button press into changes of shared parameters, by way of a popup menu that reports its
 * result later. Create hands the parameters over in role order, and InitAfterAllGUILoaded must run
 * before the hover display or the removal can work, because it finds the watched component and the
 * message popup. From then on ShowMenu takes a snapshot of the values and ApplyChoice writes the
 * new ones, while the listener callbacks drive the hover parameter on their own path. The watched
 * component is held by a raw pointer, so registration and deletion notices have to stay in step
 * with it.
 */
#include "widgets/tips/HighlightMenu.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/ButtonAttributes.h"
#include "Utils/PopupMenuRunner.h"

#include <rapidxml/rapidxml.hpp>

#include <array>

namespace Ondrel::JuceOndrelLib {

namespace {

// The order has to match the Role enum: the position of a name here is the index into mParamIds
// that Value and Set use, so swapping two names would make one role write the parameter of
// another.
const std::array<std::string, 3> kMenuRoles{"highlight-on", "highlight-edit", "highlight-hover"};
constexpr const char* kRemoveAllQuestion = "Are you sure you want to remove all Sound Design Tips from this preset?";

} // namespace

HighlightMenu::HighlightMenu(const std::string& name, int toggleMode,
                             const DeclarativeUI::ParamAttributesWithExpectedNames& parameters)
    : Button(name, toggleMode), IViewControlledWithParamList(parameters, this)
{
    // The qualified name is needed because the constructor parameter hides the listener's member
    // of the same name.
    ISmartComponentListener::name = name + "_Listener";
    for (std::size_t role = 0; role < kMenuRoles.size(); ++role)
        if (mParamIds[role] == DeclarativeUI::kNoParamId)
            throw CException(name + ": Missing required parameter " + kMenuRoles[role] + ".", __FILE__, __LINE__);
}

// The watched component may outlive this button and would otherwise keep calling a destroyed
// listener.
HighlightMenu::~HighlightMenu()
{
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
}

std::unique_ptr<HighlightMenu> HighlightMenu::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared)
{
    const ButtonAttributes toggle = GetToggleAttribute(node, shared);
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* button = node->first_attribute("button");
    // Has to stay ahead of the use of button below, which dereferences the attribute without a
    // further check.
    XMLUtils::ThrowIfAttributeMissing(button, __FILE__, __LINE__, "button", name);

    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    roles.expectedNames.assign(kMenuRoles.begin(), kMenuRoles.end());
    roles.paramNames = parameters.paramNames;
    roles.paramIds = parameters.paramIds;
    roles.generator = shared.mGenerator;
    auto menu = std::make_unique<HighlightMenu>(name, toggle.mToggleMode, roles);
    menu->mWatchedName = shared.ReplaceConstants(std::string(button->value(), button->value_size()));
    menu->SetToggleAttributes(toggle);
    return menu;
}

// Can run again after a rebuild: the old registration is dropped before the new lookup, so the
// button is not left listening to a component it no longer watches.
void HighlightMenu::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    Button::InitAfterAllGUILoaded(shared);
    if (mWatched != nullptr)
        mWatched->RemoveListener(this);
    const auto found = shared.mComponents.find(mWatchedName);
    mWatched = found != shared.mComponents.end() ? found->second : nullptr;
    if (mWatched != nullptr)
        mWatched->AddListener(this);
    mMessagePopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, MessagePopup::kTypeName);
}

void HighlightMenu::mouseDown(const juce::MouseEvent& e)
{
    Button::mouseDown(e);
    // Also while disabled: the tips stay reachable whatever the button shows.
    ShowMenu();
}

// Without a controller each role reads as 0, which ShowMenu takes as off.
float HighlightMenu::Value(Role role)
{
    return HasController() ? GetParameterController(mParamIds[static_cast<std::size_t>(role)]).GetValue() : 0.0f;
}

void HighlightMenu::Set(Role role, float value)
{
    SetParamIdValue(mParamIds[static_cast<std::size_t>(role)], true, value);
}

void HighlightMenu::ShowMenu()
{
    // Parameters are floats, so 0.5 splits them into off and on: 0.0 gives no tick, 1.0 gives one.
    const bool on = Value(kOn) > 0.5f;
    const bool edit = Value(kEdit) > 0.5f;
    juce::PopupMenu menu;
    menu.addSectionHeader("Sound Design Tips");
    menu.addItem(kShowTips, "Show Tips", true, on);
    menu.addItem(kEditTips, "(Advanced) Edit Tips", true, edit);
    menu.addSeparator();
    menu.addItem(kRemoveAll, "Remove All", true, false);
    juce::Component::SafePointer<HighlightMenu> self(this);
    // The lambda carries the values the user saw ticked, not those at closing time. If the menu
    // opened with the tips on, "Show Tips" writes 0 even when something else has changed the
    // parameter meanwhile. The SafePointer turns null if the button is deleted while the menu is
    // open.
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(this), [self, on, edit](int item) {
        if (self != nullptr)
            self->ApplyChoice(item, on, edit);
    });
}

void HighlightMenu::ApplyChoice(int item, bool on, bool edit)
{
    switch (item) {
    case kShowTips:
        Set(kOn, on ? 0.0f : 1.0f);
        break;
    case kEditTips:
        // Editing needs visible tips, so switching it on also sets kOn; switching it off leaves
        // kOn alone. From on = 0, edit = 0 the first choice gives 1 and 1, the next one on = 1,
        // edit = 0.
        if (edit) {
            Set(kEdit, 0.0f);
        } else {
            Set(kEdit, 1.0f);
            Set(kOn, 1.0f);
        }
        break;
    case kRemoveAll:
        ConfirmRemoveAll();
        break;
    default:
        break;
    }
}

void HighlightMenu::ConfirmRemoveAll()
{
    // Without a popup there is no way to ask, so nothing is removed.
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage(kRemoveAllQuestion);
    // The popup may outlive the menu (a rebuild while it is open): "Ok" then sends nothing.
    juce::Component::SafePointer<HighlightMenu> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self != nullptr)
                DeclarativeUI::EmitOwnedSignal(self->mRemoveAll);
            return true;
        },
        true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

// Writes the hover parameter and also announces the same value as an int, 1 on entering and 0 on
// leaving.
void HighlightMenu::SetHover(float value)
{
    Set(kHover, value);
    EmitDiscreteParameterValueChanged(static_cast<int>(value));
}

void HighlightMenu::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mWatched && mWatched != nullptr)
        SetHover(1.0f);
}

void HighlightMenu::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component == mWatched && mWatched != nullptr)
        SetHover(0.0f);
}

// Goes through Set and not SetHover, so the parameter changes without the discrete signal. With
// kOn at 0 hover drops to 0; with kOn at 1 it becomes 1.
void HighlightMenu::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // With the tips hidden, the click ends the hover display.
    if (component == mWatched && mWatched != nullptr)
        Set(kHover, Value(kOn));
}

// Clearing the pointer keeps the destructor and a later InitAfterAllGUILoaded from calling
// RemoveListener on a component that is gone.
void HighlightMenu::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mWatched)
        mWatched = nullptr;
}

bool HighlightMenu::RegisterSignalImpl(const std::string& name)
{
    if (name == "RemoveAll")
        return DeclarativeUI::MakeOwnedSignal(mRemoveAll, *this, name, DeclarativeUI::e_void_void);
    return Button::RegisterSignalImpl(name);
}

} // namespace Ondrel::JuceOndrelLib
