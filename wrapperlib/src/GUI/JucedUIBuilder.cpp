/*
 * Links the widgets of one part to the parameters of the plug-in's controller. Parameter names are
 * looked up in the table of the part's engine and become ids that hold the index, the part offset
 * and, for internal parameters, the top bit. The binding methods hand such ids to the controller,
 * while the parameter dump walks the same table and adds the offset just to read values. Ids are
 * int in the builder's interface and uint32_t towards the controller, so an internal id is
 * negative on the builder's side.
 */
#include "GUI/JucedUIBuilder.h"

#include "log/CException.h"
#include "files/FileReplacement.h"
#include "GUI/JucedGuiParamController.h"
#include "GUI/MacroContentPanel.h"
#include "GUI/ParamSelector.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptors.h"
#include "Params/ParameterDescriptor.h"
#include "files/PathUtils.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"
#include "VST3/controller/ControllerLog.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdio>
#include <iomanip>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace Ondrel::WrapperLib {
namespace {

// Distance between the ids of neighbouring parts: index 15 is id 15 in part 0 and 2000015 in part
// 2.
constexpr uint32_t kPartOffset = 1000000;
// Marks an internal parameter. The part offset is added below this bit, so 0x80000003 in part 1
// becomes 0x800F4243 and still counts as internal.
constexpr uint32_t kInternalBit = 0x80000000u;

} // namespace

JucedUIBuilder::JucedUIBuilder(BaseController* controller, int32_t slot,
                               JuceOndrelLib::DeclarativeUI::SmartComponent* root, PresetManager* presetManager)
    // The MIDI store's shape is checked against the GUI's.
    : UIBuilder(presetManager, static_cast<JuceOndrelLib::IMidiAssignmentManager*>(controller), root, slot),
      mController(controller), mSlot(slot)
{
}

JuceOndrelLib::DeclarativeUI::IParameterController*
JucedUIBuilder::CreateParameterController(int parameterId, JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                                          JuceOndrelLib::DeclarativeUI::IViewControlled* binding)
{
    // The cast keeps the bit pattern, so a negative int turns back into an id with the top bit
    // set.
    return JucedGuiParamController::Create(mController, static_cast<uint32_t>(parameterId), owner, binding);
}

void JucedUIBuilder::RebindParameterController(JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                               int parameterId)
{
    auto* binding = dynamic_cast<JucedGuiParamController*>(controller);
    // A null controller or one of another type fails the cast and is left alone.
    if (binding == nullptr)
        return;
    const auto newId = static_cast<uint32_t>(parameterId);
    // Must be read before Rebind, which replaces the id the registration is still filed under.
    const uint32_t oldId = binding->GetParamId();
    binding->Rebind(newId, &mController->GetParamDescriptor(newId));
    // With an unchanged id the binding has still received the descriptor again, but its
    // registration already fits and stays put.
    if (newId != oldId)
        mController->ChangeRegisteredController(binding, oldId, newId);
}

int JucedUIBuilder::GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal)
{
    const uint32_t engine = mController->GetSlotEngineId(static_cast<uint32_t>(mSlot));
    const auto index = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(engine, paramName);
    const uint32_t result = index ? *index + static_cast<uint32_t>(mSlot) * kPartOffset : 0;
    // The build pass copies the flag into the shared context; outside a build the flag itself holds.
    const bool strict = mShared.mStrictParamNames || (mFlags & kFlagStrictParamNames) != 0;
    // A lenient lookup leaves before the flag is written, so internal keeps the caller's value
    // here.
    if (!strict)
        return static_cast<int>(result);
    if (index) {
        internal = (result & kInternalBit) != 0;
        return static_cast<int>(result);
    }
    // Nothing was found to derive the kind from, so the wording depends on the value of internal
    // that the caller passed in.
    throw Ondrel::CException(std::string(internal ? "Internal" : "Vst") + " Parameter (name:" + paramName +
                                 ",idx:-1) not defined for component " + componentName,
                             "wrapperlib/src/GUI/JucedUIBuilder", 55);
}

JuceOndrelLib::DeclarativeUI::SmartComponent* JucedUIBuilder::CreateCustomComponent(rapidxml::xml_node<char>* node,
                                                                                    const std::string& name)
{
    if (node == nullptr || mController == nullptr)
        return nullptr;
    // Built with the length because rapidxml names need not end in a zero byte, depending on the
    // parse flags.
    const std::string_view tag(node->name(), node->name_size());
    // Both tags return a raw pointer that the caller has to take over; release() gives up the
    // smart pointer's hold so the component outlives this call.
    if (tag == "param-selector")
        return ParamSelector::Create(node, name, mController->GetParamMappingMgr(), mShared).release();
    if (tag == "macro-content-panel")
        return new MacroContentPanel(name, mController->GetParamMappingMgr());
    return nullptr;
}

void JucedUIBuilder::WriteParamInfos(bool all)
{
    std::string desktop;
    PathUtils::GetSpecialFolder(SpecialFolder::Desktop, desktop);
    std::string text;
    ControllerLog().LogArgs("gui", CLog::kNotice, "Parameters Infos");
    const uint32_t engine = mController->GetSlotEngineId(static_cast<uint32_t>(mSlot));
    const auto& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    // Null when the engine has no table. Both counts below then become 0 and an empty text is
    // written.
    const ParameterDescriptors* descriptors = table.Find(engine);
    const uint32_t partOffset = static_cast<uint32_t>(mSlot) * kPartOffset;

    auto write = [&](uint32_t id, const ParameterDescriptor& descriptor) {
        std::ostringstream line;
        // setw applies to the next output alone, so the last one stays pending and pads the value,
        // or the question mark that replaces it.
        line << std::left << "Param: " << std::setw(20) << descriptor.mName << " - Id:" << std::setw(6) << id
             << " - Val: " << std::setw(6);
        // The value lives under the part's own id; the file keeps the id without the offset.
        try {
            line << mController->GetParamInterface(id + partOffset)->GetValue().GetFloat();
        } catch (const std::out_of_range&) {
            // One parameter without a value costs a log entry and not the whole dump.
            ControllerLog().LogArgs("gui", CLog::kError, "Parameters Infos: no value for parameter ", descriptor.mName,
                                    " id:", id + partOffset);
            line << "?";
        }
        line << "\n";
        if (descriptor.mItemList != nullptr)
            for (const auto& item : descriptor.mItemList->mItemNames)
                line << " ---- " << item << "\n";
        text += line.str();
    };

    const size_t vstCount = descriptors != nullptr ? table.GetVstParamCount(engine) : 0;
    for (size_t i = 0; i < vstCount; ++i) {
        const ParameterDescriptor& descriptor = descriptors->GetDescriptor(static_cast<uint32_t>(i));
        // Skipped helpers still use up their index, so the ids printed after them remain correct.
        if (!all && descriptor.mName.find("MIDI CC helper ") != std::string::npos)
            continue;
        write(static_cast<uint32_t>(i), descriptor);
    }
    const size_t internalCount = descriptors != nullptr ? table.GetInternalParamCount(engine) : 0;
    for (size_t i = 0; i < internalCount; ++i) {
        // Internal indexes count from 0 again; the bit keeps index 2 (0x80000002) apart from the
        // ordinary parameter 2, both in the descriptor lookup and in the file.
        const uint32_t id = static_cast<uint32_t>(i) | kInternalBit;
        write(id, descriptors->GetDescriptor(id));
    }
    // The text is complete before the file is touched, so an exception that escapes the loops
    // leaves an earlier dump as it was.
    ReplaceFileContents(desktop + "/param.txt", text);
    ControllerLog().LogArgs("gui", CLog::kNotice, "Parameters Infos Done");
}

} // namespace Ondrel::WrapperLib
