#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "widgets/files/MiniFileBrowser.h"

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI::ParametersAttributes {
struct SParameterAttribute;
}

// The mini file browser whose current file lives in data parameters: the
// role "file-path" holds the full path, "file-name" the stem in a block of
// the parameter's size. Either role may be unbound.
class MiniFileBrowserControlled : public MiniFileBrowser, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int { kFilePath = 0, kFileName = 1 };

    // Throws when a bound role's parameter carries no data.
    MiniFileBrowserControlled(const std::string& name,
                              const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                              std::vector<SubNode> subNodes, std::vector<std::string> extensions,
                              DeclarativeUI::SShared& shared);
    ~MiniFileBrowserControlled() override;

    void SelectFile(const std::string& path) override;
    void ShowFileName(const std::string& name) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

private:
    DeclarativeUI::ParamId RoleId(Role role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    bool IsBound(Role role) const { return RoleId(role) != DeclarativeUI::kNoParamId; }
};

} // namespace Ondrel::JuceOndrelLib
