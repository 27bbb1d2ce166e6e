/*
 * Answers a widget's questions about one parameter from the shared description table and writes
 * changes back into it. The getters look the description up by id on each call, so they follow
 * changes of the table without caching anything. Writes and registration go through FindEntry
 * instead and do nothing when the id has no entry. The owner sits in the entry's listener set
 * while the controller is bound to it, and a write with notify set calls back the bindings in that
 * set.
 */
#include "basics/BasicParameterController.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "basics/BasicParametersDescriptors.h"

#include <algorithm>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

BasicParametersDescriptors& Descriptors()
{
    return *BasicParametersDescriptors::GetInstance();
}

} // namespace

BasicParameterController::BasicParameterController(uint32_t paramId, DeclarativeUI::IViewControlled* owner)
    : mParamId(paramId), mOwner(owner)
{
    Register();
}

BasicParameterController::~BasicParameterController()
{
    Unregister();
}

const BasicParamDescription& BasicParameterController::Description() const
{
    return Descriptors().Describe(mParamId);
}

void BasicParameterController::Register()
{
    if (mOwner == nullptr)
        return;
    // The entry must exist by now: one added to the table later does not know this binding until
    // SetParamId registers it again.
    if (BasicParamDescription* entry = Descriptors().FindEntry(mParamId))
        entry->mListeners.insert(mOwner);
}

void BasicParameterController::Unregister()
{
    if (mOwner == nullptr)
        return;
    // The entry holds raw pointers, so the owner has to leave before it dies or a later
    // notification would call a destroyed binding. If the table was cleared meanwhile, there is
    // nothing to leave.
    if (BasicParamDescription* entry = Descriptors().FindEntry(mParamId))
        entry->mListeners.erase(mOwner);
}

void BasicParameterController::SetParamId(uint32_t paramId)
{
    // Unregister finds the old entry through mParamId, so it must run before the id is
    // overwritten.
    Unregister();
    mParamId = paramId;
    Register();
}

float BasicParameterController::GetValue() const
{
    return Description().mValue;
}

float BasicParameterController::GetDefaultValue() const
{
    return Description().mDefaultValue;
}

std::vector<std::string> BasicParameterController::GetItemList() const
{
    return Description().mItems;
}

int BasicParameterController::GetItemCount() const
{
    return static_cast<int>(Description().mItems.size());
}

const std::string& BasicParameterController::GetDescriptorName() const
{
    return Description().mName;
}

std::string BasicParameterController::GetName() const
{
    return Description().mName;
}

bool BasicParameterController::HasName() const
{
    return !Description().mName.empty();
}

const std::string& BasicParameterController::GetDescription() const
{
    return Description().mText;
}

std::size_t BasicParameterController::GetDataSize() const
{
    return Description().mData.size();
}

std::pair<const void*, int32_t> BasicParameterController::GetData() const
{
    const std::vector<char>& data = Description().mData;
    // data() of an empty vector need not be null; this gives callers one definite answer for "no
    // data".
    if (data.empty())
        return {nullptr, 0};
    return {data.data(), static_cast<int32_t>(data.size())};
}

bool BasicParameterController::IsDataParam() const
{
    return Description().mHasData;
}

std::string BasicParameterController::GetValueAsString() const
{
    const std::vector<char>& data = Description().mData;
    return std::string(data.begin(), data.end());
}

uint32_t BasicParameterController::GetDescriptionNumber() const
{
    return static_cast<uint32_t>(Description().mNumberB);
}

std::string BasicParameterController::GetUnit() const
{
    return Description().mUnit;
}

bool BasicParameterController::IsDiscrete() const
{
    return Description().mIsDiscrete;
}

const MappingTools::PotardMappingVariant& BasicParameterController::GetMapping() const
{
    return Description().mMapping;
}

// With 4 items, 0.5 gives 2 and 0.8 gives 3 (3.2 truncated); 1.0 gives 4, which the clamp brings
// back to 3, the last item.
int BasicParameterController::GetValueIndex() const
{
    const int count = GetItemCount();
    if (count < 1)
        return 0;
    const int index = static_cast<int>(GetValue() * static_cast<float>(count));
    return std::clamp(index, 0, count - 1);
}

float BasicParameterController::GetPlainValue() const
{
    if (IsDiscrete())
        return static_cast<float>(GetValueIndex());
    const BasicParamDescription& description = Description();
    const MappingTools::PotardMappingVariant& mapping = description.mMapping;
    float position = GetValue();
    // The flip works on the normalised position, before the curve: 0.2 is looked up at 0.8. The
    // clamp after it keeps the curve's input within 0..1, as SetValue stores values unchecked.
    if (mapping.IsFlipped())
        position = 1.0f - position;
    position = std::clamp(position, 0.0f, 1.0f);
    const float mapped = mapping.Mapping().Map(position);
    if (description.mMappedIsFinal)
        return mapped;
    // Here the curve's output is a fraction of the range: with a range of 20 to 120, an output of
    // 0.25 gives 45.
    return (mapping.GetMax() - mapping.GetMin()) * mapped + mapping.GetMin();
}

std::string BasicParameterController::GetValueText() const
{
    const BasicParamDescription& description = Description();
    const std::string unit = description.mUnit.empty() ? std::string() : " " + description.mUnit;
    const auto index = static_cast<std::size_t>(GetValueIndex());
    // An empty list fails this test, since GetValueIndex then gives 0. The test does not ask
    // IsDiscrete, so a continuous parameter with items shows item texts too.
    if (index < description.mItems.size())
        return description.mItems[index] + unit;
    if (mOwner != nullptr)
        return mOwner->GetValueText(mParamId) + unit;
    return {};
}

void BasicParameterController::NotifyListeners(const BasicParamDescription& entry) const
{
    // A binding may register or leave while it updates: walk a copy.
    const std::vector<DeclarativeUI::IViewControlled*> listeners(entry.mListeners.begin(), entry.mListeners.end());
    for (DeclarativeUI::IViewControlled* listener : listeners)
        listener->UpdateViewFromModel(mParamId);
}

void BasicParameterController::SetValue(bool notify, float value)
{
    BasicParamDescription* entry = Descriptors().FindEntry(mParamId);
    if (entry == nullptr)
        return;
    // Stored before the listeners run, so that a binding reading back during its update sees the
    // new value.
    entry->mValue = value;
    if (notify)
        NotifyListeners(*entry);
}

void BasicParameterController::SetData(const void* data, int32_t size, bool notify)
{
    BasicParamDescription* entry = Descriptors().FindEntry(mParamId);
    if (entry == nullptr)
        return;
    entry->mHasData = true;
    // A negative size counts as 0 and empties the data. With a null pointer the size still counts:
    // null and 8 leave eight zero bytes.
    const std::size_t length = size > 0 ? static_cast<std::size_t>(size) : 0;
    if (data != nullptr)
        entry->mData.assign(static_cast<const char*>(data), static_cast<const char*>(data) + length);
    else
        entry->mData.assign(length, '\0');
    if (notify)
        NotifyListeners(*entry);
}

} // namespace Ondrel::JuceOndrelLib
