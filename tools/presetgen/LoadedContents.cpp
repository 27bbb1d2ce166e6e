/*
 * Loads the contents file and keeps its loader alive, since the descriptors handed out are a
 * pointer into that loader, then reads the actions file against the same descriptors.
 */
#include "LoadedContents.h"

#include "FactoryBank.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ParameterDescriptors.h"

#include <filesystem>
#include <stdexcept>

namespace Ondrel::PresetGen {

LoadedContents::LoadedContents(const std::string& contentsFile)
    : mLoader(std::make_unique<WrapperLib::ContentLoader>(FactoryBank::kInstrumentId, true,
                                                          std::vector<std::string>{}))
{
    if (mLoader->LoadSharedXml(contentsFile, "presetgen") != WrapperLib::ContentLoader::kReadSucceeded)
        throw std::runtime_error("cannot read the contents file " + contentsFile);
    mDescriptors = &mLoader->GetParameterDescriptors();
    // "<instrument>_actions.xml" beside the contents file, as the controller finds it.
    const std::filesystem::path contents(contentsFile);
    // For "a/b.xml" this gives "a/b_actions.xml".
    const auto actions = contents.parent_path() / (contents.stem().string() + "_actions.xml");
    mDependent = DependentMappings::Read(actions.string(), mLoader->GetParameterDescriptors());
}

// Defined here, where ContentLoader is a complete type: the unique_ptr cannot delete it from the
// header's forward declaration.
LoadedContents::~LoadedContents() = default;

} // namespace Ondrel::PresetGen
