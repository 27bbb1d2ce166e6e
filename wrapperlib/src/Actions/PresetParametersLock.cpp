#include "Actions/PresetParametersLock.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib {
namespace {

// Copies as many bytes as both hold: a shorter value leaves the rest of the stored bytes as they were.
void CopyInto(std::vector<uint8_t>& stored, const void* data, size_t size)
{
    if (data != nullptr)
        std::memcpy(stored.data(), data, std::min(size, stored.size()));
}

} // namespace

PresetParametersLock::PresetParametersLock(uint32_t lockParamId, std::unordered_map<uint32_t, float> floatValues,
                                           std::unordered_map<uint32_t, std::vector<uint8_t>> dataValues,
                                           BaseController* controller)
    : mLockParamId(lockParamId), mFloatValues(std::move(floatValues)), mDataValues(std::move(dataValues)),
      mController(controller)
{
    for (const auto& entry : mFloatValues)
        mController->GetParamInterface(entry.first, this);
    for (const auto& entry : mDataValues)
        mController->GetParamInterface(entry.first, this);
    mController->GetParamInterface(mLockParamId, this);
}

std::unique_ptr<PresetParametersLock> PresetParametersLock::Create(const rapidxml::xml_node<char>& node,
                                                                   const std::string& /*tag*/,
                                                                   const ParamNameToId& nameToId,
                                                                   BaseController* controller,
                                                                   JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    const uint32_t lock = nameToId(XMLUtils::GetRequiredAttributeString(shared, "lock", &node));
    if (lock == ParamIds::kInvalid)
        throw CException("[PresetParametersLock] Lock parameter not found", __FILE__, __LINE__);
    std::unordered_map<uint32_t, float> floats;
    std::unordered_map<uint32_t, std::vector<uint8_t>> data;
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(&node), shared, "param",
        [&](rapidxml::xml_node<char>* child) {
            const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", child);
            const uint32_t id = nameToId(name);
            if (id == ParamIds::kInvalid)
                throw CException("[PresetParametersLock] Lockable parameter not found: " + name, __FILE__, __LINE__);
            const ParamValue& defaultValue = controller->GetParamDescriptor(id).mDefaultValue;
            // A parameter named twice keeps its first entry.
            if (defaultValue.IsFloat())
                floats.emplace(id, controller->GetParamNormalizedValue(id));
            else
                data.emplace(id, std::vector<uint8_t>(defaultValue.GetSize(), 0));
        },
        0);
    return std::make_unique<PresetParametersLock>(lock, std::move(floats), std::move(data), controller);
}

void PresetParametersLock::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source)
{
    // A load, a state or a GUI build writes values that are not the user's.
    if (mController->IsPresetLoadingFlag() || mController->IsBusy() ||
        source == static_cast<uint32_t>(BaseController::kSourceStoreOnly) ||
        source == static_cast<uint32_t>(BaseController::kSourceLockedRestore))
        return;
    if (id == mLockParamId) {
        CaptureCurrentValues();
        return;
    }
    if (auto found = mFloatValues.find(id); found != mFloatValues.end())
        found->second = value.GetFloat();
    else if (auto data = mDataValues.find(id); data != mDataValues.end())
        CopyInto(data->second, value.GetData(), value.IsFloat() ? 0 : value.GetSize());
}

void PresetParametersLock::CaptureCurrentValues()
{
    for (auto& [id, value] : mFloatValues)
        value = mController->GetParamNormalizedValue(id);
    for (auto& [id, bytes] : mDataValues)
        if (const auto record = mController->GetParamValueRecord(id))
            CopyInto(bytes, record->mData, record->mSize);
}

bool PresetParametersLock::ReapplyLockedValues()
{
    if (!(mController->GetParamNormalizedValue(mLockParamId) > 0.5f))
        return false;
    bool wrote = false;
    for (const auto& [id, stored] : mFloatValues) {
        if (mController->GetParamNormalizedValue(id) == stored)
            continue;
        ParamValue value = ParamValue::FromFloat(stored);
        Restore(id, value);
        wrote = true;
    }
    for (const auto& [id, stored] : mDataValues) {
        const auto current = mController->GetParamValueRecord(id);
        if (current && current->mSize >= stored.size() &&
            std::memcmp(current->mData, stored.data(), stored.size()) == 0)
            continue;
        ParamValue value = ParamValue::FromData(stored.data(), stored.size());
        Restore(id, value);
        wrote = true;
    }
    return wrote;
}

void PresetParametersLock::Restore(uint32_t id, ParamValue& value)
{
    mController->SetParamValue(BaseController::kSourceLockedRestore, id, value);
    PresetManager* presetManager = mController->GetPresetManager();
    if (presetManager == nullptr)
        return;
    uint32_t part = 0;
    if (!mController->CheckSlotOfParamId(id, part))
        part = 0;
    // Tag 4 does not tell the preset manager itself: it hears of the change as of an edit.
    presetManager->MarkParameterModified(id, static_cast<int>(part), -1);
}

} // namespace Ondrel::WrapperLib
