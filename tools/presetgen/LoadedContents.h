#pragma once

#include "DependentMappings.h"

#include <memory>
#include <string>

namespace Ondrel::WrapperLib {
class ContentLoader;
class ParameterDescriptors;
}

namespace Ondrel::PresetGen {

// The instrument's parameters as the plug-in reads them: the contents file
// through the project's content loader, and the knobs whose curve follows
// another parameter from the actions file beside it.
class LoadedContents {
public:
    // Throws std::runtime_error when the file cannot be read.
    explicit LoadedContents(const std::string& contentsFile);
    ~LoadedContents();
    LoadedContents(const LoadedContents&) = delete;
    LoadedContents& operator=(const LoadedContents&) = delete;

    const WrapperLib::ParameterDescriptors& Descriptors() const { return *mDescriptors; }
    const DependentMappings& Dependent() const { return mDependent; }

private:
    std::unique_ptr<WrapperLib::ContentLoader> mLoader;
    const WrapperLib::ParameterDescriptors* mDescriptors = nullptr;
    DependentMappings mDependent;
};

} // namespace Ondrel::PresetGen
