/*
 * Keeps a parameter's value in two forms: mValue, and an atomic word from which PublishedFloat
 * answers. StoreValue and StoreFloat refresh the word after each write, while PublishFloat sets
 * the word alone and leaves mValue behind until a later store. SetValue stores first, then updates
 * the host, then notifies listeners.
 */
#include "Params/BaseParameter.h"

#include "Params/ItemList.h"
#include "Params/ParamListenerTable.h"

#include <cstring>
#include <utility>

namespace Ondrel::WrapperLib {

BaseParameter::BaseParameter(uint32_t id, const std::string& name, uint8_t listFlag, const ItemList* itemList,
                             const std::string& unit, float defaultValue, ParamListenerTable* listeners)
    : mValue(ParamValue::FromFloat(0.0f)),
      mName(name),
      mUnit(unit),
      mItemList(itemList ? itemList : &EmptyItemList()),
      mListeners(listeners),
      mId(id),
      mDefaultValue(defaultValue),
      mListFlag(listFlag)
{
    PublishValue();
}

void BaseParameter::StoreValue(ParamValue&& value)
{
    mValue = std::move(value);
    PublishValue();
}

void BaseParameter::StoreFloat(float value)
{
    mValue.SetFloat(value);
    PublishValue();
}

uint64_t BaseParameter::FloatWord(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The flag keeps 0.0f, whose bits are all zero, apart from the word 0 that stands for a data
    // value; 0.5f gives 0x13F000000.
    return kFloatFlag | bits;
}

void BaseParameter::PublishValue()
{
    mPublished = mValue.IsFloat() ? FloatWord(mValue.GetFloat()) : 0;
}

void BaseParameter::PublishFloat(float value)
{
    mPublished = FloatWord(value);
}

std::optional<float> BaseParameter::PublishedFloat() const
{
    const uint64_t word = mPublished;
    if ((word & kFloatFlag) == 0)
        return std::nullopt;
    const auto bits = static_cast<uint32_t>(word);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const ItemList& BaseParameter::EmptyItemList()
{
    static const ItemList kEmpty;
    return kEmpty;
}

size_t BaseParameter::GetItemCount() const
{
    return mItemList->mItemNames.size();
}

void BaseParameter::SetValue(ParamValue&& value, uint32_t source, uint8_t notifyMode)
{
    // Compared before the store overwrites mValue. A data value counts as changed without
    // comparison. The flag survives kNotifyNever, so repeating the same float later with
    // kNotifyWhenChanged still notifies.
    mChanged = mChanged || !value.IsFloat() || value != mValue;
    // A caller may pass mValue itself; resetting the argument would then wipe the parameter.
    if (&value != &mValue) {
        StoreValue(std::move(value));
        value = ParamValue::FromFloat(0.0f);
    }
    UpdateHostValue(mValue, source);
    if (notifyMode == kNotifyAlways || (notifyMode == kNotifyWhenChanged && mChanged)) {
        mChanged = false;
        NotifyListeners(mValue, source);
    }
}

void BaseParameter::NotifyListeners(const ParamValue& value, uint32_t source)
{
    if (mListeners)
        mListeners->Notify(mId, value, source);
}

} // namespace Ondrel::WrapperLib
