#pragma once

// A controller started with a part-0 actions file of the test's own (written
// as "Orvex V3_actions.xml" beside a copy of its contents file, with a few test
// parameters added) or with the instrument's own file, whose setter records
// every write.
#include "ControllerSetterTestSupport.h"
#include "PresetFileSupport.h"

#include "Actions/IParamAction.h"
#include "Params/ParamValue.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"
#include "VST3/state/SlotData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

// Every write that passes the setter, in order.
class RecordingSetterController : public Ondrel::WrapperLib::BaseController {
public:
    struct Write {
        int32_t tag;
        uint32_t id;
        Ondrel::WrapperLib::ParamValue value;
    };
    bool SetParamValue(int32_t sourceTag, uint32_t id, Ondrel::WrapperLib::ParamValue& value) override
    {
        mWrites.push_back({sourceTag, id, value});
        return Ondrel::WrapperLib::BaseController::SetParamValue(sourceTag, id, value);
    }
    // Gestures as "begin|end tag id value", with the parameter's value at that moment:
    // a write inside the gesture shows as the value changing between the two.
    using Ondrel::WrapperLib::BaseController::BeginEdit;
    using Ondrel::WrapperLib::BaseController::EndEdit;
    void BeginEdit(int32_t sourceTag, uint32_t id) override
    {
        RecordGesture("begin", sourceTag, id);
        Ondrel::WrapperLib::BaseController::BeginEdit(sourceTag, id);
    }
    void EndEdit(int32_t sourceTag, uint32_t id) override
    {
        RecordGesture("end", sourceTag, id);
        Ondrel::WrapperLib::BaseController::EndEdit(sourceTag, id);
    }
    // What the engine path is handed: (id, value) of every float sent to the processor.
    void SendParamDataToProcessor(uint32_t id, const Ondrel::WrapperLib::ParamValue& value,
                                  int32_t caughtUpHelper = -1) override
    {
        if (value.IsFloat())
            mEngineSends.emplace_back(id, value.GetFloat());
        Ondrel::WrapperLib::BaseController::SendParamDataToProcessor(id, value, caughtUpHelper);
    }
    std::vector<Write> mWrites;
    std::vector<std::string> mGestures;
    std::vector<std::pair<uint32_t, float>> mEngineSends;

private:
    void RecordGesture(const char* kind, int32_t sourceTag, uint32_t id)
    {
        mGestures.push_back(std::string(kind) + " " + std::to_string(sourceTag) + " " + std::to_string(id) + " " +
                            std::to_string(GetParamNormalizedValue(id)));
    }
};

// Internal parameters of the tests: floats, two data blocks and discrete selectors of three and five items.
inline constexpr char kActionTestParams[] =
    "<param name='T_A' defaultvalnorm='0'/><param name='T_B' defaultvalnorm='0'/>"
    "<param name='T_C' defaultvalnorm='0.25'/><param name='T_LOCK' defaultvalnorm='0' savedinpreset='0'/>"
    "<param name='T_DATA' datasize='4'/><param name='T_DATA2' datasize='4'/>"
    "<param name='T_SEL' default_item='0'><item text='a'/><item text='b'/><item text='c'/></param>"
    "<param name='T_SEL5' default_item='0'><item text='1'/><item text='2'/><item text='3'/><item text='4'/>"
    "<item text='5'/></param>";

// An exception's text without the "(file.cpp:line)" of its throw site.
inline std::string MessageWithoutSite(const std::string& text)
{
    const size_t site = text.rfind('(');
    if (site != std::string::npos && text.back() == ')' && text.find(".cpp:", site) != std::string::npos)
        return text.substr(0, site);
    return text;
}

inline std::string ActionsFile(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>" + body + "</rootnode>\n";
}

class ControllerWithActions : public StartedControllerT<RecordingSetterController> {
protected:
    using Base = StartedControllerT<RecordingSetterController>;
    using ParamValue = Ondrel::WrapperLib::ParamValue;

    // Started by Start, with the actions file the test gives.
    void SetUp() override {}
    void TearDown() override
    {
        if (mStarted)
            Base::TearDown();
    }
    void Start(const std::string& actions)
    {
        mContents.AddInternalParams(kActionTestParams);
        WriteActions(actions);
        StartWithInstrumentActions();
    }
    // Started with the actions file the resource folder holds: the instrument's own, unless written.
    void StartWithInstrumentActions()
    {
        Base::SetUp();
        mStarted = true;
        mController->mWrites.clear();
    }
    void WriteActions(const std::string& actions) const
    {
        std::ofstream(mContents.Folder() + "/Orvex V3_actions.xml", std::ios::trunc) << ActionsFile(actions);
    }
    // The file read again for part 0 with these actions (added to what it has);
    // the message of what it throws, without its site, or "".
    std::string ReadAgain(const std::string& actions)
    {
        WriteActions(actions);
        try {
            Ondrel::WrapperLib::SlotData part = mController->MakeSlotData(0, 0);
            mController->CreateAndAddAllParamActions(part, "");
        } catch (const std::exception& error) {
            return MessageWithoutSite(error.what());
        }
        return {};
    }
    // The newest action of part 0's general list as its class; null when it is another.
    template <class Action>
    const Action* Newest() const
    {
        const auto& list = mController->GetSlot(0, 0).mActions;
        return list.empty() ? nullptr : dynamic_cast<const Action*>(list.back().get());
    }
    float Value(const std::string& name) const { return mController->GetParamNormalizedValue(IdOf(name)); }
    Ondrel::WrapperLib::PresetManager& Manager() const { return *mController->GetPresetManager(); }
    // The preset file loaded as the browser loads one (asynchronously), to its end.
    void LoadPresetFile(const std::string& path)
    {
        Manager().LoadPresetFromInfo(Request(path, true));
        ASSERT_TRUE(DispatchUntil(
            [&] { return Manager().GetCurrentPresetPath() == path && !Manager().IsPresetLoading(); }));
    }
    // A change from elsewhere (tag 2 unless told).
    void Set(const std::string& name, float value, int32_t tag = Ondrel::WrapperLib::BaseController::kSourceController)
    {
        ParamValue v = ParamValue::FromFloat(value);
        mController->SetParamValue(tag, IdOf(name), v);
    }
    // The writes since the last call, as "tag id value" ("data" for a data value).
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> lines;
        for (const auto& write : mController->mWrites)
            lines.push_back(std::to_string(write.tag) + " " + std::to_string(write.id) + " " +
                            (write.value.IsFloat() ? std::to_string(write.value.GetFloat()) : std::string("data")));
        mController->mWrites.clear();
        return lines;
    }
    static std::string W(int32_t tag, const std::string& name, float value)
    {
        return std::to_string(tag) + " " + std::to_string(IdOf(name)) + " " + std::to_string(value);
    }

    bool mStarted = false;
};
