#pragma once

#include "Params/AtomicField.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrel::WrapperLib {

class ParamListenerTable;
struct ItemList;

// A live parameter: its current value, name, unit and item list, and the way
// to tell its listeners about a change. Message thread.
class BaseParameter : public ParamInterface {
public:
    // Notify modes of SetValue.
    static constexpr uint8_t kNotifyNever = 0;
    static constexpr uint8_t kNotifyAlways = 1;
    static constexpr uint8_t kNotifyWhenChanged = 2;

    // A null item list stands for the process-wide empty list.
    BaseParameter(uint32_t id, const std::string& name, uint8_t listFlag, const ItemList* itemList,
                  const std::string& unit, float defaultValue, ParamListenerTable* listeners);
    ~BaseParameter() override = default;

    // Takes value (the argument is left as Float 0), updates the host's view,
    // and notifies as the mode says. `changed` accumulates until a notification.
    void SetValue(ParamValue&& value, uint32_t source, uint8_t notifyMode);

    const ParamValue& GetValue() const override { return mValue; }
    std::optional<float> PublishedFloat() const override;
    const std::string& GetName() const override { return mName; }
    uint32_t GetId() const override { return mId; }
    float GetDefaultValue() const override { return mDefaultValue; }
    uint8_t GetFlags() const override { return mListFlag; }
    size_t GetItemCount() const override;
    void SetName(const std::string& name) override { mName = name; }
    void SetDefaultValue(float value) override { mDefaultValue = value; }
    void NotifyListeners(const ParamValue& value, uint32_t source) override;

    const std::string& GetUnit() const { return mUnit; }
    virtual void SetUnit(const std::string& unit) { mUnit = unit; }
    const ItemList& GetItemList() const { return *mItemList; }
    bool HasChanged() const { return mChanged; }
    // A value written without comparison (a preset's) counts as a change.
    void MarkChanged() { mChanged = true; }
    static const ItemList& EmptyItemList();

protected:
    // Every change of mValue goes through here: it publishes the float for other threads.
    void StoreValue(ParamValue&& value);
    void StoreFloat(float value);
    // Publishes a float that the value itself takes later (on the message thread).
    void PublishFloat(float value);

    ParamValue mValue;
    std::string mName;
    std::string mUnit;
    const ItemList* mItemList;
    ParamListenerTable* mListeners;
    uint32_t mId;
    float mDefaultValue;
    uint8_t mListFlag;
    bool mChanged = false;

private:
    void PublishValue();
    static uint64_t FloatWord(float value);

    // kFloatFlag and the float's bits; 0 for a data value.
    AtomicField<uint64_t> mPublished = 0;
    static constexpr uint64_t kFloatFlag = uint64_t{1} << 32;
};

} // namespace Ondrel::WrapperLib
