// The GUI binding of one widget to one parameter, in-process with a started
// controller and a host that records the edits.
#include "ControllerSetterTestSupport.h"
#include "SecondOrvexInstance.h"

#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GUI/JucedGuiParamController.h"
#include "GUI/UnitValueText.h"
#include "MidiLearn/MidiAssignable.h"
#include "Params/ItemList.h"
#include "Params/ParamIds.h"
#include "Params/ParamValueText.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

using Ondrel::JuceOndrelLib::MidiAssignable;
using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamId;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::FormatUnitValueText;
using Ondrel::WrapperLib::ItemList;
using Ondrel::WrapperLib::JucedGuiParamController;
namespace OptionalParamId = Ondrel::WrapperLib::OptionalParamId;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ReservedParamIds;

namespace {

// A widget's parameter binding that records what reaches it.
class RecordingView : public IViewControlled {
public:
    RecordingView() : IViewControlled(nullptr, {}, nullptr) {}
    void UpdateViewFromModel(ParamId id) override { mUpdates.push_back(id); }
    void SetExternalValue(ParamId /*id*/, float value) override { mExternal.push_back(value); }
    std::string GetValueText(ParamId /*id*/) override { return mText; }

    // The two lists keep the two ways into a view apart: an update names the parameter, whose
    // value the view then fetches itself, while an external value is pushed in directly.
    std::vector<ParamId> mUpdates;
    std::vector<float> mExternal;
    std::string mText;
};

class GuiParamBinding : public StartedController {
protected:
    // The binding keeps using the view and the descriptor it was given, so both must outlive it;
    // one test below changes its descriptor after binding and expects the text to follow. A null
    // view is allowed, and a null descriptor stands for the controller's own.
    std::unique_ptr<JucedGuiParamController> Bind(uint32_t id, RecordingView* view,
                                                  const ParameterDescriptor* descriptor = nullptr)
    {
        return std::make_unique<JucedGuiParamController>(
            mController, id, nullptr, view, descriptor != nullptr ? descriptor : &mController->GetParamDescriptor(id));
    }
    // The value goes in through the controller and not through a binding, so whatever a view then
    // records has come as a notification. The source tells a binding whether the change was its
    // own.
    void Set(uint32_t source, uint32_t id, float value)
    {
        ParamValue record = ParamValue::FromFloat(value);
        mController->SetParamValue(static_cast<int32_t>(source), id, record);
    }
    void SetData(uint32_t id, const void* bytes, size_t size)
    {
        ParamValue record = ParamValue::FromData(bytes, size);
        mController->SetParamValue(BaseController::kSourceController, id, record);
    }
    // Unlike ReservedInternal of the base fixture, this does not check that the parameter was
    // found, so the index must be one the instrument has.
    uint32_t Internal(int index) { return static_cast<uint32_t>(OptionalParamId::IdOf(mController->GetReservedInternalParamId(index, 0))); }
};

TEST_F(GuiParamBinding, GestureReachesTheHostInOrderAndTheWidgetIsNotEchoedItsOwnChanges)
{
    const uint32_t id = IdOf("COARSE_TUNE_FILTER");
    const std::string ids = std::to_string(id);
    RecordingView view;
    auto binding = Bind(id, &view);
    // Each binding gets a tag of its own, here 13 and then 14 for the temporary one. The tag is
    // the source of the binding's changes, by which it knows its own notifications.
    EXPECT_EQ(binding->GetSourceTag(), 13u);
    EXPECT_EQ(Bind(id, nullptr)->GetSourceTag(), 14u);

    mHandler.Clear();
    binding->BeginEdit();
    // Each value must give a perform call of its own between begin and end: three values, three
    // calls, none merged.
    for (const float value : {0.6f, 0.65f, 0.7f})
        binding->SetValue(false, value);
    binding->EndEdit();
    EXPECT_EQ(mHandler.Calls(), (std::vector<std::string>{"begin " + ids, "perform " + ids, "perform " + ids,
                                                          "perform " + ids, "end " + ids}));
    ASSERT_EQ(mHandler.PerformedValues().size(), 3u);
    // The value was a float: 0.7f widened to double is about 0.69999999, so an exact comparison
    // with 0.7 would fail.
    EXPECT_NEAR(mHandler.PerformedValues()[2], 0.7, 1e-6);
    EXPECT_TRUE(view.mUpdates.empty()); // its own changes do not come back
    EXPECT_TRUE(mLog.Contains("Gui change to 0.7 - update value for parameter COARSE_TUNE_FILTER id:" + ids));

    // With notify the view is updated once, by the binding itself.
    binding->SetValue(true, 0.4f);
    // One entry, not two: the notification that comes back through the controller is still
    // dropped, even when the caller asks for the view to be updated.
    EXPECT_EQ(view.mUpdates, std::vector<ParamId>{id});

    // The same kind of value set by host automation does come back.
    view.mUpdates.clear();
    // Source 5 differs from the binding's tag 13, so the notification is passed on to the view.
    Set(5, id, 0.25f);
    EXPECT_EQ(view.mUpdates, std::vector<ParamId>{id});
    EXPECT_FLOAT_EQ(binding->GetValue(), 0.25f);

    // Display-only values reach the view as its external value only.
    view.mUpdates.clear();
    binding->ParamChangedNotification(id, ParamValue::FromFloat(0.9f), JucedGuiParamController::kDisplayOnlySource);
    EXPECT_TRUE(view.mUpdates.empty());
    // The list holds 0.9 and nothing else, so none of the ordinary changes above went in as an
    // external value.
    EXPECT_EQ(view.mExternal, std::vector<float>{0.9f});
}

TEST(UnitValueText, UnitsPickTheirScaleAndDecimals)
{
    // A double unit switches at one of the larger unit: 0.25 s is shown as 250 ms, 1.5 s stays in
    // seconds. The numbers after "prec" are the decimals of the two units in the order they are
    // named: with "Hz-kHz-prec-0-1", 440 has none and 12.0 kHz has one. An "x" keeps the default,
    // so 1.5 gives "1.50 s". Text that is no number, such as "off", passes through without a unit,
    // and a plain unit such as dB is appended to the text as it stands.
    const struct {
        const char* unit;
        const char* text;
        const char* expected;
    } cases[] = {
        {"s-ms", "0.25", "250 ms"},           {"s-ms", "1.5", "1.50 s"},
        {"ms-s", "1500", "1.50 s"},           {"ms-s", "20", "20 ms"},
        {"Hz-kHz", "440", "440.0 Hz"},        {"Hz-kHz", "12000", "12.00 kHz"},
        {"Hz-kHz-prec-0-1", "12000", "12.0 kHz"}, {"Hz-kHz-prec-0-1", "440", "440 Hz"},
        {"s-ms-prec-3-1", "1.5", "1.500 s"},  {"s-ms-prec-3-1", "0.5", "500.0 ms"},
        {"s-ms-prec-x-1", "1.5", "1.50 s"},   {"Hz-kHz", "off", "off"},
        {"", "12.5", "12.5"},                  {"dB", "-3.0", "-3.0 dB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatUnitValueText(c.unit, c.text), c.expected) << c.unit << " " << c.text;
}

TEST_F(GuiParamBinding, ValueTextOfItemsAndUnits)
{
    const uint32_t id = IdOf("COARSE_TUNE_FILTER");
    ItemList items;
    items.mItemNames = {"A", "B", "C"};
    // This is a copy, so the item list and the units set on it do not reach the record that others
    // share. It is declared before the bindings and so outlives them.
    ParameterDescriptor descriptor = mController->GetParamDescriptor(id);
    descriptor.mItemList = &items;
    descriptor.mHasItemList = true;
    descriptor.mUnit.clear();
    auto binding = Bind(id, nullptr, &descriptor);
    const struct {
        float value;
        const char* unit;
        const char* expected;
    } cases[] = {{1.0f, "", "C"}, {0.5f, "", "B"}, {0.0f, "dB", "A dB"}};
    for (const auto& c : cases) {
        // The unit changes while the binding exists, so the binding has to read the descriptor at
        // each request instead of keeping a text from its construction.
        descriptor.mUnit = c.unit;
        Set(5, id, c.value);
        EXPECT_EQ(binding->GetValueText(), c.expected) << c.value;
    }
    EXPECT_FLOAT_EQ(binding->GetMappedValue(), 0.0f);
    Set(5, id, 0.7f);
    // The expected index fits three equal shares of the range: 0.7 times 3 is 2.1, so item 2.
    // Rounding 0.7 times the last index 2, which is 1.4, would give 1.
    EXPECT_FLOAT_EQ(binding->GetMappedValue(), 2.0f); // the item index

    // No items: the view's text under the unit; no view, no text.
    descriptor.mItemList = nullptr;
    // The pointer and the flag describe the same fact and are changed together.
    descriptor.mHasItemList = false;
    descriptor.mUnit = "s-ms";
    EXPECT_EQ(binding->GetValueText(), "");
    RecordingView view;
    view.mText = "0.25";
    auto viewed = Bind(id, &view, &descriptor);
    EXPECT_EQ(viewed->GetValueText(), "250 ms");
}

TEST_F(GuiParamBinding, DataValuesAndMidiLearnSelection)
{
    const uint32_t id = IdOf("COARSE_TUNE_FILTER");
    auto binding = Bind(id, nullptr);
    Set(5, id, 0.5f);
    const auto [floatBytes, floatSize] = binding->GetData();
    // The size is asserted before the copy, so memcpy cannot read past a shorter value.
    ASSERT_EQ(floatSize, 4);
    float read = 0.0f;
    std::memcpy(&read, floatBytes, 4);
    EXPECT_FLOAT_EQ(read, 0.5f);

    const uint32_t data = Internal(4); // a data parameter: the assignment record
    auto dataBinding = Bind(data, nullptr);
    const char text[] = "abc\0def";
    // The array has 8 bytes: three letters, a zero, three letters and the closing zero. All of
    // them are stored, but the text ends at the first zero.
    SetData(data, text, 8);
    EXPECT_EQ(dataBinding->GetValueAsString(), "abc");
    std::array<char, 20> longText{};
    // These 20 bytes contain no zero, so the string has to be bounded by the stored size and not
    // by a terminator.
    std::memset(longText.data(), 'x', longText.size());
    SetData(data, longText.data(), longText.size()); // heap data
    EXPECT_EQ(dataBinding->GetData().second, 20);
    EXPECT_EQ(dataBinding->GetValueAsString(), std::string(20, 'x'));

    // While learning, every widget but the learn switch itself answers true.
    mController->SetMidiLearnActive(true);
    EXPECT_TRUE(binding->SelectForMidiLearn(false, false));
    auto learnSwitch = Bind(Internal(2), nullptr);
    EXPECT_FALSE(learnSwitch->SelectForMidiLearn(false, false));
    mController->SetMidiLearnActive(false);
}

TEST_F(GuiParamBinding, OverlaysFollowTheReservedParameters)
{
    const uint32_t a = IdOf("COARSE_TUNE_FILTER");
    const uint32_t b = IdOf("WIDTH_OSC1");
    // Locals are destroyed in reverse order: the assignables go first, then the bindings, the
    // views and the owner, so nothing is left pointing at an object already gone.
    SmartComponent owner("knob");
    RecordingView viewA;
    RecordingView viewB;
    auto bindingA = Bind(a, &viewA);
    auto bindingB = Bind(b, &viewB);
    MidiAssignable assignableA;
    MidiAssignable assignableB;
    assignableA.Init(nullptr, &owner, nullptr);
    assignableB.Init(nullptr, &owner, nullptr);
    assignableA.AttachParamController(bindingA.get());
    assignableB.AttachParamController(bindingB.get());

    // An assignment change for every widget (-1).
    std::array<uint8_t, 24> record{};
    const int32_t all = -1;
    const int32_t controller = 74;
    const int32_t channel = 3;
    std::memcpy(&record[0], &all, 4);
    std::memcpy(&record[4], &controller, 4);
    std::memcpy(&record[8], &channel, 4);
    const uint32_t assignmentId = Internal(4);
    SetData(assignmentId, record.data(), record.size());
    for (auto* assignable : {&assignableA, &assignableB}) {
        EXPECT_EQ(assignable->GetAssignedController(), 74);
        EXPECT_EQ(assignable->GetAssignedChannel(), 3);
    }
    // The assignment also reaches each view, as the external value -1 and not as an update.
    EXPECT_EQ(viewA.mExternal, std::vector<float>{-1.0f});
    EXPECT_EQ(viewB.mExternal, std::vector<float>{-1.0f});

    // A short record is reported and ignored.
    const int32_t other = 12;
    std::memcpy(&record[4], &other, 4);
    // The length is one byte short, although the bytes already name controller 12. That 74 remains
    // shows that a short record is not used even in part.
    SetData(assignmentId, record.data(), 23);
    EXPECT_TRUE(mLog.Contains("ParamIdMidiAssignmentChanged data value size is wrong for param :" +
                              std::to_string(assignmentId) + ", is 23 should be :24"));
    EXPECT_EQ(assignableA.GetAssignedController(), 74);

    // The selection for MIDI CC assignment selects exactly its widget.
    mController->SetMidiLearnActive(true);
    mController->SetLastSelectedParameterId(b, false, false);
    EXPECT_FALSE(assignableA.IsLearnTargetSelected());
    EXPECT_TRUE(assignableB.IsLearnTargetSelected());
    EXPECT_TRUE(bindingB->IsSelectedForMidiLearn());
    // Learn mode holds for both overlays while the selection marks just one: A is in learn mode
    // without being the target.
    EXPECT_TRUE(assignableA.IsMidiLearnOn());
    mController->SetMidiLearnActive(false);
    EXPECT_FALSE(assignableA.IsMidiLearnOn());

    // Display-only values skip the overlays.
    std::memcpy(&record[4], &other, 4);
    // This record has its full 24 bytes and is addressed to every widget, so just the source keeps
    // controller 12 from replacing 74.
    bindingA->ParamChangedNotification(assignmentId, ParamValue::FromData(record.data(), record.size()),
                                       JucedGuiParamController::kDisplayOnlySource);
    EXPECT_EQ(assignableA.GetAssignedController(), 74);
}

// The instrument declares no macro-assignment parameter: its record is read on its own.
TEST(MacroAssignedRecord, MarksClearsOrIgnores)
{
    // There is no fixture here, so the test makes its own recorder. It must exist before the first
    // call for the two size messages to be found at the end.
    ControllerLogRecorder log;
    const auto record = [](int32_t id, int32_t flag, size_t size) {
        // The buffer has 12 bytes, and size decides how many of them go into the record, so the
        // same words give a short, a right and a long one.
        std::array<int32_t, 3> words{id, flag, 0};
        return ParamValue::FromData(words.data(), size);
    };
    const struct {
        int32_t id;
        int32_t flag;
        size_t size;
        // An empty optional means that the widget's mark stays as it is. For a widget with id 42,
        // its own id sets or clears the mark by the flag, -1 clears it even with flag 1, and the
        // foreign id 7 changes nothing. Wrong sizes differ: 4 bytes are reported and ignored, 12
        // are reported but still read.
        std::optional<bool> expected;
    } cases[] = {{42, 1, 8, true},  {42, 0, 8, false}, {-1, 1, 8, false},
                 {7, 1, 8, std::nullopt}, {42, 1, 4, std::nullopt}, {42, 1, 12, true}};
    for (const auto& c : cases)
        EXPECT_EQ(JucedGuiParamController::MacroAssignedState(900, record(c.id, c.flag, c.size), 42), c.expected)
            << c.id << " " << c.size;
    EXPECT_TRUE(log.Contains("MacroAssignedParamIdChanged data value size is wrong for param :900, is 4 should be :8"));
    EXPECT_TRUE(log.Contains("MacroAssignedParamIdChanged data value size is wrong for param :900, is 12 should be :8"));
}

} // namespace

TEST_F(GuiParamBinding, UnitsAndMappingsSetOnOneInstanceStayThatInstancesOwn)
{
    const uint32_t id = IdOf("COARSE_TUNE_OSC1"); // linear -24..24 semitones
    SecondOrvexInstance other(&mHost);
    ASSERT_TRUE(other.mStarted);
    RecordingView firstView;
    RecordingView otherView;
    firstView.mText = otherView.mText = "12";
    auto first = Bind(id, &firstView);
    JucedGuiParamController second(other.Get(), id, nullptr, &otherView, &other->GetParamDescriptor(id));
    // These texts are taken before the first instance is changed, as the baseline for what the
    // second must still show. Each one covers a separate route: the host's text, the widget's text
    // and the general value text.
    const std::string otherHostText = HostTextOf(*other.Get(), id, 0.75);
    const std::string otherGuiText = second.GetValueText();
    const std::string sharedUnit = mController->GetParamDescriptor(id).mUnit;
    const auto valueText = [&](const Ondrel::WrapperLib::IParamManager& manager) {
        return Ondrel::WrapperLib::GetParamValueText(manager, id, ParamValue::FromFloat(0.75f), true);
    };
    const std::string otherValueText = valueText(*other.Get());

    Ondrel::MappingTools::PotardMappingVariant milliseconds;
    // The range makes the expected number easy to follow: position 0.75 of 0 to 1000 is 750, while
    // the original -24 to 24 would give 12.
    milliseconds.SetRange(0.0f, 1000.0f);
    mController->SetParamMapping(id, milliseconds);
    mController->SetParamUnits(id, "ms");

    // The other instance shows what it showed.
    EXPECT_EQ(HostTextOf(*other.Get(), id, 0.75), otherHostText);
    EXPECT_EQ(second.GetValueText(), otherGuiText);
    EXPECT_EQ(second.GetUnit(), sharedUnit);
    EXPECT_FLOAT_EQ(second.GetMapping().GetMax(), 24.0f);
    EXPECT_EQ(valueText(*other.Get()), otherValueText);
    // The first instance's unit must be kept outside the descriptor: writing it there would change
    // the unit for both instances.
    EXPECT_EQ(other->GetParamDescriptor(id).mUnit, sharedUnit); // the shared record is untouched

    // This one follows its new mapping and units everywhere.
    EXPECT_EQ(HostTextOf(*mController, id, 0.75), "750");
    // The number still comes from the view's own text, "12". The binding adds the new unit but
    // does not work the number out from the mapping.
    EXPECT_EQ(first->GetValueText(), FormatUnitValueText("ms", "12"));
    EXPECT_FLOAT_EQ(first->GetMapping().PositionToValue(0.75f), 750.0f);
    EXPECT_EQ(valueText(*mController), "750 ms");
}

namespace {

// What the parameter-state actions ask of a binding: whether the value belongs to presets, and whether it is a
// sample path, from the parameter's description.
TEST_F(GuiParamBinding, PresetRelevanceAndSamplePathsComeFromTheDescription)
{
    namespace Flags = Ondrel::WrapperLib::ParamFlags;
    struct Case {
        uint64_t flags;
        bool relevant;
        bool samplePath;
    };
    // A value belongs to presets unless kNotSetModified is set, and either of the saved flags
    // brings it back in. The last row shows that being a sample path does not: with
    // kNotSetModified it stays irrelevant.
    const std::vector<Case> cases{
        {Flags::kDefault, true, false},
        {Flags::kNotSetModified, false, false},
        {Flags::kNotSetModified | Flags::kSavedInState, true, false},
        {Flags::kNotSetModified | Flags::kSavedInPreset, true, false},
        {Flags::kNotSetModified | Flags::kAudioSamplePath, false, true},
    };
    const uint32_t id = IdOf("COARSE_TUNE_FILTER");
    for (const Case& c : cases) {
        // Each round starts from a new copy and replaces its flags whole, so nothing carries over
        // from the case before or into the controller's own description.
        ParameterDescriptor descriptor = mController->GetParamDescriptor(id);
        descriptor.mFlags = c.flags;
        const auto binding = Bind(id, nullptr, &descriptor);
        // The questions are put through the interface, so the answers have to come from the
        // binding's overrides as a caller knowing just the interface would get them.
        const Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController& asked = *binding;
        EXPECT_EQ(asked.IsPresetRelevant(), c.relevant) << c.flags;
        EXPECT_EQ(asked.IsSamplePath(), c.samplePath) << c.flags;
    }
}

} // namespace
