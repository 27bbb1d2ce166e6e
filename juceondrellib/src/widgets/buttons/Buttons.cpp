/*
 * Builds the button for an XML node by mapping its "type" to a maker function. CreateButtonFromXml
 * finds the maker first, then reads the parameter, and constructs the button either unbound or
 * bound to that one parameter. A bound button gets its controllers first, then its MIDI objects,
 * which need those controllers, and then the attached component with the tooltip registry. The
 * caller owns the result.
 */
#include "widgets/buttons/Buttons.h"

#include "log/CException.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/buttons/ButtonComposer.h"
#include "widgets/buttons/features/WithIcon.h"
#include "widgets/buttons/features/WithMouseOverGroup.h"
#include "widgets/buttons/features/WithParamIncrement.h"
#include "widgets/buttons/features/WithToggleSwitch.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

namespace {

using Ids = std::vector<DeclarativeUI::ParamId>;
using Maker = std::unique_ptr<IButton> (*)(const std::string&, DeclarativeUI::IParameterControllerGenerator*,
                                           const Ids&);

// The template parameter is named Button but stands for whichever class is made. The instances
// share one signature, so their addresses fit Maker and FindMaker can return them as plain
// function pointers.
template <class Button>
std::unique_ptr<IButton> Make(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                              const Ids& ids)
{
    return std::make_unique<Button>(name, generator, ids);
}

// The maker of a "type" (compared exactly), null for an unknown one.
Maker FindMaker(const std::string& type)
{
    if (type.empty())
        return &Make<IButton>;
    if (type == MouseGroupButton::kType)
        return &Make<ButtonComposer<MouseGroupButton, WithMouseOverGroup>>;
    if (type == ToggleSwitch::kType)
        return &Make<ButtonComposer<ToggleSwitch, WithToggleSwitch>>;
    if (type == IconButton::kType)
        return &Make<ButtonComposer<IconButton, WithIcon>>;
    if (type == IncrementButton::kType)
        return &Make<ButtonComposer<IncrementButton, WithParamIncrement>>;
    return nullptr;
}

} // namespace

std::unique_ptr<IButton> CreateButtonFromXml(rapidxml::xml_node<char>* node, const std::string& name,
                                             IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const std::string type = XMLUtils::GetAttributeString(shared, "type", node, style, "");
    // Resolved before the parameter is read, so an unknown type throws before a button or
    // controller is created.
    const Maker make = FindMaker(type);
    if (make == nullptr)
        throw CException("IButton: Button unknown type='" + type + "'", __FILE__, __LINE__);

    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::unique_ptr<IButton> button;
    // Without a parameter the button gets a null generator and no ids, and the controller, MIDI
    // and attachment steps are left out.
    if (parameters.paramId == DeclarativeUI::kNoParamId) {
        button = make(name, nullptr, {});
    } else {
        button = make(name, shared.mGenerator, {parameters.paramId});
        button->InitParameterControllers(node, name, shared, parameters, false);
        // An entry may have no controller, and such an entry gets no MIDI binding.
        for (const auto& entry : button->GetEntries())
            if (entry.controller)
                button->GetMidiAssignable(entry.paramId).Init(midiAssignment, button.get(), entry.controller.get());
        DeclarativeUI::AttachComponent(button.get(), button.get(), shared.mParamTooltipRegistry, parameters);
    }
    // Bookkeeping that does not affect the button: type "icon" records both "IButton" and
    // "IButton_icon", a plain button just the first.
    if (shared.mRecordUsedComponents) {
        shared.mUsedComponents.insert("IButton");
        if (!type.empty())
            shared.mUsedComponents.insert("IButton_" + type);
    }
    return button;
}

} // namespace Ondrel::JuceOndrelLib
