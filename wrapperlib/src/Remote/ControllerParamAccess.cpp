#include "Remote/ControllerParamAccess.h"

#include "CSingleton.h"
#include "Mapping/ParamMappingMgr.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Remote/MacroMappingTree.h"
#include "VST3/BaseController.h"

#include <set>

namespace Ondrel::WrapperLib {

ControllerParamAccess::ControllerParamAccess(BaseController& controller, std::array<ConsoleParamNames, 3>& names)
    : mController(controller)
    , mNames(names)
{
}

std::uint32_t ControllerParamAccess::SlotInstrument(std::uint32_t part) const
{
    return mController.GetSlotEngineId(part);
}

std::uint32_t ControllerParamAccess::OwnInstrument() const
{
    return BaseController::kOwnInstrumentId;
}

const ParameterDescriptor& ControllerParamAccess::Descriptor(std::uint32_t id) const
{
    return mController.GetParamDescriptor(id);
}

float ControllerParamAccess::NormalizedValue(std::uint32_t id)
{
    return mController.GetParamNormalizedValue(id);
}

ParamValue ControllerParamAccess::CurrentValue(std::uint32_t id)
{
    const ParamInterface* parameter = mController.FindParamInterface(id);
    return parameter != nullptr ? parameter->GetValue() : ParamValue();
}

void ControllerParamAccess::SetValue(std::uint32_t id, ParamValue& value)
{
    mController.SetParamValue(BaseController::kSourceController, id, value);
}

std::string ControllerParamAccess::ParamNamesFor(std::uint32_t part, std::string_view prefix)
{
    if (part >= mNames.size())
        return {};
    ConsoleParamNames& names = mNames[part];
    names.BuildIfEmpty([&](ConsoleParamNames& set) {
        const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(SlotInstrument(part));
        if (descriptors == nullptr)
            return;
        for (const ParameterDescriptor& descriptor : descriptors->GetVstDescriptors())
            set.Insert(descriptor.mName);
        for (const ParameterDescriptor& descriptor : descriptors->GetInternalDescriptors())
            set.Insert(descriptor.mName);
    });
    return names.Complete(prefix);
}

std::string ControllerParamAccess::ParamDisplayName(std::uint32_t id) const
{
    const std::string& name = Descriptor(id).mName;
    const std::uint32_t part = ParamIds::GetPart(id);
    return part == 0 ? name : InstrumentParamDescArray::MakeSlotParamKey(part, name);
}

std::vector<std::string> ControllerParamAccess::MappedParamNames()
{
    std::set<std::int32_t> sources;
    mController.GetParamMappingMgr().CollectAllSourceIds(sources);
    std::vector<std::string> names;
    names.reserve(sources.size());
    for (const std::int32_t source : sources)
        names.push_back(ParamDisplayName(static_cast<std::uint32_t>(source)));
    return names;
}

void ControllerParamAccess::AppendMappingTree(std::string& text, std::uint32_t id, int depth)
{
    const ParamMappingMgr& mappings = mController.GetParamMappingMgr();
    const MacroMappingTree::Source source{
        [this](std::uint32_t parameter) { return ParamDisplayName(parameter); },
        [this](std::uint32_t parameter) { return NormalizedValue(parameter); },
        [&mappings](std::uint32_t parameter, int index) -> std::optional<std::uint32_t> {
            std::uint32_t destination = 0;
            if (index < 0 || !mappings.GetMappedDestinationParamIdAt(parameter, destination, static_cast<std::uint32_t>(index)))
                return std::nullopt;
            return destination;
        },
    };
    MacroMappingTree::Append(text, source, id, depth, "");
}

} // namespace Ondrel::WrapperLib
