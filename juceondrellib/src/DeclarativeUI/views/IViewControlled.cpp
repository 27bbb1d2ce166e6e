#include "IViewControlled.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

IViewControlled::Entry::Entry() = default;
IViewControlled::Entry::~Entry() = default;

// The controller points back at the entry's MIDI-learn object, which moves
// with the entry: point it at the new place.
IViewControlled::Entry::Entry(Entry&& other) noexcept
    : selected(other.selected), controller(std::move(other.controller)),
      midiAssignable(std::move(other.midiAssignable)), paramId(other.paramId)
{
    RepointController();
}

IViewControlled::Entry& IViewControlled::Entry::operator=(Entry&& other) noexcept
{
    selected = other.selected;
    controller = std::move(other.controller);
    midiAssignable = std::move(other.midiAssignable);
    paramId = other.paramId;
    RepointController();
    return *this;
}

void IViewControlled::Entry::RepointController()
{
    if (controller != nullptr && midiAssignable.GetParamController() == controller.get())
        controller->AttachMidiAssignable(&midiAssignable);
}

IViewControlled::IViewControlled(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                 SmartComponent* owner)
    : mGenerator(generator), mOwner(owner)
{
    if (!ids.empty())
        Init(ids);
    if (mOwner != nullptr)
        mOwner->SetSignalSlotListener(this);
}

IViewControlled::~IViewControlled()
{
    if (mOwner != nullptr)
        mOwner->SetSignalSlotListener(nullptr);
}

std::string IViewControlled::OwnerName(const char* none) const
{
    return mOwner != nullptr ? mOwner->getName().toStdString() : std::string(none);
}

void IViewControlled::InitMidiAssignables(IMidiAssignmentManager* manager)
{
    for (Entry& entry : mEntries)
        if (entry.controller)
            entry.midiAssignable.Init(manager, mOwner, entry.controller.get());
}

void IViewControlled::Init(const std::vector<ParamId>& ids)
{
    if (mGenerator == nullptr)
        throw Ondrel::CException("Init failed, ParameterController Generator is null for component " + OwnerName(""),
                                 __FILE__, __LINE__);
    if (ids.empty())
        throw Ondrel::CException("Init failed, no param id defined for component" + OwnerName(""), __FILE__,
                                 __LINE__);
    mEntries.reserve(mEntries.size() + ids.size());
    bool firstBound = true;
    for (const ParamId id : ids) {
        Entry& entry = mEntries.emplace_back();
        if (id == kNoParamId)
            continue;
        entry.paramId = id;
        entry.controller.reset(mGenerator->CreateParameterController(static_cast<int>(id), mOwner, this));
        entry.selected = firstBound;
        firstBound = false;
    }
    UpdateHasController();
}

void IViewControlled::UpdateHasController()
{
    mHasController = std::any_of(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.controller != nullptr; });
}

void IViewControlled::SelectAll(bool selected)
{
    for (Entry& entry : mEntries)
        entry.selected = selected;
}

ParamId IViewControlled::GetParamIdFromIdx(int index) const
{
    if (index < 0 || index >= static_cast<int>(mEntries.size())) {
        OLOG("gui", CLog::kError, "Cannot find index ", index, " on the parameter controller list (size:",
             mEntries.size(), ")");
        return kNoParamId;
    }
    return mEntries[static_cast<std::size_t>(index)].paramId;
}

int IViewControlled::GetParamIdxFromId(ParamId id) const
{
    const auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.paramId == id; });
    if (it == mEntries.end()) {
        OLOG("gui", CLog::kError, "Cannot find param id ", id, " on the parameter controller list (size:",
             mEntries.size(), ")");
        return -1;
    }
    return static_cast<int>(it - mEntries.begin());
}

IParameterController& IViewControlled::GetParameterController(ParamId id)
{
    if (mCurrentIndex != -1)
        id = GetParamIdFromIdx(mCurrentIndex);
    const Entry* found = nullptr;
    if (id == kNoParamId) {
        if (!mEntries.empty())
            found = &mEntries.front();
    } else {
        const auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.paramId == id; });
        if (it != mEntries.end())
            found = &*it;
    }
    if (found == nullptr || !found->controller)
        throw Ondrel::CException("An IViewControlled does not have its IParameterController param_id " +
                                     std::to_string(id),
                                 __FILE__, __LINE__);
    return *found->controller;
}

IParameterController* IViewControlled::FindParameterController(ParamId id) const
{
    for (const Entry& entry : mEntries)
        if (entry.paramId == id && entry.controller)
            return entry.controller.get();
    return nullptr;
}

IUndoSystem* IViewControlled::GetUndoSystem() const
{
    if (mGenerator != nullptr)
        if (Ondrel::IPresetManager* presets = mGenerator->GetPresetManager())
            return presets->GetUndoSystem();
    return nullptr;
}

IParameterController& IViewControlled::GetParameterControllerAt(int index)
{
    if (index < 0 || index >= static_cast<int>(mEntries.size()))
        throw Ondrel::CException("IViewControlled: out of range ParameterController index " + std::to_string(index),
                                 __FILE__, __LINE__);
    Entry& entry = mEntries[static_cast<std::size_t>(index)];
    if (!entry.controller)
        throw Ondrel::CException("IViewControlled: does not have a IParameterController at index " +
                                     std::to_string(index),
                                 __FILE__, __LINE__);
    return *entry.controller;
}

MidiAssignable& IViewControlled::GetMidiAssignable(ParamId id)
{
    if (mEntries.empty())
        throw Ondrel::CException("Calling GetMidiAssignable on IViewControlled \"" + OwnerName("") +
                                     "\" with no parameters.",
                                 __FILE__, __LINE__);
    const auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.paramId == id; });
    return (it != mEntries.end() ? *it : mEntries.front()).midiAssignable;
}

// --- reading by id ---------------------------------------------------------

uint32_t IViewControlled::GetParamDescriptionNumber(ParamId id)
{
    return GetParameterController(id).GetDescriptionNumber();
}

std::string IViewControlled::GetParamName(ParamId id)
{
    return GetParameterController(id).GetDescriptorName();
}

std::string IViewControlled::GetParamDisplayName(ParamId id)
{
    return GetParameterController(id).GetName();
}

std::string IViewControlled::GetParamValueText(ParamId id)
{
    return GetParameterController(id).GetValueText();
}

const std::string& IViewControlled::GetParamDescription(ParamId id)
{
    return GetParameterController(id).GetDescription();
}

std::vector<std::string> IViewControlled::GetParamItemList(ParamId id)
{
    return GetParameterController(id).GetItemList();
}

std::string IViewControlled::GetParamValueString(ParamId id)
{
    return std::to_string(GetParameterController(id).GetValue());
}

float IViewControlled::GetParamDefaultValue(ParamId id)
{
    return GetParameterController(id).GetDefaultValue();
}

bool IViewControlled::GetParamDescriptionFlag(ParamId id)
{
    return GetParameterController(id).GetDescriptionFlag();
}

int IViewControlled::GetParamItemCount(ParamId id)
{
    return GetParameterController(id).GetItemCount();
}

namespace {

template <class Result, class Read>
std::vector<Result> ReadSelected(const std::vector<IViewControlled::Entry>& entries, Read read)
{
    std::vector<Result> results;
    for (const auto& entry : entries)
        if (entry.selected && entry.controller)
            results.push_back(read(*entry.controller));
    return results;
}

} // namespace

std::vector<std::string> IViewControlled::GetSelectedParamNames()
{
    return ReadSelected<std::string>(mEntries, [](const IParameterController& c) { return c.GetDescriptorName(); });
}

std::vector<std::string> IViewControlled::GetSelectedParamValueTexts()
{
    return ReadSelected<std::string>(mEntries, [](const IParameterController& c) { return c.GetValueText(); });
}

std::vector<float> IViewControlled::GetSelectedParamValues()
{
    return ReadSelected<float>(mEntries, [](const IParameterController& c) { return c.GetValue(); });
}

std::string IViewControlled::GetTooltipParamName(ParamId id)
{
    return mTooltipName.empty() ? GetParamDisplayName(id) : mTooltipName;
}

void IViewControlled::GetParamDisplayInfos(std::vector<ParamDisplayInfo>& infos)
{
    infos.clear();
    ParamDisplayInfo info;
    // The controller found for "no id" is the current or the first one.
    IParameterController& current = GetParameterController(kNoParamId);
    const auto it = std::find_if(mEntries.begin(), mEntries.end(),
                                 [&current](const Entry& e) { return e.controller.get() == &current; });
    info.paramId = it != mEntries.end() ? it->paramId : kNoParamId;
    info.name = GetTooltipParamName(kNoParamId);
    info.text = GetParamValueText(GetTooltipParamId());
    info.colour = mTooltipColour;
    info.valueString = std::to_string(current.GetValue());
    info.paramName = GetParamName(kNoParamId);
    infos.push_back(std::move(info));
}

void IViewControlled::GetParamDescriptionInfos(std::vector<ParamDisplayInfo>& infos)
{
    infos.clear();
    ParamDisplayInfo info;
    info.paramId = GetTooltipParamId();
    info.name = GetTooltipParamName(kNoParamId);
    info.text = GetParamDescription(GetTooltipParamId());
    infos.push_back(std::move(info));
}

// --- writing ---------------------------------------------------------------

void IViewControlled::SetSelectedValue(bool notify, float value)
{
    for (Entry& entry : mEntries)
        if (entry.selected && entry.controller)
            entry.controller->SetValue(notify, value);
}

void IViewControlled::SetSelectedData(const void* data, int32_t size, bool notify)
{
    for (Entry& entry : mEntries)
        if (entry.selected && entry.controller)
            entry.controller->SetData(data, size, notify);
}

void IViewControlled::SetParamIdValue(ParamId id, bool notify, float value)
{
    GetParameterController(id).SetValue(notify, value);
}

void IViewControlled::SetParamIdData(ParamId id, const void* data, int32_t size, bool notify)
{
    GetParameterController(id).SetData(data, size, notify);
}

void IViewControlled::SetParamIdText(ParamId id, const std::string& text, bool notify)
{
    IParameterController& controller = GetParameterController(id);
    std::vector<char> block(controller.GetDataSize(), '\0');
    std::copy_n(text.begin(), std::min(text.size(), block.size()), block.begin());
    controller.SetData(block.data(), static_cast<int32_t>(block.size()), notify);
}

void IViewControlled::SetParamIdDiscreteIndex(ParamId id, int index, bool notify)
{
    const int count = GetParameterController(id).GetItemCount();
    const float value = count < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    SetParamIdValue(id, notify, value);
}

void IViewControlled::ResetAllToDefault(bool notify)
{
    for (Entry& entry : mEntries)
        if (entry.controller)
            entry.controller->SetValue(notify, entry.controller->GetDefaultValue());
}

// --- current entry and selection -------------------------------------------

void IViewControlled::SetCurrentParamIdx(int index)
{
    SelectAll(false);
    SetParamIdxSelected(index, 1);
    mCurrentIndex = std::clamp(index, 0, static_cast<int>(mEntries.size()));
    UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
}

void IViewControlled::SetParamIdxSelected(int index, int flag)
{
    if (index >= 0 && index < static_cast<int>(mEntries.size()))
        mEntries[static_cast<std::size_t>(index)].selected = flag > 0;
    if (mCurrentIndex == -1)
        return;
    const auto selected = std::find_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.selected; });
    if (selected == mEntries.end())
        return;
    // The first entry with the selected id (an id may be bound twice).
    const ParamId id = selected->paramId;
    const auto first = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& e) { return e.paramId == id; });
    mCurrentIndex = static_cast<int>(first - mEntries.begin());
    UpdateViewFromModel(id);
}

// --- rebinding -------------------------------------------------------------

void IViewControlled::InitParameterControllers(rapidxml::xml_node<char>* element, const std::string& widgetName,
                                               const SShared& shared,
                                               const ParametersAttributes::SParameterAttribute& attribute,
                                               bool useList)
{
    if (useList && !attribute.paramIds.empty()) {
        const bool hadEntries = !mEntries.empty();
        const ParamId previous = hadEntries ? mEntries.front().paramId : kNoParamId;
        for (Entry& entry : mEntries)
            if (entry.controller)
                mGenerator->RebindParameterController(entry.controller.get(), -1);
        mEntries.clear();
        mCurrentIndex = -1;
        Init(attribute.paramIds);
        MakeCurrentAfterRebind(hadEntries, previous);
    }

    const rapidxml::xml_node<char>* style =
        element != nullptr ? UIBuilderUtils::GetStyle(shared, element->first_attribute("predefined-style")) : nullptr;
    if (element != nullptr) {
        if (const auto* macro = element->first_attribute("macro-param-id")) {
            bool internal = false;
            const int id = shared.mParamIdResolver(widgetName, std::string(macro->value(), macro->value_size()), internal);
            mMacroController.reset(mGenerator->CreateParameterController(id, mOwner, this));
        }
        if (const auto* name = XMLUtils::GetAttribute("param-tooltip-name", element, style))
            mTooltipName = shared.ReplaceConstants({name->value(), name->value_size()});
    }
    const auto* colour = element != nullptr ? XMLUtils::GetAttribute("param-tooltip-color", element, style) : nullptr;
    mTooltipColour = colour != nullptr ? AColour::ColourFromString(shared, colour->value()).getARGB() : 0x00FFFFFFu;
}

void IViewControlled::MakeCurrentAfterRebind(bool hadEntries, ParamId previousId)
{
    int current = 0;
    if (hadEntries) {
        const auto it = std::find_if(mEntries.begin(), mEntries.end(),
                                     [previousId](const Entry& e) { return e.paramId == previousId; });
        if (it != mEntries.end()) {
            current = static_cast<int>(it - mEntries.begin());
        } else {
            OLOG("gui", CLog::kError, "Cannot find param id ", previousId, " on the parameter controller list (size:",
                 mEntries.size(), ")");
        }
    }
    SelectAll(false);
    SetParamIdxSelected(current, 1);
    mCurrentIndex = std::min(current, static_cast<int>(mEntries.size()));
    UpdateViewFromModel(GetParamIdFromIdx(mCurrentIndex));
    if (mCurrentIndex == -1)
        throw Ondrel::CException("Default Parameter (" + GetParamName(previousId) + ") not found ", __FILE__,
                                 __LINE__);
}

void IViewControlled::Rebind(Entry& entry, ParamId id)
{
    entry.paramId = id;
    if (id == kNoParamId) {
        // An unbound entry has nothing to learn: its overlay forgets the controller first.
        entry.midiAssignable.AttachParamController(nullptr);
        entry.controller.reset();
        return;
    }
    if (entry.controller)
        mGenerator->RebindParameterController(entry.controller.get(), static_cast<int>(id));
    else
        entry.controller.reset(mGenerator->CreateParameterController(static_cast<int>(id), mOwner, this));
    entry.midiAssignable.AttachParamController(entry.controller.get());
}

bool IViewControlled::SetParamIdForIndex(int index, ParamId id, bool notify)
{
    if (index >= 0 && index < static_cast<int>(mEntries.size()))
        Rebind(mEntries[static_cast<std::size_t>(index)], id);
    UpdateHasController();
    if (!notify)
        return mHasController;
    OnParamIdChanged(index, id);
    UpdateViewFromModel(id);
    return mHasController;
}

void IViewControlled::OffsetParamIds(ParamId delta)
{
    OffsetParamIdsBy([delta](int) { return delta; });
}

void IViewControlled::OffsetParamIdsBy(const std::function<ParamId(int)>& deltaOfIndex)
{
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        Entry& entry = mEntries[i];
        if (entry.paramId != kNoParamId)
            Rebind(entry, entry.paramId + deltaOfIndex(static_cast<int>(i)));
    }
    UpdateHasController();
    RefreshAllParams();
}

void IViewControlled::RefreshAllParams()
{
    std::vector<ParamId> ids;
    ids.reserve(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        ids.push_back(mEntries[i].paramId);
        if (mEntries[i].paramId != kNoParamId)
            OnParamIdChanged(static_cast<int>(i), mEntries[i].paramId);
    }
    std::sort(ids.begin(), ids.end());
    for (const ParamId id : ids)
        if (id != kNoParamId)
            UpdateViewFromModel(id);
}

// --- discrete checks -------------------------------------------------------

void IViewControlled::CheckParameterIsDiscrete(ParamId id)
{
    IParameterController& controller = GetParameterController(id);
    if (controller.GetItemCount() == 0)
        throw Ondrel::CException("IViewControlled - The parameter " + controller.GetDescriptorName() +
                                     "(attached to " + OwnerName("None") +
                                     ") should be discrete but isn't, maybe you forgot to assign an item list for "
                                     "this parameter.",
                                 __FILE__, __LINE__);
}

void IViewControlled::CheckParameterStepCount(ParamId id, int expectedCount)
{
    CheckParameterIsDiscrete(id);
    IParameterController& controller = GetParameterController(id);
    if (controller.GetItemCount() != expectedCount)
        throw Ondrel::CException("IViewControlled - The parameter " + controller.GetDescriptorName() +
                                     "(attached to " + OwnerName("None") + ") have " +
                                     std::to_string(controller.GetItemCount()) +
                                     " discrete values but this not match to the component nb values (" +
                                     std::to_string(expectedCount) + ")",
                                 __FILE__, __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
