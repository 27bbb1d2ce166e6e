#include "widgets/files/MiniFileBrowserControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"

#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::kNoParamId;

namespace {

DeclarativeUI::ParamAttributesWithExpectedNames Roles(
    const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters, DeclarativeUI::SShared& shared)
{
    DeclarativeUI::ParamAttributesWithExpectedNames roles;
    roles.expectedNames = {"file-path", "file-name"};
    roles.generator = shared.mGenerator;
    if (parameters.paramNames.empty()) {
        // A single "param" binds the path only.
        const auto id = parameters.paramId != kNoParamId || parameters.paramIds.empty() ? parameters.paramId
                                                                                         : parameters.paramIds.front();
        roles.paramIds = {id};
        roles.paramNames = {"file-path"};
    } else {
        roles.paramIds = parameters.paramIds;
        roles.paramNames = parameters.paramNames;
    }
    return roles;
}

} // namespace

MiniFileBrowserControlled::MiniFileBrowserControlled(
    const std::string& name, const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
    std::vector<SubNode> subNodes, std::vector<std::string> extensions, DeclarativeUI::SShared& shared)
    : MiniFileBrowser(name, std::move(subNodes), std::move(extensions), shared),
      IViewControlledWithParamList(Roles(parameters, shared), this)
{
    if (IsBound(kFilePath) && HasController() && !GetParameterController(RoleId(kFilePath)).IsDataParam())
        throw CException("MiniFileBrowser : file path param must be a data.", __FILE__, __LINE__);
    if (IsBound(kFileName) && HasController() && !GetParameterController(RoleId(kFileName)).IsDataParam())
        throw CException("MiniFileBrowser : file name param must be a data.", __FILE__, __LINE__);
}

MiniFileBrowserControlled::~MiniFileBrowserControlled() = default;

void MiniFileBrowserControlled::SelectFile(const std::string& path)
{
    if (!IsBound(kFilePath)) {
        MiniFileBrowser::SelectFile(path);
        return;
    }
    // The parameter system calls UpdateViewFromModel back for the own view.
    SetParamIdData(RoleId(kFilePath), path.data(), static_cast<int32_t>(path.size()), true);
}

void MiniFileBrowserControlled::ShowFileName(const std::string& name)
{
    if (!IsBound(kFileName)) {
        MiniFileBrowser::ShowFileName(name);
        return;
    }
    SetParamIdText(RoleId(kFileName), name, true);
}

void MiniFileBrowserControlled::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto text = [this](DeclarativeUI::ParamId role) {
        const auto [bytes, size] = GetParameterController(role).GetData();
        if (bytes == nullptr || size <= 0)
            return std::string();
        const auto* chars = static_cast<const char*>(bytes);
        return std::string(chars, strnlen(chars, static_cast<std::size_t>(size)));
    };
    if (id == kNoParamId)
        return;
    if (IsBound(kFilePath) && id == RoleId(kFilePath))
        ApplyFilePath(text(id));
    else if (IsBound(kFileName) && id == RoleId(kFileName)) {
        const std::string name = text(id);
        SetDisplayedText(name.empty() ? mEmptySelectionText : name);
    }
}

} // namespace Ondrel::JuceOndrelLib
