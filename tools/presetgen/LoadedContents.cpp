#include "LoadedContents.h"

#include "FactoryBank.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ParameterDescriptors.h"

#include <stdexcept>

namespace Ondrel::PresetGen {

LoadedContents::LoadedContents(const std::string& contentsFile)
    : mLoader(std::make_unique<WrapperLib::ContentLoader>(FactoryBank::kInstrumentId, true,
                                                          std::vector<std::string>{}))
{
    if (mLoader->LoadSharedXml(contentsFile, "presetgen") != WrapperLib::ContentLoader::kReadSucceeded)
        throw std::runtime_error("cannot read the contents file " + contentsFile);
    mDescriptors = &mLoader->GetParameterDescriptors();
}

LoadedContents::~LoadedContents() = default;

} // namespace Ondrel::PresetGen
