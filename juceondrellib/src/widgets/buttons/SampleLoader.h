#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "widgets/buttons/ISampleLoader.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The sample loader of the tag "sampleloader": the loader bound to its
// "sample-object" parameter (required) and an optional "sample-short-name"
// text parameter, announcing each load by the file's name with and without
// extension, and clearing its sample when a file or folder that holds it goes.
class SampleLoader : public ISampleLoader, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int { kSampleObject = 0, kSampleShortName = 1 };

    SampleLoader(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                 DeclarativeUI::SShared& shared);
    ~SampleLoader() override;

    // Errors throw Ondrel::CException.
    static std::unique_ptr<SampleLoader> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                DeclarativeUI::SShared& shared);

    void LoadSample(const std::string& path) override;
    // The manager's report on a sample parameter (a preset load, the GUI's build).
    virtual void OnSampleStateChanged(unsigned paramId, unsigned code, const std::string& path);
    void OnSampleState(unsigned paramId, unsigned code, const std::string& path) override
    {
        OnSampleStateChanged(paramId, code, path);
    }

    // Asks the manager to store path in the parameter, then announces the result.
    void LoadSampleIntoParameter(const std::string& path, DeclarativeUI::ParamId id);
    // Clears the parameter's sample when path and the stored path (or, in
    // folder mode, its folder) contain one another, or either is empty.
    void ClearIfMatch(const std::string& path, bool folderMode, DeclarativeUI::ParamId id);
    // The file name without folder and extension, cut or NUL-padded to the
    // short-name parameter's size, written without echo to this widget.
    void SetShortName(const std::string& path);

    void UpdateViewFromModel(DeclarativeUI::ParamId /*id*/) override {}
    void UpdateAfterChildrenLoading() override;

    DeclarativeUI::ParamId RoleId(Role role) const { return mParamIds[static_cast<std::size_t>(role)]; }
    bool IsBound(Role role) const { return RoleId(role) != DeclarativeUI::kNoParamId; }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSampleNameLoaded;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSampleNameLoadedNoExt;
};

} // namespace Ondrel::JuceOndrelLib
