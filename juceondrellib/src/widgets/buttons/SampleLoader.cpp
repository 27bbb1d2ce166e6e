/*
 * Loads a sample file into a parameter through the samples manager and tells the rest of the
 * interface how that went. A load asked for here and a report coming from the manager both end in
 * OnSampleStatus, and both may rewrite the short-name parameter. Clearing is no separate
 * operation: it is a load of an empty path, so it sends the same signals. The slots take a path
 * and clear either the bound sample or those of every parameter the manager lists. Methods that
 * need the manager do nothing while there is none.
 */
#include "widgets/buttons/SampleLoader.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "files/PathUtils.h"
#include "widgets/buttons/ButtonAttributes.h"

#include <boost/filesystem/path.hpp>

#include <vector>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// The element's parameters with "sample-object" first: the "param" attribute's
// parameter leads under that name unless the list already starts with it.
DeclarativeUI::ParamAttributesWithExpectedNames Roles(rapidxml::xml_node<char>* node, const std::string& name,
                                                      DeclarativeUI::SShared& shared)
{
    // With "param" giving id 7 and a list holding only "sample-short-name" as id 9, the result is
    // ids 7, 9 with the names "sample-object", "sample-short-name".
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    roles.expectedNames = {"sample-object", "sample-short-name"};
    roles.generator = shared.mGenerator;
    roles.paramIds = parameters.paramIds;
    roles.paramNames = parameters.paramNames;
    // Ids and names are paired by index, so three ids with two names keep the first two ids.
    if (roles.paramNames.size() < roles.paramIds.size())
        roles.paramIds.resize(roles.paramNames.size()); // unnamed entries take no role
    if (parameters.paramId != DeclarativeUI::kNoParamId &&
        (roles.paramIds.empty() || roles.paramIds.front() != parameters.paramId)) {
        roles.paramIds.insert(roles.paramIds.begin(), parameters.paramId);
        roles.paramNames.insert(roles.paramNames.begin(), "sample-object");
    }
    return roles;
}

// The last part of a path, trailing separators ignored, without its extension.
std::string ShortName(const std::string& path)
{
    // For "/kits/Kick.wav/" the trimmed path is "/kits/Kick.wav", the part after its last
    // separator "Kick.wav", and the result "Kick". Both slash kinds count on every platform. An
    // empty path, or one made of separators only, gives an empty name.
    const std::size_t end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    const std::string trimmed = path.substr(0, end + 1);
    const std::size_t separator = trimmed.find_last_of("/\\");
    return PathUtils::RemoveExtension(separator == std::string::npos ? trimmed : trimmed.substr(separator + 1));
}

} // namespace

SampleLoader::SampleLoader(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                           DeclarativeUI::SShared& shared)
    : ISampleLoader(name, shared), IViewControlledWithParamList(parameters, this)
{
    // Only the sample parameter is demanded; the short name may be unbound, which is why its uses
    // test IsBound first.
    CheckRequiredParam(name, kSampleObject);
}

SampleLoader::~SampleLoader() = default;

std::unique_ptr<SampleLoader> SampleLoader::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    auto loader = std::make_unique<SampleLoader>(name, Roles(node, name, shared), shared);
    loader->SetToggleAttributes(GetToggleAttribute(node, shared));
    loader->SetIconAttributes(GetIconAttribute(node, shared));
    loader->ReadLoaderAttributes(node, shared);
    return loader;
}

void SampleLoader::LoadSample(const std::string& path)
{
    LoadSampleIntoParameter(path, RoleId(kSampleObject));
}

void SampleLoader::LoadSampleIntoParameter(const std::string& path, ParamId id)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    // The code decides only about the short name and the status below. The name signals and
    // EmitSampleLoaded go out whatever it says: "/kits/Kick.01.wav" is announced as "Kick.01.wav"
    // and "Kick.01", an empty path as two empty names.
    const unsigned code = manager->LoadSampleFromPath(path, static_cast<unsigned>(id), true);
    const boost::filesystem::path file(path);
    DeclarativeUI::EmitOwnedSignal(mSampleNameLoaded, file.filename().string());
    DeclarativeUI::EmitOwnedSignal(mSampleNameLoadedNoExt, file.stem().string());
    EmitSampleLoaded();
    if (IsBound(kSampleShortName) && code == kSampleSuccess)
        SetShortName(path);
    OnSampleStatus(code, path);
}

void SampleLoader::OnSampleStateChanged(unsigned paramId, unsigned code, const std::string& path)
{
    // Reports on other parameters are dropped here. For the bound one no name signal is sent, and
    // the short name follows the reported path whatever the code.
    if (!IsBound(kSampleObject) || paramId != static_cast<unsigned>(RoleId(kSampleObject)))
        return;
    OnSampleStatus(code, path);
    if (IsBound(kSampleShortName))
        SetShortName(path);
}

void SampleLoader::SetShortName(const std::string& path)
{
    const ParamId id = RoleId(kSampleShortName);
    // The current data is fetched only for its size, which sets the length of what is written
    // back.
    const auto [bytes, size] = GetParameterController(id).GetData();
    std::string name = ShortName(path);
    // With a size of 8, "Kick" gets four NULs behind it, while "SnareDrum01" becomes "SnareDru"
    // with no terminator, so a reader has to go by the size. A size of zero or less writes no
    // bytes.
    name.resize(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    SetParamIdData(id, name.data(), static_cast<int32_t>(name.size()), false);
}

void SampleLoader::ClearIfMatch(const std::string& path, bool folderMode, ParamId id)
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    std::string current = GetAudioSamplePath(manager->GetAudioSample(static_cast<unsigned>(id)));
    // Folder mode compares against the folder alone: "/kits/808/Kick.wav" becomes "/kits/808".
    if (folderMode)
        current = boost::filesystem::path(current).parent_path().string();
    // The search runs both ways, so the path "/kits" matches a stored "/kits/808/Kick.wav" and so
    // does a longer path that contains the stored one. A parameter without a sample also passes,
    // and its clear is announced like any other.
    if (current.empty() || path.empty() || path.find(current) != std::string::npos ||
        current.find(path) != std::string::npos)
        LoadSampleIntoParameter({}, id);
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    ISamplesManager* manager = GetSamplesManager();
    if (manager == nullptr)
        return;
    ISampleLoader::UpdateAfterChildrenLoading();
    // A sample already stored when the interface is built is not loaded again: its path is
    // resolved and only the status is reported, with no name signal and no short name written. An
    // empty stored path reports nothing.
    const ISamplesManager::AudioSample sample = manager->GetAudioSample(static_cast<unsigned>(RoleId(kSampleObject)));
    if (GetAudioSamplePath(sample).empty())
        return;
    std::string fullPath;
    const unsigned code = manager->ResolveSamplePath(sample, fullPath);
    OnSampleStatus(code, fullPath);
}

bool SampleLoader::RegisterSignalImpl(const std::string& name)
{
    // The two name signals are created when they are registered by name; any other name is left to
    // the base class.
    if (name == "SampleNameLoaded")
        return DeclarativeUI::MakeOwnedSignal(mSampleNameLoaded, *this, name, DeclarativeUI::e_void_string);
    if (name == "SampleNameLoadedNoExt")
        return DeclarativeUI::MakeOwnedSignal(mSampleNameLoadedNoExt, *this, name, DeclarativeUI::e_void_string);
    return ISampleLoader::RegisterSignalImpl(name);
}

bool SampleLoader::RegisterSlotImpl(const std::string& name)
{
    using TextSlot = std::function<void(const std::string&)>;
    // Covers each sample parameter the manager knows, not just the one bound here. The slots below
    // capture this lambda by value because they outlive this call.
    const auto allSamples = [this](const std::string& path, bool folderMode) {
        if (ISamplesManager* manager = GetSamplesManager()) {
            const std::vector<unsigned> ids = manager->GetSampleParamIds(); // a clear may change the manager's list
            for (const unsigned id : ids)
                ClearIfMatch(path, folderMode, static_cast<ParamId>(id));
        }
    };
    // Two choices make four slots: the bound sample or all of them, and the file's path or its
    // folder.
    const std::pair<const char*, TextSlot> slots[] = {
        {"ClearIfMatchCurrent", [this](const std::string& path) { ClearIfMatch(path, false, RoleId(kSampleObject)); }},
        {"ClearIfMatchCurrentFolder",
         [this](const std::string& path) { ClearIfMatch(path, true, RoleId(kSampleObject)); }},
        {"ClearIfMatchAny", [allSamples](const std::string& path) { allSamples(path, false); }},
        {"ClearIfMatchAnyFolder", [allSamples](const std::string& path) { allSamples(path, true); }},
    };
    for (const auto& [slotName, slot] : slots)
        if (name == slotName) {
            RegisterSlot(name, DeclarativeUI::e_void_string, slot);
            return true;
        }
    return ISampleLoader::RegisterSlotImpl(name);
}

} // namespace Ondrel::JuceOndrelLib
