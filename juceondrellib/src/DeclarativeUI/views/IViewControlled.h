#pragma once

#include "DeclarativeUI/signals/IRegisterSignalSlotListener.h"
#include "DeclarativeUI/attributes/ParamId.h"
#include "MidiLearn/MidiAssignable.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class IMidiAssignmentManager;
class IUndoSystem;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class IParameterController;
class IParameterControllerGenerator;
class SShared;
class SmartComponent;
template <typename Sig>
class NamedSignal;

namespace ParametersAttributes {
struct SParameterAttribute;
}

// One line of a parameter tooltip.
struct ParamDisplayInfo {
    ParamId paramId = kNoParamId;
    std::string name;
    std::string text;
    uint32_t colour = 0x00FFFFFF;
    int flag = 0;
    std::string valueString{};
    std::string paramName{};
};

// Binds a widget or an action to plug-in parameters: an ordered list of
// entries (parameter id, its controller, its MIDI-learn object, a selection
// flag). It reads and writes values, data, texts and discrete indexes, by id
// or through the current entry, switches between parameters, and offers its
// named signals and slots to the GUI XML through its owner component.
// Widgets derive from SmartComponent first, then from this class.
// Message thread only.
class IViewControlled : public IRegisterSignalSlotListener {
public:
    struct Entry {
        Entry();
        ~Entry();
        Entry(Entry&&) noexcept;
        Entry& operator=(Entry&&) noexcept;
        // Points the controller back at this entry's MIDI-learn object.
        void RepointController();

        bool selected = false;
        std::unique_ptr<IParameterController> controller;
        MidiAssignable midiAssignable;
        ParamId paramId = kNoParamId;
    };

    // With ids, Init(ids) runs; the owner (may be null) sends its unknown
    // signal and slot names here until this binding goes.
    IViewControlled(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids, SmartComponent* owner);
    ~IViewControlled() override;
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    // The three value signals and the nine slots, created when asked by name.
    bool onSmartComponentSignalRegistered(SmartComponent* component, const std::string& name) override;
    bool onSmartComponentSlotRegistered(SmartComponent* component, const std::string& name) override;

    // The widget refreshes itself from the parameter (kNoParamId: the current or first).
    virtual void UpdateViewFromModel(ParamId id) = 0;
    // A value to show without a parameter change.
    virtual void SetExternalValue(ParamId /*id*/, float /*value*/) {}
    // The widget's own text of the parameter's value (its controller adds the unit).
    virtual std::string GetValueText(ParamId /*id*/) { return {}; }

    // Reads through the controller of GetParameterController(id).
    virtual uint32_t GetParamDescriptionNumber(ParamId id);
    virtual std::string GetParamName(ParamId id);
    virtual std::string GetParamDisplayName(ParamId id);
    virtual std::string GetParamValueText(ParamId id);
    virtual const std::string& GetParamDescription(ParamId id);
    virtual std::vector<std::string> GetParamItemList(ParamId id);
    virtual std::string GetParamValueString(ParamId id);
    virtual float GetParamDefaultValue(ParamId id);
    virtual bool GetParamDescriptionFlag(ParamId id);
    virtual int GetParamItemCount(ParamId id);
    // Of the selected entries that have a controller, in list order.
    virtual std::vector<std::string> GetSelectedParamNames();
    virtual std::vector<std::string> GetSelectedParamValueTexts();
    virtual std::vector<float> GetSelectedParamValues();
    // The "param-tooltip-name" when given, else the display name.
    virtual std::string GetTooltipParamName(ParamId id);
    virtual ParamId GetTooltipParamId() { return kNoParamId; }
    virtual void GetParamDisplayInfos(std::vector<ParamDisplayInfo>& infos);
    virtual void GetParamDescriptionInfos(std::vector<ParamDisplayInfo>& infos);
    // The entry at index now holds id.
    virtual void OnParamIdChanged(int /*index*/, ParamId /*id*/) {}
    // Writes to the selected entries that have a controller.
    virtual void SetSelectedValue(bool notify, float value);
    virtual void SetSelectedData(const void* data, int32_t size, bool notify);
    // Writes through the controller of GetParameterController(id).
    virtual void SetParamIdValue(ParamId id, bool notify, float value);
    virtual void SetParamIdData(ParamId id, const void* data, int32_t size, bool notify);
    // The text as exactly the parameter's data size: cut, or padded with zero bytes.
    virtual void SetParamIdText(ParamId id, const std::string& text, bool notify);
    // index / (items - 1); 0 for a parameter of fewer than two items.
    virtual void SetParamIdDiscreteIndex(ParamId id, int index, bool notify);
    // Every entry with a controller, selected or not, gets its own default.
    virtual void ResetAllToDefault(bool notify);

    // Appends one entry per id (-1: unbound) and creates their controllers;
    // the first bound one of this call is selected.
    void Init(const std::vector<ParamId>& ids);
    // Rebinds to the attribute's parameter list (useList), keeping the
    // current parameter when the list holds it; reads the macro parameter
    // and the tooltip name and colour.
    void InitParameterControllers(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                  const SShared& shared, const ParametersAttributes::SParameterAttribute& attribute,
                                  bool useList);

    // Binds the MIDI-learn object of every entry that has a controller to the
    // owner and the assignment manager (may be null).
    void InitMidiAssignables(IMidiAssignmentManager* manager);

    // The id at index; out of range it logs and gives kNoParamId.
    ParamId GetParamIdFromIdx(int index) const;
    // The index of the first entry holding id; for an id not in the list it logs and gives -1.
    int GetParamIdxFromId(ParamId id) const;
    // The current entry's controller when there is one, else the first
    // entry's for kNoParamId or the first entry with id; throws when none.
    IParameterController& GetParameterController(ParamId id);
    IParameterController& GetParameterControllerAt(int index);
    // The controller of the first entry bound to id (whatever the current
    // entry); null when no entry has one.
    IParameterController* FindParameterController(ParamId id) const;
    // The plug-in's undo system through the generator's preset manager; null when either is missing.
    IUndoSystem* GetUndoSystem() const;
    MidiAssignable& GetMidiAssignable(ParamId id);

    void SetCurrentParamIdx(int index);
    void SetParamIdxSelected(int index, int flag);
    bool SetParamIdForIndex(int index, ParamId id, bool notify);
    void OffsetParamIds(ParamId delta);
    void OffsetParamIdsBy(const std::function<ParamId(int)>& deltaOfIndex);
    void RefreshAllParams();

    void CheckParameterIsDiscrete(ParamId id);
    void CheckParameterStepCount(ParamId id, int expectedCount);

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    bool HasController() const { return mHasController; }
    IParameterController* GetMacroController() const { return mMacroController.get(); }
    const std::string& GetTooltipName() const { return mTooltipName; }
    uint32_t GetTooltipColour() const { return mTooltipColour; }
    SmartComponent* GetOwner() const { return mOwner; }
    IParameterControllerGenerator* GetGenerator() const { return mGenerator; }

    bool mTooltipEnabled = true;
    bool mTooltipPopup = false;
    bool mTooltipDescription = true;

protected:
    // Send the value signals when a connection asked for them.
    void EmitParameterValueChanged(double value);
    void EmitParameterValueChangedWithParamId(int id, float value);
    void EmitDiscreteParameterValueChanged(int index);

private:
    std::string OwnerName(const char* none) const;
    void SelectAll(bool selected);
    void Rebind(Entry& entry, ParamId id);
    void UpdateHasController();
    // Makes index current after a rebinding (0 when the list lacks previousId).
    void MakeCurrentAfterRebind(bool hadEntries, ParamId previousId);
    void RegisterSlots(SmartComponent& owner, const std::string& name);

    std::unique_ptr<NamedSignal<void(double)>> mValueChanged;
    std::unique_ptr<NamedSignal<void(int, float)>> mValueChangedWithId;
    std::unique_ptr<NamedSignal<void(int)>> mDiscreteValueChanged;
    int mCurrentIndex = -1;
    std::vector<Entry> mEntries;
    std::unique_ptr<IParameterController> mMacroController;
    std::string mTooltipName;
    bool mHasController = false;
    uint32_t mTooltipColour = 0x00FFFFFF;
    IParameterControllerGenerator* mGenerator;
    SmartComponent* mOwner;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
