/*
 * Links one discrete preset parameter to a group of other parameters. Create reads the XML into a
 * Description, the constructor registers as a listener on the parameters, and from then on the
 * work happens in ParamChangedNotification. Selecting an item writes its row of values to the
 * group; a user change of a group member selects the last item, which uses the recall values
 * instead of a row. The lock flag stops the writes to the group, and mApplying keeps them from
 * being taken for user changes.
 */
#include "Actions/CustomablePresetParam.h"

#include "Actions/SelectedItemIndex.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "text/StringUtils.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "VST3/controller/BaseController.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Ondrel::WrapperLib {
namespace {

using Node = rapidxml::xml_node<char>;
using JuceOndrelLib::DeclarativeUI::SShared;

[[noreturn]] void Fail(const std::string& message)
{
    throw CException("[CustomablePresetParam] " + message, __FILE__, __LINE__);
}

void ForEach(const Node& node, SShared& shared, const char* tag, const std::function<void(Node&)>& consumer)
{
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<Node*>(&node), shared, tag, [&](Node* child) { consumer(*child); }, 0);
}

// The "name" of a node as an id of the part; a name of no parameter is refused.
uint32_t RequiredId(const Node& node, const ParamNameToId& nameToId, SShared& shared)
{
    const std::string name = XMLUtils::GetRequiredAttributeString(shared, "name", &node);
    const uint32_t id = nameToId(name);
    if (id == ParamIds::kInvalid)
        Fail("param not found: " + name);
    return id;
}

// A "values" attribute such as "0,0.5,1" wins over "value" children, which are then not read. Both
// forms may use numeric constants.
std::vector<float> ReadRow(Node& preset, SShared& shared)
{
    std::vector<float> row;
    if (const rapidxml::xml_attribute<char>* values = preset.first_attribute("values")) {
        std::vector<std::string> pieces;
        StringUtils::Split(shared.ReplaceConstants(values->value()), pieces, ",", false);
        for (const std::string& piece : pieces)
            row.push_back(static_cast<float>(ArithmeticExpression(piece).Evaluate(shared.mNumericConstants)));
        return row;
    }
    ForEach(preset, shared, "value", [&](Node& value) {
        row.push_back(XMLUtils::GetRequiredAttribute<float>("value", &value, nullptr, shared.mNumericConstants,
                                                            std::numeric_limits<float>::max(), ""));
    });
    return row;
}

} // namespace

// mRecallValues takes its size from the member mDescription, as the parameter has been moved from,
// so mDescription must be declared first in the class.
CustomablePresetParam::CustomablePresetParam(Description description, BaseController* controller)
    : mDescription(std::move(description)), mController(controller),
      mRecallValues(mDescription.mParamIds.size(), 0.0f)
{
    for (const uint32_t id : mDescription.mParamIds)
        mController->GetParamInterface(id, this);
    mController->GetParamInterface(mDescription.mPresetParamId, this);
    if (mDescription.mLockParamId != ParamIds::kInvalid)
        mController->GetParamInterface(mDescription.mLockParamId, this);
    const ItemList* items = mController->GetParamDescriptor(mDescription.mPresetParamId).mItemList;
    if (items == nullptr)
        Fail("preset param must be discrete");
    mItemCount = items->mItemNames.size();
    // The last item needs no row, so 4 items need at least 3. The test for zero keeps the unsigned
    // mItemCount - 1 from wrapping.
    if (mItemCount > 0 && mDescription.mPresets.size() < mItemCount - 1)
        Fail("not enough preset nodes were given");
}

std::unique_ptr<CustomablePresetParam> CustomablePresetParam::Create(const rapidxml::xml_node<char>& node,
                                                                     const std::string& /*tag*/,
                                                                     const ParamNameToId& nameToId,
                                                                     BaseController* controller,
                                                                     JuceOndrelLib::DeclarativeUI::SShared& shared)
{
    Description description{};
    const auto flag = [&](const char* name) {
        return XMLUtils::GetOptionalBoolAttribute(name, &node, nullptr, shared.mNumericConstants).value_or(false);
    };
    description.mNoRecall = flag("no-recall");
    description.mPresetParamId = ParamIds::kInvalid;
    // With several such nodes the last one counts, and a name of no parameter ends in the same
    // error as no node.
    ForEach(node, shared, "preset_param", [&](Node& child) {
        description.mPresetParamId = nameToId(XMLUtils::GetRequiredAttributeString(shared, "name", &child));
    });
    if (description.mPresetParamId == ParamIds::kInvalid)
        Fail("should declare one preset_param node");
    ForEach(node, shared, "param",
            [&](Node& child) { description.mParamIds.push_back(RequiredId(child, nameToId, shared)); });
    description.mLockParamId = ParamIds::kInvalid;
    // The lock is optional: kInvalid here means none, and the constructor then registers no
    // listener for it.
    ForEach(node, shared, "lock_param", [&](Node& child) {
        description.mLockParamId = nameToId(XMLUtils::GetRequiredAttributeString(shared, "name", &child));
    });
    ForEach(node, shared, "preset", [&](Node& child) {
        description.mPresets.push_back(ReadRow(child, shared));
        // Needs the param nodes read first. Equal sizes let WriteValues pair values[i] with
        // mParamIds[i] by index.
        if (description.mPresets.back().size() != description.mParamIds.size())
            Fail("not enough or too many values given in preset node according to the number of affected "
                 "parameter given");
    });
    description.mClearRecallValues = flag("clear-recall-values-on-preset-loading");
    return std::make_unique<CustomablePresetParam>(std::move(description), controller);
}

size_t CustomablePresetParam::ItemIndex()
{
    return SelectedItemIndex(mController->GetParamInterface(mDescription.mPresetParamId)->GetValue().GetFloat(),
                             mItemCount);
}

void CustomablePresetParam::RecordValues()
{
    for (size_t i = 0; i < mRecallValues.size(); ++i)
        mRecallValues[i] = mController->GetParamNormalizedValue(mDescription.mParamIds[i]);
}

void CustomablePresetParam::WriteValues(const std::vector<float>& values, uint32_t source)
{
    for (size_t i = 0; i < values.size(); ++i) {
        ParamValue value = ParamValue::FromFloat(values[i]);
        mController->SetParamValue(static_cast<int32_t>(source), mDescription.mParamIds[i], value);
    }
}

void CustomablePresetParam::ParamChangedNotification(uint32_t id, const ParamValue& /*value*/, uint32_t source)
{
    // Truncation puts the border at 0.5: 0.4 gives 0 and unlocks, 0.5 gives 1 and locks. It stands
    // before the returns below so that loads update the lock too.
    if (id == mDescription.mLockParamId)
        mLocked = static_cast<int>(2.0f * mController->GetParamNormalizedValue(id)) > 0;
    // Loads, states and restored values are not the user's: the recall values follow them.
    if (mController->IsPresetLoadingFlag() || mController->IsBusy() ||
        source == static_cast<uint32_t>(BaseController::kSourceStoreOnly) ||
        source == static_cast<uint32_t>(BaseController::kSourceLockedRestore)) {
        if (mDescription.mClearRecallValues)
            std::fill(mRecallValues.begin(), mRecallValues.end(), 0.0f);
        else
            RecordValues();
        return;
    }
    // While the undo system applies its values, nothing is written or recorded here, so they stay
    // as restored.
    if (mController->GetUndoSystem().IsApplying())
        return;
    // With 4 items, index 3 is the last. Adding 1 on the left avoids wrapping when mItemCount is
    // 0.
    const bool last = ItemIndex() + 1 >= mItemCount;
    if (id == mDescription.mPresetParamId) {
        // The writes come back as notifications of group members. Without the flag the first one
        // of a row would select the last item, and recording would change mRecallValues while it
        // is being written out.
        mApplying = true;
        // On the last item with no-recall set, the group keeps its present values.
        if (!mLocked && last && !mDescription.mNoRecall)
            WriteValues(mRecallValues, source);
        else if (!mLocked && !last)
            WriteValues(mDescription.mPresets[ItemIndex()], source);
        mApplying = false;
        return;
    }
    if (mApplying ||
        std::find(mDescription.mParamIds.begin(), mDescription.mParamIds.end(), id) == mDescription.mParamIds.end())
        return;
    // Recorded before the switch below, since selecting the last item writes the recall values
    // back: older ones would undo the change just made.
    if (!mDescription.mNoRecall)
        RecordValues();
    if (!last) {
        // 1.0, the top of the normalized range, stands for the last item.
        ParamValue custom = ParamValue::FromFloat(1.0f);
        mController->SetParamValue(static_cast<int32_t>(source), mDescription.mPresetParamId, custom);
    }
}

} // namespace Ondrel::WrapperLib
