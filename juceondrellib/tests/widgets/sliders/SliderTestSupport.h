/*
 * Runs sliders against plain structs in place of a plug-in. The table gives each slider
 * controllers that refer to one SliderParam and to the table's common journal. Reads come straight
 * from the struct; a write changes the struct, then the journal, and last calls back into the view
 * if asked to notify. A test changes a struct, tells the slider, sends it mouse events and
 * compares the journal. The table has to outlive its sliders, since the controllers hold
 * references into it.
 */
#pragma once

// Sliders bound to fake parameters that journal every call a slider makes,
// and synthesised JUCE mouse events to drive them without a display.
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "GuiTestSupport.h"
#include "SlotTestSupport.h"
#include "mapping/PotardMappingFactory.h"
#include "widgets/sliders/core/ISlider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::ISliderAttribute;
using Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController;
using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;
using Ondrel::MappingTools::PotardMappingVariant;

// Controllers read these fields at each call, so a change made by a test is seen at the next read,
// but no view is told of it.
struct SliderParam {
    std::vector<std::string> items; // empty: continuous
    // For a parameter with items this is the normalised position, 0 for the first item and 1 for
    // the last.
    float value = 0.0f;
    float defaultValue = 0.0f;
    bool resetable = true;
    PotardMappingVariant mapping;
    std::string unit;
    // A data parameter's bytes (isData: the value is this block).
    bool isData = false;
    std::vector<uint8_t> data;
    std::string name = "Param";
    // The plug-in is loading a state or preset.
    bool busy = false;
    // Runs before every write (a test makes it throw).
    std::function<void()> beforeSet;
};

// "begin 3", "set 3 0.7", "end 3", "select 3 0" in call order.
struct SliderJournal {
    std::vector<std::string> calls;
    // The numbers of the "set" calls alone, unrounded: the text in calls keeps six significant
    // digits, which is too few for exact float comparisons.
    std::vector<float> values;

    // Copies the calls that do not start with prefix, in their order. Without("set") turns "begin
    // 3", "set 3 0.7", "end 3" into the first and last, and it keeps "select 3 0". An empty prefix
    // matches everything and leaves nothing.
    std::vector<std::string> Without(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const std::string& call : calls)
            if (call.rfind(prefix, 0) != 0)
                kept.push_back(call);
        return kept;
    }
};

class SliderFakeController : public IParameterController {
public:
    // Stores references to the parameter and the journal and a plain pointer to the view. The view
    // may be null; the methods that call it check for that.
    SliderFakeController(SliderParam& parameter, int id, IViewControlled* view, SliderJournal& journal)
        : mParameter(parameter), mId(id), mView(view), mJournal(journal)
    {
    }
    float GetValue() const override { return mParameter.value; }
    float GetDefaultValue() const override { return mParameter.defaultValue; }
    std::vector<std::string> GetItemList() const override { return mParameter.items; }
    int GetItemCount() const override { return static_cast<int>(mParameter.items.size()); }
    int GetItemIndex() const override
    {
        const int count = GetItemCount();
        // Rounds to the nearest item: with three items 0.2 gives 0.9 and so item 0, while 0.5
        // gives 1.5 and so item 1. Fewer than two items have no steps to scale by and give 0.
        return count < 2 ? 0 : static_cast<int>(mParameter.value * static_cast<float>(count - 1) + 0.5f);
    }
    const std::string& GetDescriptorName() const override { return mParameter.name; }
    std::string GetName() const override { return mParameter.name; }
    // The text comes from the view, so a test sees the slider's own formatting and not a canned
    // string.
    std::string GetValueText() const override { return mView != nullptr ? mView->GetValueText(mId) : ""; }
    const std::string& GetDescription() const override { return mParameter.name; }
    std::size_t GetDataSize() const override { return mParameter.isData ? mParameter.data.size() : 4; }
    bool IsDataParam() const override { return mParameter.isData; }
    std::pair<const void*, int32_t> GetData() const override
    {
        // A data parameter without bytes answers like a parameter that is not data, with a null
        // pointer and size 0.
        if (!mParameter.isData || mParameter.data.empty())
            return {nullptr, 0};
        return {mParameter.data.data(), static_cast<int32_t>(mParameter.data.size())};
    }
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }
    bool IsMidiAssignable() const override { return true; }
    bool SelectForMidiLearn(bool unselect, bool) override
    {
        mJournal.calls.push_back("select " + std::to_string(mId) + (unselect ? " 1" : " 0"));
        return false;
    }
    void SetData(const void* data, int32_t size, bool notify) override
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        // A negative size counts as 0 and empties the block, since a range that ends before it
        // starts must not reach assign.
        mParameter.data.assign(bytes, bytes + std::max<int32_t>(size, 0));
        mJournal.calls.push_back("data " + std::to_string(mId));
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(static_cast<ParamId>(mId));
    }
    void SetValue(bool notify, float value) override
    {
        // Runs before anything is stored, so if it throws, the value and the journal stay as they
        // were.
        if (mParameter.beforeSet)
            mParameter.beforeSet();
        mParameter.value = value;
        std::ostringstream text;
        // A stream writes 0.7 as "0.7", where std::to_string would write "0.700000"; expected
        // journal lines depend on this form.
        text << "set " << mId << " " << value;
        mJournal.calls.push_back(text.str());
        mJournal.values.push_back(value);
        // Comes last so that the view reads the new value, and any call it makes in return is
        // journalled after this one.
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(static_cast<ParamId>(mId));
    }
    // Begin and end are only recorded. Nothing here checks that they pair up, so a test has to
    // compare the journal for that.
    bool BeginEdit() override
    {
        mJournal.calls.push_back("begin " + std::to_string(mId));
        return true;
    }
    bool EndEdit() override
    {
        mJournal.calls.push_back("end " + std::to_string(mId));
        return true;
    }
    bool IsResetable() const override { return mParameter.resetable; }
    bool IsControllerBusy() const override { return mParameter.busy; }
    std::string GetUnit() const override { return mParameter.unit; }
    const PotardMappingVariant& GetMapping() const override { return mParameter.mapping; }

private:
    SliderParam& mParameter;
    int mId;
    IViewControlled* mView;
    SliderJournal& mJournal;
};

// Parameters by id: the index into params (the vector must not grow while sliders live).
class SliderParamTable : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    IParameterController* CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                                                    IViewControlled* binding) override
    {
        // An id outside the table, such as the -1 a resolver may give for an unknown name, yields
        // no controller.
        if (id < 0 || id >= static_cast<int>(params.size()))
            return nullptr;
        // A new controller for each call. All of them write to the same journal, which therefore
        // shows the order of calls across parameters too.
        return new SliderFakeController(params[static_cast<std::size_t>(id)], id, binding, journal);
    }
    // Does nothing: a controller keeps the id it was created with.
    void RebindParameterController(IParameterController*, int) override {}

    // Eight parameters with default values, ids 0 to 7. Growing the vector could move its elements
    // and leave the controllers' references dangling, so set parameters in place.
    std::vector<SliderParam> params = std::vector<SliderParam>(8);
    SliderJournal journal;
};

// The range comes first here but after the precision in the factory call, so take care with the
// argument order. Both precisions default to -1.
inline PotardMappingVariant LinearMapping(float minimum, float maximum, int precision = -1, int fine = -1)
{
    PotardMappingVariant m = Ondrel::MappingTools::CreatePotardMapping("linear", precision, minimum, maximum);
    m.SetPrecision(precision);
    m.SetFineTunePrecision(fine);
    return m;
}

// A slider 40 x 200 (vertical) bound to ids.
inline std::unique_ptr<ISlider> MakeSlider(SliderParamTable& table, const ISliderAttribute& attribute,
                                           std::vector<ParamId> ids = {0})
{
    // The slider gets the table's address, so the table must live longer than the returned slider.
    auto slider = std::make_unique<ISlider>("slider", attribute, &table, ids);
    slider->setBounds(0, 0, 40, 200);
    return slider;
}

// A mouse event on component at pos, pressed at down, with mods, at time ms.
inline juce::MouseEvent TimedMouseAt(juce::Component& component, juce::Point<float> pos, juce::Point<float> down = {},
                                juce::ModifierKeys mods = {}, juce::int64 ms = 1000, int clicks = 1)
{
    // The event counts as a drag when pos differs from down, and down defaults to (0, 0). For a
    // plain press anywhere else pass the same point twice. Press and event share the time ms, so
    // tests space events out through that argument.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, juce::Time(ms), down, juce::Time(ms), clicks, pos != down);
}

// Connects f to the named signal of the slider (created on first request).
template <typename Sig>
void ConnectSignal(ISlider& slider, const std::string& name, std::function<Sig> f)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // On failure ASSERT_TRUE leaves only this helper: f stays unconnected and the calling test
    // goes on, already marked as failed.
    ASSERT_TRUE(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent&>(slider).GetSignal(name, info));
    (*info.value.Get<boost::signals2::signal<Sig>*>())->connect(f);
}

} // namespace OrvexTest
