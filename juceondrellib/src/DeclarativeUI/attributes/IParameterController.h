#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class MidiAssignable;
}
namespace Ondrel::MappingTools {
class PotardMappingVariant;
}

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IViewControlled;
class SmartComponent;

// One parameter as the GUI sees it; the plug-in's controller implements it.
// It calls its binding back: UpdateViewFromModel when the parameter changes
// from elsewhere, SetExternalValue for values only to display.
class IParameterController {
public:
    virtual ~IParameterController() = default;

    // The normalised value (0..1); 0 for a data parameter.
    virtual float GetValue() const = 0;
    virtual float GetDefaultValue() const = 0;
    // The item names of a discrete parameter, in item order; empty for a continuous one.
    virtual std::vector<std::string> GetItemList() const = 0;
    virtual int GetItemCount() const = 0;
    // The index of the current item.
    virtual int GetItemIndex() const = 0;
    // The name the parameter was described with.
    virtual const std::string& GetDescriptorName() const = 0;
    // The parameter's current name (it may have been renamed).
    virtual std::string GetName() const = 0;
    // The name a user reads for the parameter on the panel and in lists; its name when it has no other.
    virtual std::string GetDisplayName() const { return GetName(); }
    // The value as text with its unit.
    virtual std::string GetValueText() const = 0;
    virtual const std::string& GetDescription() const = 0;
    // The size in bytes of a data parameter's value.
    virtual std::size_t GetDataSize() const = 0;
    // The stored bytes of the value and their count (null when there are none). Read only:
    // a change goes through SetData, so the plug-in always knows the value.
    virtual std::pair<const void*, int32_t> GetData() const { return {nullptr, 0}; }
    // Whether the parameter holds a data block rather than a float.
    virtual bool IsDataParam() const { return false; }
    // A data parameter's bytes as text, up to the first zero byte.
    virtual std::string GetValueAsString() const { return {}; }
    // Whether the value belongs to presets and saved states: false only for a
    // parameter that marks nothing modified and is saved in neither.
    virtual bool IsPresetRelevant() const { return true; }
    // Whether the parameter is the instrument's bypass switch.
    virtual bool IsBypass() const { return false; }
    // Whether a data parameter holds the path of an audio sample file.
    virtual bool IsSamplePath() const { return false; }
    // A number and a flag of the parameter's description, for the widgets
    // that show them; none (all bits set) and false by default.
    virtual uint32_t GetDescriptionNumber() const { return UINT32_MAX; }
    virtual bool GetDescriptionFlag() const { return false; }

    // Makes the parameter the one selected for MIDI assignment (unselect: clears it).
    virtual bool SelectForMidiLearn(bool unselect, bool second) = 0;
    // Stores a data block (a copy); with notify the bound view is told.
    virtual void SetData(const void* data, int32_t size, bool notify) = 0;
    // Stores a normalised value; with notify the bound view is told.
    virtual void SetValue(bool notify, float value) = 0;

    // An edit gesture towards the host: open at a press, close at a release.
    virtual bool BeginEdit() { return false; }
    virtual bool EndEdit() { return false; }
    // Whether a double click may reset the parameter.
    virtual bool IsResetable() const { return false; }
    virtual std::string GetUnit() const { return {}; }
    // The text shown before the name in parameter menus (the MIDI prefix of its description).
    virtual std::string GetLabel() const { return {}; }
    // Whether the parameter has items (a discrete parameter).
    virtual bool IsDiscrete() const { return GetItemCount() > 0; }
    // The parameter's knob mapping; the linear 0..1 curve by default.
    virtual const MappingTools::PotardMappingVariant& GetMapping() const;
    // The widget's MIDI-learn overlay attaches itself (null: detaches).
    virtual void AttachMidiAssignable(MidiAssignable* /*assignable*/) {}
    // True while parameters are applied in bulk (a preset or a state being loaded).
    virtual bool IsControllerBusy() const { return false; }
    // The id of the bound parameter; none (all bits set) by default.
    virtual uint32_t GetBoundParamId() const { return UINT32_MAX; }
    // What the MIDI-learn overlay may show for the parameter: MIDI learn, the
    // parameter-mapping mode as a mappable parameter (A) or as a mapping
    // source or target (B), and the second mapping mode.
    virtual bool IsMidiAssignable() const { return false; }
    virtual bool IsMappingCapableA() const { return false; }
    virtual bool IsMappingCapableB() const { return false; }
    virtual bool IsSecondMappingCapable() const { return false; }
};

// Makes and re-points the controllers of the widgets' parameters.
class IParameterControllerGenerator {
public:
    virtual ~IParameterControllerGenerator() = default;
    // The controller of a parameter id for a widget (owner and binding may be
    // null), owned by the caller; null when the id names no parameter.
    virtual IParameterController* CreateParameterController(int parameterId, SmartComponent* owner,
                                                            IViewControlled* binding) = 0;
    // Points an existing controller (null: nothing) at another parameter id (-1 included).
    virtual void RebindParameterController(IParameterController* controller, int parameterId) = 0;
    // The instrument's preset manager (its undo system among others); null when there is none.
    virtual Ondrel::IPresetManager* GetPresetManager() const { return nullptr; }
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
