/*
 * Keeps parameters in a vector and moves their values to and from a preset record by name. A
 * parameter id is a position in that vector, so access by id checks the range first. ApplyPreset
 * gathers the ids, applies them as a list and then makes a deferred pass, while mode and group
 * copy requests only leave a line in mCalls.
 */
#include "StubPresetParamWrapper.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "PresetData.h"

namespace Ondrel {

void StubPresetParamWrapper::PreparePresetRecord(PresetData& /*preset*/, int /*part*/, int /*recordSet*/) {}

void StubPresetParamWrapper::ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int)
{
    if (parameterId >= mParameters.size())
        return;
    Parameter& parameter = mParameters[parameterId];
    // A parameter that the record does not hold keeps its current value.
    if (const auto found = preset.parameters.find(parameter.name); found != preset.parameters.end())
        parameter.value = found->second;
}

void StubPresetParamWrapper::StoreParameterInPreset(PresetData& preset, unsigned parameterId, int)
{
    if (parameterId < mParameters.size())
        preset.parameters[mParameters[parameterId].name] = mParameters[parameterId].value;
}

std::string StubPresetParamWrapper::GetParamName(unsigned parameterId)
{
    return parameterId < mParameters.size() ? mParameters[parameterId].name : std::string();
}

int StubPresetParamWrapper::GetParamGroup(unsigned parameterId)
{
    return parameterId < mParameters.size() ? mParameters[parameterId].group : 0;
}

std::vector<unsigned> StubPresetParamWrapper::GetParamIds(int /*part*/, int /*recordSet*/)
{
    std::vector<unsigned> ids;
    for (unsigned id = 0; id < mParameters.size(); ++id)
        ids.push_back(id);
    return ids;
}

bool StubPresetParamWrapper::ApplyPreset(PresetData& preset, int part, int recordSet)
{
    // A multi-part preset in mode 0 takes the ids of part 0, while the apply call below still gets
    // the part that was asked for.
    const int parameterPart =
        InstrumentCatalogue::IsMultiPart(preset.id.instrumentId) && preset.id.mode == 0 ? 0 : part;
    const std::vector<unsigned> ids = GetParamIds(parameterPart, recordSet);
    // The apply calls take a record they may change, so they get a copy and the caller's preset
    // stays as it was.
    PresetData applied = preset;
    ApplyParameterList(ids, applied, part, recordSet);
    for (const unsigned id : ids)
        ApplyDeferredParameter(applied, id, recordSet);
    return true;
}

std::string StubPresetParamWrapper::GetInstrumentVersion(int instrumentId)
{
    // Uses find because operator[] would add an empty version for an unknown id.
    const auto found = mVersions.find(instrumentId);
    return found == mVersions.end() ? std::string() : found->second;
}

void StubPresetParamWrapper::SetWriteMode(int writeMode)
{
    mCalls.push_back("SetWriteMode " + std::to_string(writeMode));
}

bool StubPresetParamWrapper::CopyGroup(int source, int destination, int part, int /*recordSet*/)
{
    mCalls.push_back("CopyGroup " + std::to_string(source) + " " + std::to_string(destination) + " " +
                     std::to_string(part));
    return true;
}

} // namespace Ondrel
