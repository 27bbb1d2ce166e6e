#pragma once

#include <memory>
#include <string>

namespace Ondrel::WrapperLib {
class ContentLoader;
class ParameterDescriptors;
}

namespace Ondrel::PresetGen {

// The instrument's parameters as the plug-in reads them: the contents file
// through the project's content loader.
class LoadedContents {
public:
    // Throws std::runtime_error when the file cannot be read.
    explicit LoadedContents(const std::string& contentsFile);
    ~LoadedContents();
    LoadedContents(const LoadedContents&) = delete;
    LoadedContents& operator=(const LoadedContents&) = delete;

    const WrapperLib::ParameterDescriptors& Descriptors() const { return *mDescriptors; }

private:
    std::unique_ptr<WrapperLib::ContentLoader> mLoader;
    const WrapperLib::ParameterDescriptors* mDescriptors = nullptr;
};

} // namespace Ondrel::PresetGen
