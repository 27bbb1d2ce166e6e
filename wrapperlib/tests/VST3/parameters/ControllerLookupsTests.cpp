// The controller's parameter lookups on an instrument of the test's own: listener
// registrations, value and data readers with their changed marks, preset values,
// metadata setters, descriptor queries by name, the MPE mirror and slot preferences.
#include "ControllerSetterTestSupport.h"
#include "ParamsTestRecords.h"

#include "Params/BaseParameter.h"
#include "Params/IParamListener.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamListenerTable.h"
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/PresetParamValue.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::BaseParameter;
using Ondrel::WrapperLib::InstrumentParamDescArray;
using Ondrel::WrapperLib::ParamInterface;
using Ondrel::WrapperLib::ParamValue;
using Ondrel::WrapperLib::ParameterDescriptor;
using Ondrel::WrapperLib::VstParam;
namespace ParamFlags = Ondrel::WrapperLib::ParamFlags;
namespace ParamIds = Ondrel::WrapperLib::ParamIds;

namespace {

// The lookups by name also ask for kInstrument + 1 and expect to find nothing, so that number must
// stay undeclared.
constexpr uint32_t kInstrument = 77;

// Host parameters of the test instrument, in id order.
enum HostParam : uint32_t {
    // Each value is the position of the matching host parameter in DeclareInstrument, counted from
    // 0. A parameter inserted in one place has to be inserted at the same position in the other,
    // or the tests will address its neighbour.
    kCutoff,
    kMpeEnabled,
    kMpeGlobalChannel,
    kMpeNoteChannels,
    kMpeSlide,
    kPresetOnMacro,
    kOptimized,
    kResetOnLoad,
};
// Internal parameters (ids with bit 31).
constexpr uint32_t kData8 = ParamIds::Make(0, 0, true);
// The index is the position among the internal parameters in DeclareInstrument, which are counted
// apart from the host ones. Index 1 is therefore "Level" here and "MPE_Enabled" among the host
// parameters, and only the internal bit tells the two ids apart.
constexpr uint32_t kLevel = ParamIds::Make(0, 1, true);
constexpr uint32_t kGuiVisible = ParamIds::Make(0, 2, true); // reserved internal index 14
constexpr uint32_t kVariable = ParamIds::Make(0, 3, true);
// Reserved indices are positions in the controller's reserved tables and not parameter ids: "GUI
// Visible" is internal parameter 2 but reserved index 14, and "MPE_Enabled" is host parameter 1
// but reserved index 44.
constexpr int kGuiVisibleIndex = 14;
constexpr int kMpeEnabledIndex = 44;

ParameterDescriptor Float(const std::string& name, float value, uint64_t flags = ParamFlags::kDefault)
{
    ParameterDescriptor record = ParamsTestRecords::Named(name, flags);
    // The shown name differs from the plain one so that a test can tell which of the two it was
    // given: lookups by name use "Cutoff", while a host sees "Cutoff Shown".
    record.mDisplayName = name + " Shown";
    record.mUnit = "Hz";
    record.mDefaultValue = ParamValue::FromFloat(value);
    return record;
}

ParameterDescriptor Data(const std::string& name, size_t size, uint64_t flags = ParamFlags::kDefault)
{
    ParameterDescriptor record = ParamsTestRecords::Named(name, flags);
    const std::vector<uint8_t> zeros(size, 0);
    // The size of the default value is also the described size that preset data is measured
    // against later: 8 bytes for "Data8" and 4 for "Variable".
    record.mDefaultValue = ParamValue::FromData(zeros.data(), size);
    return record;
}

void DeclareInstrument()
{
    auto& array = *CSingleton<InstrumentParamDescArray>::GetInstance();
    array.AddInstrument(kInstrument);
    auto& table = array.At(kInstrument);
    using ParamsTestRecords::Append;
    // The last argument of Append chooses between the host list (false) and the internal list
    // (true). Order matters within each list, because the constants above are positions in it.
    Append(table, Float("Cutoff", 0.5f), false);
    Append(table, Float("MPE_Enabled", 0.0f), false);
    Append(table, Float("MPE_GlobalChannel", 0.0f), false);
    Append(table, Float("MPE_NoteChannelsNb", 1.0f), false);
    Append(table, Float("MPE_SlideCC", 0.6f), false);
    // It carries both preset flags on purpose: the lookups by name expect the macro flag to
    // override kSavedInPreset, which could not be seen with only one of them set.
    Append(table, Float("Preset On Macro", 0.0f, ParamFlags::kSavedInPreset | ParamFlags::kSavedInPresetOnMacroChange),
           false);
    Append(table, Float("Optimized", 0.25f, ParamFlags::kOptimizedSave | ParamFlags::kSavedInPrefFile), false);
    Append(table, Float("Reset", 0.0f, ParamFlags::kResetOnLoad), false);
    Append(table, Data("Data8", 8, ParamFlags::kDefault | ParamFlags::kSavedInPrefFile), true);
    Append(table, Float("Level", 0.75f), true);
    Append(table, Float("GUI Visible", 1.0f), true);
    Append(table, Data("Variable", 4, ParamFlags::kVariableSizeData), true);
}

// A controller whose part 0 holds the test instrument (no start-up: the
// lookups need only the parts' parameters and reserved ids).
class ControllerLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The descriptor array is a singleton shared by the whole test program, so one left by an
        // earlier test is dropped first. The instrument must then be declared before
        // AddParameters, which builds the part's parameters from its descriptors.
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
        DeclareInstrument();
        mInstance = BaseController::CreateInstance(nullptr);
        auto slot = Controller().MakeSlotData(0, 0);
        // The reserved tables are the controller's own: the start-up fills them the same way.
        auto& reserved = const_cast<Ondrel::WrapperLib::ReservedParamIds&>(Controller().GetReservedIds(0));
        ASSERT_TRUE(Controller().AddParameters(slot, reserved, kInstrument));
    }
    void TearDown() override
    {
        // The controller is released before the descriptors its parameters were built from are
        // destroyed. Keep this order.
        mInstance->release();
        CSingleton<InstrumentParamDescArray>::DestroyInstance();
    }
    BaseController& Controller() const
    {
        // The casts assume that the pointer from CreateInstance is the FUnknown of the
        // IEditController base. static_cast checks nothing at run time, so a pointer taken from
        // another interface would yield a wrong address without any error.
        return *static_cast<BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }
    BaseParameter& Parameter(uint32_t id) const
    {
        // A missing id throws std::out_of_range from GetParamInterface, and an object of another
        // type throws std::bad_cast here. Tests that handle missing ids therefore have to check
        // that the parameter exists before they call this.
        return dynamic_cast<BaseParameter&>(*Controller().GetParamInterface(id));
    }
    void Set(uint32_t id, ParamValue value) const
    {
        // With kNotifyNever no listener is called and the changed mark stays set, which the tests
        // of the mark rely on.
        Parameter(id).SetValue(std::move(value), 2, BaseParameter::kNotifyNever);
    }
    // A notification clears the mark that values accumulate.
    void ClearChangedMark(uint32_t id) const
    {
        // The parameter's own value is copied and set again, so the value stays the same and only
        // the mark is affected.
        Parameter(id).SetValue(ParamValue(Parameter(id).GetValue()), 2, BaseParameter::kNotifyAlways);
    }
    const ParameterDescriptor& Descriptor(uint32_t id) const
    {
        // This is the descriptor shared by all instances of the instrument, as opposed to the
        // parameter object of this controller. The metadata test compares the two to show that
        // setters leave the shared one alone.
        return CSingleton<InstrumentParamDescArray>::GetInstance()->At(kInstrument).GetDescriptor(id);
    }

    ControllerLogRecorder mLog;
    FUnknown* mInstance = nullptr;
};

TEST_F(ControllerLookups, ListenersAreRegisteredOncePerIdAndCanListenAgainAfterStopping)
{
    BaseController& controller = Controller();
    CountingListener listener;
    EXPECT_EQ(controller.GetParamInterface(kCutoff, &listener)->GetId(), kCutoff);
    EXPECT_EQ(controller.GetParamInterface(kCutoff, &listener)->GetId(), kCutoff);
    // The listener was passed twice for the same id. A count of 1 after one notification shows
    // that the second call did not add a second registration.
    Parameter(kCutoff).NotifyListeners(ParamValue::FromFloat(0.1f), 2);
    EXPECT_EQ(listener.mCount, 1);

    // A missing id throws and registers nothing.
    EXPECT_THROW(controller.GetParamInterface(999u, &listener), std::out_of_range);
    EXPECT_FALSE(listener.GetRegistrations().contains(999u));

    // By reserved index: the common MPE switch and the internal "GUI Visible".
    struct Case {
        const char* what;
        // Member pointers let the common and the internal pair of methods go through exactly the
        // same steps.
        ParamInterface* (BaseController::*listen)(int, int, Ondrel::WrapperLib::IParamListener*);
        bool (BaseController::*stop)(int, int, Ondrel::WrapperLib::IParamListener*);
        int index;
        uint32_t id;
    };
    const Case cases[] = {
        {"common", &BaseController::ListenToCommonParam, &BaseController::StopListeningToCommonParam, kMpeEnabledIndex,
         kMpeEnabled},
        {"internal", &BaseController::ListenToInternalParam, &BaseController::StopListeningToInternalParam,
         kGuiVisibleIndex, kGuiVisible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingListener watcher;
        ASSERT_NE((controller.*c.listen)(c.index, 0, &watcher), nullptr);
        Parameter(c.id).NotifyListeners(ParamValue::FromFloat(1.0f), 2);
        EXPECT_EQ(watcher.mCount, 1);
        EXPECT_TRUE((controller.*c.stop)(c.index, 0, &watcher));
        Parameter(c.id).NotifyListeners(ParamValue::FromFloat(0.0f), 2);
        EXPECT_EQ(watcher.mCount, 1);
        // Listening again after stopping registers again.
        ASSERT_NE((controller.*c.listen)(c.index, 0, &watcher), nullptr);
        Parameter(c.id).NotifyListeners(ParamValue::FromFloat(1.0f), 2);
        EXPECT_EQ(watcher.mCount, 2);
        // Names the part has no parameter of: not found, nothing registered.
        for (const auto& [index, part] : {std::pair{c.index, 1}, std::pair{c.index, 3}, std::pair{69, 0}}) {
            // Three ways to name nothing: part 1 is empty, part 3 does not exist, and part 0 has
            // no parameter for reserved index 69. Here a missing parameter gives nullptr and
            // false, whereas GetParamInterface throws for a missing id.
            EXPECT_EQ((controller.*c.listen)(index, part, &watcher), nullptr);
            EXPECT_FALSE((controller.*c.stop)(index, part, &watcher));
        }
        // Only the registration for the valid index is left, so the failed calls above neither
        // added an entry nor removed the good one.
        EXPECT_EQ(watcher.GetRegistrations().size(), 1u);
        // Stopping a listener that never listened is harmless.
        CountingListener stranger;
        // The result tells whether the parameter exists, not whether the listener was registered
        // with it: a stranger gets true here, and a missing parameter gave false above.
        EXPECT_TRUE((controller.*c.stop)(c.index, 0, &stranger));
    }
}

TEST_F(ControllerLookups, FloatAndDataReadersWithChangedMarks)
{
    BaseController& controller = Controller();
    struct FloatCase {
        uint32_t id;
        float expected;
    };
    // Host ids count parts in millions: 1000000 is the first parameter of part 1 and 3000000 the
    // first of part 3. The value -1 stands for "no parameter", which cannot be confused with a
    // value between 0 and 1.
    const FloatCase floats[] = {
        {ParamIds::kInvalid, -1.0f},
        {1000000u, -1.0f}, // part 1 is empty
        {3000000u, -1.0f}, // no such part
        {kLevel, 0.75f},
        {kCutoff, 0.5f},
        {kData8, 0.0f},    // data reads as 0.0 (logged)
    };
    for (const FloatCase& c : floats) {
        // Data counts as existing although it has no float value: it reads as 0.0, not -1, and its
        // changed mark is written like that of any other parameter.
        const bool exists = c.expected >= 0.0f;
        // The mark is written only for a parameter that exists: both seeds come back unchanged otherwise.
        for (const bool seed : {false, true}) {
            bool changed = seed;
            EXPECT_EQ(controller.GetParamFloatValueAndChangedMark(c.id, changed), c.expected) << c.id;
            EXPECT_EQ(changed, exists ? Parameter(c.id).HasChanged() : seed) << c.id;
        }
    }
    EXPECT_TRUE(mLog.Contains("GetFloat called on a ParamValue containing data."));
    // For the same data parameter the reader above answered 0.0 and this one answers -1, so a
    // caller cannot swap one for the other without checking how it treats data.
    EXPECT_EQ(controller.GetParamNormalizedValue(kData8), -1.0f);

    struct DataCase {
        uint32_t id;
        int size;
        const void* data;
    };
    // The expected pointers are those of the parameters' own values, so the readers hand out that
    // storage and not a copy. A float parameter can be read this way too, as 4 bytes.
    const DataCase data[] = {
        {ParamIds::kInvalid, 0, nullptr},
        {ParamIds::Make(0, 4, true), 0, nullptr},   // beyond the internal list
        {ParamIds::Make(1, 0, true), 0, nullptr},   // empty part
        {kData8, 8, Parameter(kData8).GetValue().GetData()},
        {kLevel, 4, Parameter(kLevel).GetValue().GetData()},
        {ParamIds::WithoutInternalFlag(kLevel), 4, Parameter(kLevel).GetValue().GetData()}, // the top bit is not tested
    };
    for (const DataCase& c : data) {
        // The seeds are values no reader should return, so the comparisons prove that size and
        // pointer are written even when the parameter is missing. The mark is overwritten with
        // false in that case, unlike in the float reader, which leaves the caller's value as it
        // was.
        int size = -1;
        const void* bytes = &size;
        bool changed = true;
        // The null test must come first, because Parameter() throws for an id that does not exist.
        // The internal bit is added for the last case: without it the id would be 1, which is the
        // host parameter "MPE_Enabled".
        const bool mark = c.data != nullptr && Parameter(c.id | ParamIds::kInternalFlag).HasChanged();
        EXPECT_EQ(controller.GetInternalParamDataAndChangedMark(c.id, size, bytes, changed), mark) << c.id;
        EXPECT_EQ(changed, mark) << c.id;
        EXPECT_EQ(size, c.size) << c.id;
        EXPECT_EQ(bytes, c.data) << c.id;
        controller.GetInternalParamData(c.id, size, bytes);
        EXPECT_EQ(size, c.size) << c.id;
        EXPECT_EQ(bytes, c.data) << c.id;
    }
    float level = 0.0f;
    int size = 0;
    const void* bytes = nullptr;
    controller.GetInternalParamData(kLevel, size, bytes);
    std::memcpy(&level, bytes, sizeof level);
    EXPECT_EQ(level, 0.75f);

    // A notification clears the mark; a new value sets it again, as both readers answer.
    ClearChangedMark(kData8);
    // The variable starts as the opposite of the expected answer, so a reader that forgot to write
    // it would be caught. It is reset to false for the same reason before the last reader.
    bool changed = true;
    EXPECT_FALSE(controller.GetInternalParamDataAndChangedMark(kData8, size, bytes, changed));
    Set(kData8, ParamValue::FromData("abcdefgh", 8));
    EXPECT_TRUE(controller.GetInternalParamDataAndChangedMark(kData8, size, bytes, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(std::memcmp(bytes, "abcdefgh", 8), 0);
    changed = false;
    // The data reader has already reported this change, and the float reader still sees it.
    // Reading does not clear the mark; only a notification does.
    controller.GetParamFloatValueAndChangedMark(kData8, changed);
    EXPECT_TRUE(changed);
}

// An id names a parameter of its own part only: the index of another part's id is no parameter of the slot.
TEST_F(ControllerLookups, AnIdOfAnotherPartNamesNoParameterOfTheSlot)
{
    // Part 1 gets the same instrument as part 0, so each index exists in both. A lookup that
    // ignored the part and used the index alone would then return a parameter where the cases
    // expect none.
    ASSERT_TRUE(Controller().AddSlotParameters(0, 1, kInstrument));
    auto part0 = Controller().MakeSlotData(0, 0);
    auto part1 = Controller().MakeSlotData(0, 1);
    struct Case {
        const char* what;
        Ondrel::WrapperLib::SlotData* slot;
        uint32_t id;
        bool found;
    };
    const std::vector<Case> cases = {
        {"internal, own part 0", &part0, kLevel, true},
        {"internal, own part 1", &part1, ParamIds::AddPart(kLevel, 1), true},
        {"internal of part 1 in part 0", &part0, ParamIds::AddPart(kLevel, 1), false},
        {"internal of part 0 in part 1", &part1, kLevel, false},
        {"internal of part 2 in part 1", &part1, ParamIds::AddPart(kLevel, 2), false},
        {"host, own part 1", &part1, ParamIds::AddPart(kCutoff, 1), true},
        {"host of part 0 in part 1", &part1, kCutoff, false},
        {"host of part 2 in part 1", &part1, ParamIds::AddPart(kCutoff, 2), false},
        {"host of part 1 in part 0", &part0, ParamIds::AddPart(kCutoff, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Controller().GetParamFromId(*c.slot, c.id) != nullptr, c.found) << c.what;
    // Both ids carry the same index, so finding something for each is not enough: they must also
    // be different objects.
    EXPECT_NE(Controller().GetParamFromId(part0, kLevel), Controller().GetParamFromId(part1, ParamIds::AddPart(kLevel, 1)));
}

TEST_F(ControllerLookups, PresetValuesOnlyOfTheDescribedKindAndSize)
{
    auto context = Controller().MakeSlotData(0, 0);
    struct Case {
        const char* what;
        uint32_t id;
        ParamValue value;
        bool taken;
    };
    // "Data8" is described with 8 bytes, so 10 are refused and 3 are taken. "Variable" is
    // described with 4 but has the variable size flag, so its 20 bytes are taken.
    const std::vector<Case> cases = {
        {"float into data", kData8, ParamValue::FromFloat(0.5f), false},
        {"data into float", kCutoff, ParamValue::FromData("ab", 2), false},
        {"data larger than described", kData8, ParamValue::FromData("0123456789", 10), false},
        {"missing parameter", ParamIds::Make(0, 40, true), ParamValue::FromData("ab", 2), false},
        {"smaller data", kData8, ParamValue::FromData("xyz", 3), true},
        {"variable size data", kVariable, ParamValue::FromData("0123456789abcdefghij", 20), true},
        {"equal float still marks", kLevel, ParamValue::FromFloat(0.75f), true},
        {"host float", kCutoff, ParamValue::FromFloat(0.125f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missing parameter has no descriptor of its own and borrows that of "Data8", which
        // would accept the 2 bytes offered. The refusal can therefore come only from the parameter
        // not being there.
        const uint32_t descriptorId = c.id == ParamIds::Make(0, 40, true) ? kData8 : c.id;
        // A copy is passed because the call changes its argument when it takes the value; the case
        // keeps the original for the comparisons below.
        ParamValue value = c.value;
        const bool exists = Controller().GetParamFromId(context, c.id) != nullptr;
        // The mark is cleared first so that a mark seen afterwards was set by this call. That is
        // what makes the equal float a real case: 0.75 over 0.75 changes no value but still has to
        // mark the parameter.
        if (exists)
            ClearChangedMark(c.id);
        const ParamValue before = exists ? Parameter(c.id).GetValue() : ParamValue();
        EXPECT_EQ(Ondrel::WrapperLib::SetParamValueFromPreset(context, Descriptor(descriptorId), 2, c.id, value),
                  c.taken);
        if (!c.taken) {
            EXPECT_EQ(value, c.value); // left as it was
            if (exists) {
                EXPECT_EQ(Parameter(c.id).GetValue(), before);
                EXPECT_FALSE(Parameter(c.id).HasChanged());
            }
            continue;
        }
        EXPECT_EQ(Parameter(c.id).GetValue(), c.value);
        EXPECT_TRUE(Parameter(c.id).HasChanged());
        // A value that was taken leaves 0.0 behind in the caller's variable, as a 4-byte float
        // even where it held data before. Callers must not use it again as the preset's value.
        EXPECT_TRUE(value.IsFloat());
        EXPECT_EQ(value.GetSize(), sizeof(float));
        EXPECT_EQ(value, 0.0f);
    }
    // The host sees the new value of its parameter.
    EXPECT_FLOAT_EQ(static_cast<float>(Controller().getParamNormalized(kCutoff)), 0.125f);
}

TEST_F(ControllerLookups, MetadataOfParametersAndDescriptors)
{
    BaseController& controller = Controller();
    // Display names: an empty text restores the descriptor's.
    controller.SetParamDisplayName(kCutoff, "Brightness");
    EXPECT_EQ(Parameter(kCutoff).GetName(), "Brightness");
    controller.SetParamDisplayName(kCutoff, "");
    EXPECT_EQ(Parameter(kCutoff).GetName(), "Cutoff Shown");
    controller.SetParamDisplayName(kLevel, "");
    EXPECT_EQ(Parameter(kLevel).GetName(), "Level Shown");

    controller.SetParamDefaultValue(kCutoff, 0.9f);
    EXPECT_EQ(Parameter(kCutoff).GetDefaultValue(), 0.9f);
    EXPECT_EQ(Descriptor(kCutoff).mDefaultValue, 0.5f); // the descriptor keeps its default

    // Units: the object, the host's record and the instance's own record; the
    // descriptor every instance shares keeps its units.
    const std::string sharedUnit = Descriptor(kCutoff).mUnit;
    controller.SetParamUnits(kCutoff, "kHz");
    EXPECT_EQ(Parameter(kCutoff).GetUnit(), "kHz");
    // The host's record holds UTF-16 text. "kHz" fills indices 0 to 2, so the zero at index 3 also
    // checks the terminator.
    const auto& hostUnits = dynamic_cast<VstParam&>(Parameter(kCutoff)).getInfo().units;
    EXPECT_EQ(hostUnits[0], u'k');
    EXPECT_EQ(hostUnits[3], 0);
    EXPECT_EQ(controller.GetParamUnit(kCutoff), "kHz");
    EXPECT_EQ(Descriptor(kCutoff).mUnit, sharedUnit);
    controller.SetParamUnits(kLevel, "dB");
    EXPECT_EQ(controller.GetParamUnit(kLevel), "dB"); // an internal parameter too
    EXPECT_NE(Descriptor(kLevel).mUnit, "dB");

    // Knob mapping of a host parameter and of the instance's record.
    Ondrel::MappingTools::PotardMappingVariant mapping;
    mapping.SetRange(20.0f, 20000.0f);
    // The shared maximum is read before the mapping is set; read afterwards, it could not show
    // whether the setter had changed the descriptor.
    const float sharedMax = Descriptor(kCutoff).mMapping.GetMax();
    controller.SetParamMapping(kCutoff, mapping);
    EXPECT_EQ(dynamic_cast<VstParam&>(Parameter(kCutoff)).GetMapping().GetMax(), 20000.0f);
    EXPECT_EQ(controller.GetParamMapping(kCutoff).GetMax(), 20000.0f);
    EXPECT_EQ(Descriptor(kCutoff).mMapping.GetMax(), sharedMax);

    // Ids beyond the slots change nothing and report the part they name.
    controller.SetParamUnits(3000000u, "x");
    EXPECT_TRUE(mLog.Contains("out of range param id 3000000. Deduced slot id :3"));
    // There is nothing to compare for these ids. The calls only have to return, since an exception
    // would fail the test: the setters ignore an unknown id, where GetParamInterface(999u) throws.
    controller.SetParamMapping(ParamIds::kInvalid, mapping);
    controller.SetParamDisplayName(ParamIds::kInvalid, "x");
    controller.SetParamDefaultValue(999u, 0.1f);
}

TEST_F(ControllerLookups, DescriptorFlagsByName)
{
    const BaseController& controller = Controller();
    struct Case {
        const char* name;
        uint64_t flag;
        bool expected;
        float defaultWritten; // -1: not written
    };
    // The default is written whenever the name is known and the default is a float, whatever the
    // answer about the flag: "Cutoff" is not an optimised parameter, yet its 0.5 is written.
    // Callers cannot take a written value as a yes.
    const Case cases[] = {
        {"Optimized", ParamFlags::kOptimizedSave, true, 0.25f},
        {"Cutoff", ParamFlags::kOptimizedSave, false, 0.5f},
        {"Cutoff", ParamFlags::kSavedInState, true, 0.5f},
        {"Cutoff", ParamFlags::kSavedInPreset, true, 0.5f},
        {"Preset On Macro", ParamFlags::kSavedInPreset, false, 0.0f}, // the macro flag wins
        {"Reset", ParamFlags::kResetOnLoad, true, -1.0f},
        {"Data8", ParamFlags::kSavedInState, true, -1.0f},           // data default: none written
        {"Unknown", ParamFlags::kSavedInState, false, -1.0f},
    };
    for (const Case& c : cases) {
        float value = -1.0f;
        // The kResetOnLoad case passes no address for the default, to cover the call without one;
        // the variable then keeps its -1.
        const bool withDefault = c.flag != ParamFlags::kResetOnLoad;
        EXPECT_EQ(controller.TestParamFlagByName(c.name, c.flag, withDefault ? &value : nullptr, kInstrument),
                  c.expected)
            << c.name << " " << c.flag;
        EXPECT_EQ(value, c.defaultWritten) << c.name;
    }
    float value = 0.0f;
    EXPECT_TRUE(controller.IsOptimizedSaveParam("Optimized", value, kInstrument));
    EXPECT_TRUE(controller.IsSavedInStateParam("Cutoff", value, kInstrument));
    EXPECT_FALSE(controller.IsSavedInPresetParam("Preset On Macro", value, kInstrument));
    EXPECT_TRUE(controller.IsResetOnLoadParam("Reset", kInstrument));
    EXPECT_TRUE(controller.ParamNameExists("Level", kInstrument));
    // "Level" exists only under the declared instrument, so the name alone must not be enough to
    // find it.
    EXPECT_FALSE(controller.ParamNameExists("Level", kInstrument + 1));
    EXPECT_FALSE(controller.ParamNameExists("Nothing", kInstrument));
}

TEST_F(ControllerLookups, HostParameterRecordAndSmallQueries)
{
    BaseController& controller = Controller();
    // The outputs start with values other than the expected zeros, so a call that returned true
    // without writing them would fail.
    uint8_t flags = 9;
    int64_t items = -1;
    std::string name;
    ASSERT_TRUE(controller.GetVstParamInfo(kCutoff, flags, items, name));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(name, "Cutoff Shown"); // the title a host shows
    // An internal parameter, a missing index, an empty part and the invalid id: only an existing
    // host parameter has a record to return.
    for (uint32_t id : {kLevel, 999u, 1000000u, ParamIds::kInvalid})
        EXPECT_FALSE(controller.GetVstParamInfo(id, flags, items, name)) << id;

    EXPECT_FALSE(controller.IsBusy());
    EXPECT_EQ(controller.GetCurrentSlotTable(), 0);
    EXPECT_EQ(controller.GetLoadRequestId(), 0);
    EXPECT_FALSE(controller.IsAaxWrapper());
}

TEST_F(ControllerLookups, MpeSettingsFollowTheirParameters)
{
    BaseController& controller = Controller();
    EXPECT_FALSE(controller.IsMpeEnabled());
    EXPECT_EQ(controller.GetMpeGlobalChannel(), 0);
    EXPECT_EQ(controller.GetMpeNoteChannelCount(), 15);
    EXPECT_EQ(controller.GetMpeSlideController(), 74);

    struct Case {
        uint32_t id;
        float value;
        int (*read)(const BaseController&);
        int expected;
        bool changed;
    };
    const auto enabled = [](const BaseController& c) { return static_cast<int>(c.IsMpeEnabled()); };
    const auto global = [](const BaseController& c) { return c.GetMpeGlobalChannel(); };
    const auto notes = [](const BaseController& c) { return c.GetMpeNoteChannelCount(); };
    const auto slide = [](const BaseController& c) { return c.GetMpeSlideController(); };
    // The order of the cases matters, because the controller keeps each setting from one case to
    // the next and "changed" refers to the setting, not the parameter. Going from 0.5 to 0.7
    // leaves MPE enabled, so nothing changed. Note channels follow 1 + 14 × value (0.5 gives 8),
    // and the slide controller follows 119 × value, rounded (0.5 gives 59.5, so 60).
    const Case cases[] = {
        {kMpeEnabled, 0.5f, enabled, 1, true},
        {kMpeEnabled, 0.7f, enabled, 1, false},
        {kMpeEnabled, 0.49f, enabled, 0, true},
        {kMpeGlobalChannel, 0.5f, global, 0, false},
        {kMpeGlobalChannel, 0.51f, global, 15, true},
        {kMpeNoteChannels, 1.0f, notes, 15, false},
        {kMpeNoteChannels, 0.0f, notes, 1, true},
        {kMpeNoteChannels, 0.5f, notes, 8, true},
        {kMpeSlide, 1.0f, slide, 119, true},
        {kMpeSlide, 0.5f, slide, 60, true},
        {kMpeSlide, 0.0f, slide, 0, true},
    };
    for (const Case& c : cases) {
        // Set() notifies nobody, so the explicit UpdateMpeSetting call below is what carries the
        // value into the setting.
        Set(c.id, ParamValue::FromFloat(c.value));
        EXPECT_EQ(controller.UpdateMpeSetting(c.id), c.changed) << c.id << " at " << c.value;
        EXPECT_EQ(c.read(controller), c.expected) << c.id << " at " << c.value;
    }
    EXPECT_FALSE(controller.UpdateMpeSetting(kCutoff));
    EXPECT_FALSE(controller.UpdateMpeSetting(ParamIds::kInvalid));
}

TEST_F(ControllerLookups, SlotPreferencesStoreWhatDiffersFromItsDefault)
{
    BaseController& controller = Controller();
    // This is a reference to the slot's own preferences, so the lookup below sees the result of
    // each later save without fetching them again.
    const auto& preferences = controller.GetSlot(0, 0).mPreferences;
    const auto stored = [&preferences](const std::string& name) {
        for (const auto& [key, value] : preferences.GetParamValues())
            if (key == name)
                return value;
        // -1 means "not stored"; the stored values used here are never negative.
        return -1.0f;
    };
    // Saving all: the optimised float at its default is left out; data always goes in.
    controller.SaveSlotPreferences(0);
    EXPECT_EQ(stored("Optimized"), -1.0f);
    ASSERT_EQ(preferences.GetDataValues().size(), 1u);
    EXPECT_EQ(preferences.GetDataValues()[0].second.size(), 8u);
    Set(kOptimized, ParamValue::FromFloat(0.5f));
    controller.SaveSlotPreferences(0);
    EXPECT_EQ(stored("Optimized"), 0.5f);
    // One parameter by id, whatever its flags.
    Set(kOptimized, ParamValue::FromFloat(0.25f));
    controller.SaveSlotPreferences(0, kOptimized);
    // 0.25 is the parameter's default, which saving the whole slot left out above. Saving by id
    // writes it all the same and replaces the 0.5 stored before.
    EXPECT_EQ(stored("Optimized"), 0.25f);
    controller.SaveSlotPreferences(0, 3000000u);
    EXPECT_TRUE(mLog.Contains("out of range param id 3000000. Deduced slot id :3"));

    // An empty slot saves nothing and succeeds; a slot that does not exist fails.
    EXPECT_TRUE(controller.SaveSlotPreferences(1));
    EXPECT_TRUE(controller.SaveSlotPreferences(2, ParamIds::Make(2, 0, false)));
    // Slots 1 and 2 exist but hold nothing, which counts as success. 3 and -1 lie outside the
    // table on either side, and a valid parameter id does not make up for a bad slot.
    EXPECT_FALSE(controller.SaveSlotPreferences(3));
    EXPECT_FALSE(controller.SaveSlotPreferences(-1, kOptimized));
}

// With the instrument's own contents file and a real start-up.
class ControllerLookupsStarted : public ::testing::Test {
protected:
    void SetUp() override
    {
        mInstance = BaseController::CreateInstance(nullptr);
        Controller().LoadDescriptionFiles("Orvex V3.so");
    }
    void TearDown() override { mInstance->release(); }
    BaseController& Controller() const
    {
        return *static_cast<BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    FUnknown* mInstance = nullptr;
};

TEST_F(ControllerLookupsStarted, NewTitlesAndUnitsAreAnnouncedOnlyForHostParametersOfAStartedInstance)
{
    NamedHostApplication host(u"Ondrel AAX Wrapper");
    RecordingComponentHandler handler;
    BaseController& controller = Controller();
    ASSERT_EQ(controller.setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(controller.initialize(&host), kResultOk);
    EXPECT_TRUE(controller.IsAaxWrapper());
    // The handler came before the start-up: it hears of the latency first.
    ASSERT_TRUE(handler.HostSetsUntilCalls(controller, 1)) << "no latency announcement within 30 s";
    EXPECT_EQ(handler.Calls(), std::vector<std::string>{"restart " + std::to_string(Vst::kLatencyChanged)});
    handler.Clear();

    // Three renames lead to a single restart call: the repeated title changes nothing, and the
    // host does not list the internal parameter. The exact comparison of the recorded calls would
    // fail on an extra one.
    controller.SetParamDisplayName(0, "Renamed");
    controller.SetParamDisplayName(0, "Renamed"); // unchanged: nothing to announce
    controller.SetParamDisplayName(ParamIds::Make(0, 0, true), "Renamed internal");
    ASSERT_TRUE(handler.HostSetsUntilCalls(controller, 1)) << "no titles-changed restart within 30 s";
    EXPECT_EQ(handler.Calls(), std::vector<std::string>{"restart " + std::to_string(Vst::kParamTitlesChanged)});
    // The internal parameter did take its new name; only the announcement was left out.
    EXPECT_EQ(controller.GetParamInterface(ParamIds::Make(0, 0, true))->GetName(), "Renamed internal");
    // New units are announced the same way.
    handler.Clear();
    controller.SetParamUnits(0, "kHz");
    controller.SetParamUnits(0, "kHz");
    controller.SetParamUnits(ParamIds::Make(0, 0, true), "kHz");
    ASSERT_TRUE(handler.HostSetsUntilCalls(controller, 1)) << "no titles-changed restart within 30 s";
    EXPECT_EQ(handler.Calls(), std::vector<std::string>{"restart " + std::to_string(Vst::kParamTitlesChanged)});
    EXPECT_EQ(handler.CallsOffMakersThread(), 0) << "the host heard from a thread not its own";

    ASSERT_EQ(controller.terminate(), kResultOk);
    // The handler lives in this function while the controller is released only in TearDown, so it
    // is detached before it goes out of scope.
    controller.setComponentHandler(nullptr);
}

TEST_F(ControllerLookupsStarted, ListenersOfASecondStartUpLeaveWhenDestroyed)
{
    NamedHostApplication host(u"Orvex Lookups Host");
    BaseController& controller = Controller();
    ASSERT_EQ(controller.initialize(&host), kResultOk);
    ASSERT_EQ(controller.terminate(), kResultOk);
    ASSERT_EQ(controller.initialize(&host), kResultOk);
    // The registry is taken after the second start-up, so that the check concerns the one now in
    // use and not the one of the first run.
    const auto& registry = *controller.MakeSlotData(0, 0).listenerRegistry;
    {
        CountingListener listener;
        controller.GetParamInterface(0, &listener);
        ASSERT_TRUE(registry.GetActiveMap(0).contains(0u));
    }
    // The destroyed listener must be gone, or the next change would call it.
    EXPECT_FALSE(registry.GetActiveMap(0).contains(0u));
    controller.GetParamInterface(0)->NotifyListeners(ParamValue::FromFloat(0.5f), 2);
    ASSERT_EQ(controller.terminate(), kResultOk);
}

} // namespace

namespace {

// Only the reserved ids part 0 really has are subscribed, each once, and the
// controller's listener then hears their changes.
TEST_F(ControllerLookups, ControllerSubscribesToTheReservedParametersItHas)
{
    Controller().SubscribeToReservedParams();
    Controller().SubscribeToReservedParams(); // a second pass adds nothing
    const auto& subscriber = Controller().GetReservedSubscriber();
    const auto& registrations = subscriber.GetRegistrations();
    EXPECT_TRUE(registrations.contains(kGuiVisible));
    EXPECT_TRUE(registrations.contains(kMpeEnabled));
    // Being a parameter of part 0 is not enough to be subscribed: "Cutoff" and "Level" exist but
    // have no reserved name.
    EXPECT_FALSE(registrations.contains(kCutoff));
    EXPECT_FALSE(registrations.contains(kLevel));
    EXPECT_EQ(registrations.size(), 5u); // the four MPE settings and "GUI Visible"

    Parameter(kGuiVisible).SetValue(ParamValue::FromFloat(0.0f), 2, BaseParameter::kNotifyAlways);
    // One change gives one notification although the subscription ran twice, so the second pass
    // did not register the listener again.
    EXPECT_EQ(subscriber.GetNotificationCount(), 1u);
}

} // namespace
