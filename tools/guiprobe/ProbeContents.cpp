// guiprobe --contents: the parameters of the instrument's contents file, read
// by the plug-in's own loader, become the probe builder's table.
#include "ProbeBuilder.h"

#include "OndrelProcessor/content/ContentLoader.h"
#include "Params/ItemList.h"
#include "Params/ParameterDescriptor.h"
#include "Params/ParameterDescriptors.h"

#include <filesystem>
#include <stdexcept>

namespace {

// The plug-in's own instrument in the catalogue.
constexpr uint32_t kInstrumentId = 5;
// Internal parameters are told apart from host parameters by their top bit.
constexpr uint32_t kInternalBit = 0x80000000u;

} // namespace

void ProbeBuilder::LoadContentsFile(const std::string& path)
{
    namespace WL = Ondrel::WrapperLib;
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error("cannot read the contents file " + path);
    WL::ContentLoader loader(kInstrumentId, true, {});
    if (loader.LoadSharedXml(std::filesystem::absolute(path).string(), "guiprobe") != WL::ContentLoader::kReadSucceeded)
        throw std::runtime_error("the contents file " + path + " could not be read (see the log)");
    const WL::ParameterDescriptors& descriptors = loader.GetParameterDescriptors();
    const auto add = [this](const std::vector<WL::ParameterDescriptor>& list, uint32_t idBase) {
        for (std::size_t index = 0; index < list.size(); ++index) {
            const WL::ParameterDescriptor& descriptor = list[index];
            Parameter parameter;
            parameter.name = descriptor.mName;
            parameter.id = static_cast<int>(idBase | static_cast<uint32_t>(index));
            if (descriptor.mItemList != nullptr)
                parameter.items = descriptor.mItemList->mItemNames;
            if (!descriptor.mDefaultValue.IsFloat())
                parameter.dataSize = descriptor.mDefaultValue.GetSize();
            AddParameter(std::move(parameter));
        }
    };
    add(descriptors.GetVstDescriptors(), 0);
    add(descriptors.GetInternalDescriptors(), kInternalBit);
}
