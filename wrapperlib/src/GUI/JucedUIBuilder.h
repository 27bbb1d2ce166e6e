#pragma once

#include "DeclarativeUI/builder/UIBuilder.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class BaseController;
class PresetManager;

// The plug-in's GUI builder for one part: binds widgets to the part's
// parameters, resolves the parameter names of the GUI XML and writes the
// developer's parameter dump. Message thread only.
class JucedUIBuilder : public JuceOndrelLib::DeclarativeUI::UIBuilder {
public:
    // The preset manager is the plug-in's own (null: none, as in the builder's own tests).
    JucedUIBuilder(BaseController* controller, int32_t slot,
                   JuceOndrelLib::DeclarativeUI::SmartComponent* root = nullptr,
                   PresetManager* presetManager = nullptr);

    JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int parameterId, JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                              JuceOndrelLib::DeclarativeUI::IViewControlled* binding) override;
    void RebindParameterController(JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                   int parameterId) override;
    // A name found in the part's instrument: its index plus the part offset;
    // 0 when not found, unless the builder is strict (then it throws).
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;
    // The plug-in's own tags ("param-selector", "macro-content-panel"); null for any other.
    JuceOndrelLib::DeclarativeUI::SmartComponent* CreateCustomComponent(rapidxml::xml_node<char>* node,
                                                                      const std::string& name) override;
    // Writes "param.txt" on the desktop; without all the MIDI CC helpers are left out.
    void WriteParamInfos(bool all);

    int32_t GetSlot() const { return mSlot; }

private:
    BaseController* mController;
    int32_t mSlot;
};

} // namespace Ondrel::WrapperLib
