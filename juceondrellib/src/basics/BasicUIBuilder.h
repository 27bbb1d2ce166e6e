#pragma once

#include "DeclarativeUI/builder/UIBuilder.h"
#include "Midi/BasicMidiAssignmentManager.h"
#include "basics/BasicPresetManager.h"

namespace Ondrel::JuceOndrelLib {

namespace BasicUIBuilderDetail {
// One reference on each shared substitute manager, taken before the builder
// part is made (it is given the managers) and dropped after it is gone.
struct ManagerReferences {
    BasicPresetManager::Ref mPresetManager;
    BasicMidiAssignmentManager::Ref mMidiManager;
};
} // namespace BasicUIBuilderDetail

// The UI builder of the developer tools' own GUIs: every parameter-bound
// widget gets a BasicParameterController, so nothing binds to the plug-in.
// The shared substitute managers stay alive until the last such builder of
// the process is destroyed.
class BasicUIBuilder : private BasicUIBuilderDetail::ManagerReferences, public DeclarativeUI::UIBuilder {
public:
    BasicUIBuilder(DeclarativeUI::SmartComponent* rootComponent, int slotIndex);
    ~BasicUIBuilder() override;

    DeclarativeUI::IParameterController* CreateParameterController(int parameterId, DeclarativeUI::SmartComponent* owner,
                                                                   DeclarativeUI::IViewControlled* binding) override;
    void RebindParameterController(DeclarativeUI::IParameterController* controller, int parameterId) override;
    void DumpParameters() override { ListParameters(); }
    // One notice line in "gui" per id from 0 to the table's size - 1.
    void ListParameters() const;
    // The id of the first description of that name; "" gives the default's.
    // Any other name logs "Param not found: <name>" and throws it.
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;
};

} // namespace Ondrel::JuceOndrelLib
