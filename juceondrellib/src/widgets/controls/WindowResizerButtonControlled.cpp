/*
 * Builds the parameter-driven form of the resizer button. Create gathers the toggle settings, the
 * parameter and the resize amounts from one XML node before it constructs the object, since the
 * constructor needs all three, and InitFromXml finishes the setup. The button becomes its own
 * listener in InitAfterAllGUILoaded, and toggles after that go on to ResizeForToggle.
 */
#include "widgets/controls/WindowResizerButtonControlled.h"

#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

WindowResizerButtonControlled::WindowResizerButtonControlled(const std::string& name, int toggleMode,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             DeclarativeUI::ParamId paramId,
                                                             const ResizerAttributes& amounts)
    : ButtonControlled(name, toggleMode, generator, paramId), WindowResizer(*this, amounts)
{
    // The constructor's parameter hides the inherited member, so the qualifier is what makes this
    // an assignment to the listener's name.
    ISmartComponentListener::name = name;
}

// The listener part unhooks itself from the button when it goes.
WindowResizerButtonControlled::~WindowResizerButtonControlled() = default;

std::unique_ptr<WindowResizerButtonControlled>
WindowResizerButtonControlled::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                      IMidiAssignmentManager* midiAssignment, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    auto button = std::make_unique<WindowResizerButtonControlled>(name, rec.mToggleMode, shared.mGenerator,
                                                                  parameters.paramId,
                                                                  ResizerAttributes::Read(node, style, shared));
    // The records read above are handed on, so the setup uses the same toggle and parameter values
    // the button was constructed with.
    button->InitFromXml(node, name, midiAssignment, shared, rec, parameters, true);
    return button;
}

void WindowResizerButtonControlled::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ButtonControlled::InitAfterAllGUILoaded(shared);
    AddListener(this);
    ApplyResize();
}

void WindowResizerButtonControlled::onSmartComponentToggled(DeclarativeUI::SmartComponent* component)
{
    // Only this button's own toggle may change the view size; a call about another component is
    // ignored.
    if (component == this)
        ResizeForToggle();
}

} // namespace Ondrel::JuceOndrelLib
