#pragma once

#include "Actions/FilePathIndexer.h"
#include "Actions/IParamAction.h"
#include "Actions/ISampleParamHost.h"
#include "Actions/SampleExportHelper.h"
#include "Samples/ISamplesManager.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::WrapperLib {

class BaseController;

// Keeps each sample slot's two data parameters in step: the sample parameter
// holds the stored reference (relative to one of the numbered sample
// folders), the processor path parameter the resolved file the engine opens.
// It reloads the slots after a preset load and tells its listeners each
// slot's state. Message thread only.
class SamplesManager : public JuceOndrelLib::ISamplesManager, public IParamAction {
public:
    using AudioSample = JuceOndrelLib::ISamplesManager::AudioSample;

    // Built by the controller for a "samplesmanager" node; throws
    // Ondrel::CException (or std::runtime_error without a preset browser).
    static std::unique_ptr<SamplesManager> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                  const std::function<unsigned(const std::string&)>& nameToId,
                                                  BaseController* controller,
                                                  JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrument);
    // The same over any parameter host (null: no controller).
    static std::unique_ptr<SamplesManager> Create(const rapidxml::xml_node<char>* node,
                                                  const std::function<unsigned(const std::string&)>& nameToId,
                                                  std::unique_ptr<ISampleParamHost> host,
                                                  JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrument);
    ~SamplesManager() override;

    bool AddSamplesFolder(const std::string& path, int& index) override;
    unsigned ResolveSamplePath(const AudioSample& sample, std::string& fullPath) override;
    bool SetSamplesFolder(int index, const std::string& path) override;
    unsigned LoadSample(const AudioSample& sample, unsigned paramId, bool storeRecord,
                        std::string& fullPath) override;
    unsigned LoadSampleFromPath(const std::string& path, unsigned paramId, bool storePath) override;
    unsigned SetSamplePath(const std::string& path, unsigned paramId) override;
    std::string GetSamplesRootFolder() override { return mRootFolder; }
    AudioSample GetAudioSample(unsigned paramId) override;
    const std::vector<unsigned>& GetSampleParamIds() override { return mSampleParamIds; }
    const std::vector<std::string>& GetSampleExtensions() override { return mExtensions; }

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    // After a preset load: every slot loaded again, failures logged, listeners told.
    void ReloadAllSamples();
    // Every slot's state to the listeners, writing and logging nothing.
    void NotifyAllSampleStates();
    SampleExportHelper GetSampleExportHelper();

    uint32_t GetInstrumentId() const { return mInstrumentId; }
    const FilePathIndexer& GetFolders() const { return mFolders; }

    // The folder index of the downloaded-content folder, -1 while there is none.
    int mSecondaryFolderIndex = -1;

private:
    SamplesManager(std::unique_ptr<ISampleParamHost> host, SampleNodeContents<unsigned> contents,
                   uint32_t instrument);

    int SlotOfSample(unsigned id) const;
    int SlotOfProcessorPath(unsigned id) const;
    void SetParamData(unsigned id, const std::string& bytes);
    // Loads one slot and reports it: the notification and reload path.
    void LoadAndReport(unsigned sampleId);
    void OnProcessorPathChanged(size_t slot);

    std::unique_ptr<ISampleParamHost> mHost;
    int32_t mSourceTag = 0;
    FilePathIndexer mFolders;
    std::vector<unsigned> mSampleParamIds;
    std::vector<unsigned> mProcessorParamIds;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoreExportExt;
    std::vector<std::string> mIgnoreExportFolders;
    bool mFullInAppExport = false;
    std::string mRootFolder;
    uint32_t mInstrumentId = 0;
    bool mWritingParam = false;
};

} // namespace Ondrel::WrapperLib
