/*
 * Builds a toggle button from XML and ties its state to the size of the view. Create reads the
 * toggle settings and resize amounts and fills in the button; InitAfterAllGUILoaded then makes the
 * button listen to itself, after which its own toggles go on to ResizeForToggle.
 */
#include "widgets/controls/WindowResizerButton.h"

#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <rapidxml/rapidxml.hpp>

namespace Ondrel::JuceOndrelLib {

WindowResizerButton::WindowResizerButton(const std::string& name, int toggleMode, const ResizerAttributes& amounts)
    : Button(name, toggleMode), WindowResizer(*this, amounts)
{
    ISmartComponentListener::name = name;
}

// The listener part unhooks itself from the button when it goes.
WindowResizerButton::~WindowResizerButton() = default;

std::unique_ptr<WindowResizerButton> WindowResizerButton::Create(const rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    auto button =
        std::make_unique<WindowResizerButton>(name, rec.mToggleMode, ResizerAttributes::Read(node, style, shared));
    button->SetToggleAttributes(rec);
    button->ReadIconAndSwitch(node, shared, "icon-button");
    return button;
}

void WindowResizerButton::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    // The base goes first and listening starts after it, so a toggle reported during the base call
    // causes no resize here; ApplyResize then enlarges at most once for the state it finds.
    Button::InitAfterAllGUILoaded(shared);
    AddListener(this);
    ApplyResize();
}

void WindowResizerButton::onSmartComponentToggled(DeclarativeUI::SmartComponent* component)
{
    if (component == this)
        ResizeForToggle();
}

} // namespace Ondrel::JuceOndrelLib
