/*
 * Ties a ModulationDragDest to a real SmartComponent and turns its enter and exit callbacks into a
 * signal for the GUI. Create builds the component, InitAfterAllGUILoaded then links it to its
 * source editor, and from there on each group enter or exit goes first to ModulationDragDest and
 * then out through mMouseIsOverGroup.
 */
#include "widgets/modulation/ModulationDragDestComponent.h"

#include "DeclarativeUI/signals/OwnedSignal.h"

namespace Ondrel::JuceOndrelLib {

// SmartComponent is the first base, so it is already constructed when ModulationDragDest receives
// this as its owner.
ModulationDragDestComponent::ModulationDragDestComponent(const std::string& name,
                                                         const rapidxml::xml_node<char>* node,
                                                         DeclarativeUI::SShared& shared)
    : SmartComponent(name), ModulationDragDest(this, node, shared)
{
}

// Defaulted here because the header only forward declares NamedSignal, and the unique_ptr needs
// the full type to delete it.
ModulationDragDestComponent::~ModulationDragDestComponent() = default;

std::unique_ptr<ModulationDragDestComponent> ModulationDragDestComponent::Create(const rapidxml::xml_node<char>* node,
                                                                                 const std::string& name,
                                                                                 DeclarativeUI::SShared& shared)
{
    return std::make_unique<ModulationDragDestComponent>(name, node, shared);
}

bool ModulationDragDestComponent::RegisterSignalImpl(const std::string& name)
{
    if (name == "MouseIsOverGroup")
        return DeclarativeUI::MakeOwnedSignal(mMouseIsOverGroup, *this, name, DeclarativeUI::e_void_int);
    return SmartComponent::RegisterSignalImpl(name);
}

void ModulationDragDestComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    // Runs last because the editor and the displays are looked up among components that must exist
    // by now.
    InitSourceEditorRef();
}

void ModulationDragDestComponent::MouseEnteredGroup(const juce::MouseEvent& e)
{
    ModulationDragDest::MouseEnteredGroup(e);
    DeclarativeUI::EmitOwnedSignal(mMouseIsOverGroup, 1);
}

void ModulationDragDestComponent::MouseExitedGroup(const juce::MouseEvent& e)
{
    ModulationDragDest::MouseExitedGroup(e);
    DeclarativeUI::EmitOwnedSignal(mMouseIsOverGroup, 0);
}

} // namespace Ondrel::JuceOndrelLib
