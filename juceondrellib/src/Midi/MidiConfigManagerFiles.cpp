// The store's configuration files, exchange files and host-state text.
#include "Midi/MidiConfigManager.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "files/IncludeBudget.h"
#include "Midi/MidiConfigXml.h"
#include "files/PathUtils.h"
#include "Preset/archive/AtomicFileWriter.h"
#include "xml/XMLUtils.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {
namespace {

using Node = rapidxml::xml_node<char>;

// These two values choose what ReadConfigFile does with the configurations it reads: an ordinary
// load fills the list behind the current configuration, a fallback load fills the controller
// fallback list and may also pull in the shared instrument file.
constexpr int kKindConfigs = 0;
constexpr int kKindFallback = 1;

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

#define MIDI_FILE_LOG(operation, ...)                                                                     \
    Log().LogArgs("midi", CLog::kError, ::Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, operation}, \
                  __VA_ARGS__)

// The separator goes in only when the exception has text, so an empty what() leaves a message that
// ends with the path.
void LogException(const char* what, const std::string& path, const std::exception& exception)
{
    const std::string text = exception.what();
    Log().LogArgs("description", CLog::kError, what, path, text.empty() ? "" : " : ", text);
}

// A document read from a file, its first top-level "rootnode" and the text it points into.
struct FileDocument {
    std::unique_ptr<xml_tools::XmlDocument> document;
    // Owned by document, so nodes reached from here must not be used once this object is gone.
    // Null covers both a missing document and a missing "rootnode", which is why callers test this
    // one field.
    Node* root = nullptr;
};

// Empty (no root) when the text is empty or has no "rootnode"; parse errors throw.
FileDocument ParseRootNode(std::string text, const std::string& path)
{
    FileDocument file;
    if (text.empty())
        return file;
    file.document = MidiConfigXml::Parse(std::move(text), MidiConfigXml::kMaxFileBytes, path);
    file.root = file.document->Document().first_node("rootnode");
    return file;
}

// Empty (no root) when the file cannot be read, is empty or has no "rootnode"; parse errors throw.
FileDocument ReadRootNode(const std::string& path)
{
    std::string text;
    std::string error;
    // The reason in error stays here: callers see only the null root and log one message of their
    // own for it.
    if (!MidiConfigXml::ReadBoundedFile(path, MidiConfigXml::kMaxFileBytes, text, error))
        return {};
    return ParseRootNode(std::move(text), path);
}

// The comparison is exact and case-sensitive. ReadConfigFile renames "Default" to "Generic" before
// it asks, so the old name never has to be in the list.
bool IsFactoryLayoutName(const std::string& name)
{
    for (const char* layout : MidiConfigManager::kLayoutNames)
        if (name == layout)
            return true;
    return false;
}

// A missing attribute gives an empty string, which callers cannot tell from an attribute that is
// present but empty. RequiredAttributeText is for the elements that make no sense without it.
std::string AttributeText(const Node* node, std::string_view name)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    return attribute != nullptr ? MidiConfigXml::CleanText({attribute->value(), attribute->value_size()},
                                                           MidiAssignmentConfig::kMaxNameLength)
                                : std::string();
}

std::string RequiredAttributeText(const Node* node, std::string_view name)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    return MidiConfigXml::CleanText({attribute->value(), attribute->value_size()},
                                    MidiAssignmentConfig::kMaxNameLength);
}

// True is returned only after Commit. A failed Open and a std::runtime_error both fall through to
// the shared message at the end, while a CException logs its own text; other exceptions travel on
// to the catch blocks of the callers.
bool WriteDocument(const std::string& path, const xml_tools::Document& document, const char* operation)
{
    AtomicFileWriter writer(path);
    try {
        if (writer.Open()) {
            writer.Write(xml_tools::PrintToString(&document));
            writer.Commit();
            return true;
        }
    } catch (const CException& exception) {
        LogException("[XML] Error on write midi config file ", path, exception);
        return false;
    } catch (const std::runtime_error&) {
    }
    MIDI_FILE_LOG(operation, " Failed to save midi config pref on file ", path);
    return false;
}

} // namespace

// A file that does not exist is not a failure, so a first start without a user file still returns
// true. The factory file goes first because the user file may name a factory configuration as the
// default to select.
bool MidiConfigManager::LoadAllMIDIConfigs(bool withFactory)
{
    bool result = true;
    std::error_code error;
    if (withFactory && std::filesystem::exists(mPaths.factoryFile, error))
        result = LoadMIDIConfigs(mPaths.factoryFile, true) && result;
    // The load stands to the left of "&& result", so it runs even when the factory file has
    // failed; the other way round, a bad factory file would also keep the user's configurations
    // from loading.
    if (std::filesystem::exists(mPaths.userFile, error))
        result = LoadMIDIConfigs(mPaths.userFile, false) && result;
    return result;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, bool isFactory)
{
    // The resolver passed here is empty, so assignments in these files must use "paramid"; those
    // that use "param" are logged and skipped. Note the inverted flag: the private overload asks
    // whether this is a user file.
    const bool loaded = LoadMIDIConfigs(path, kKindConfigs, ParamNameResolver(), !isFactory);
    if (!loaded && isFactory)
        Log().LogArgs("midi", CLog::kError, "Failed to load factory MIDI Config on file ", path);
    return loaded;
}

// Unlike the ordinary load, this one passes the caller's resolver on, so controller files can name
// their parameters with "param".
bool MidiConfigManager::LoadFallbackMIDIConfigs(const std::string& path, const ParamNameResolver& resolver,
                                                bool isUserFile)
{
    const bool loaded = LoadMIDIConfigs(path, kKindFallback, resolver, isUserFile);
    if (!loaded)
        Log().LogArgs("midi", CLog::kError, "Failed to load controller MIDI Config on file ", path);
    return loaded;
}

bool MidiConfigManager::LoadMIDIConfigs(const std::string& path, int kind, const ParamNameResolver& resolver,
                                        bool isUserFile)
{
    try {
        return ReadConfigFile(path, kind, resolver, isUserFile);
    } catch (const std::exception& exception) {
        LogException("[XML] Error on parse midi config file ", path, exception);
        // Configurations stored before the exception stay in the lists. This happens, for example,
        // when a "defaultconfigcontrollers" element after them lacks an attribute, so the lookup
        // is published on this path too.
        PublishLookup();
        return false;
    }
}

// Works in two phases: the main file and its includes are first gathered into one local vector,
// and only then are the lists changed. A parse error in an included file therefore throws before
// anything has been stored.
bool MidiConfigManager::ReadConfigFile(const std::string& path, int kind, const ParamNameResolver& resolver,
                                       bool isUserFile)
{
    const FileDocument file = ReadRootNode(path);
    if (file.root == nullptr) {
        MIDI_FILE_LOG("LoadMIDIConfigs", " Error on opening XML file : filename_plug_prefmidi = ", path);
        return false;
    }
    std::vector<MidiAssignmentConfig> configs;
    MidiConfigXml::GetMidiConfigsFromXmlDocument(configs, file.root->first_node(), resolver);
    // Every included file once, all of them within one budget.
    IncludeBudget budget({MidiConfigXml::kMaxIncludes + 1, 1, MidiConfigXml::kMaxFileBytes,
                          MidiConfigXml::kMaxIncludeTreeBytes});
    // Adds one more file to configs. A file that is refused or has no root is logged and left out
    // while the load goes on, but a parse error throws and ends the whole load. Only the main
    // file's "include" elements are followed, not those of an included file.
    const auto append = [&](const std::string& other) {
        std::string text;
        std::string reason;
        const IncludeBudget::Outcome outcome = budget.Read(other, 1, text, reason);
        // Naming the same file twice is harmless: the second request returns here and its
        // configurations are not added again.
        if (outcome == IncludeBudget::Outcome::kAlreadyRead)
            return;
        if (outcome == IncludeBudget::Outcome::kRefused) {
            MIDI_FILE_LOG("LoadMIDIConfigs", " MIDI configuration file not read: ", other, " ", reason);
            return;
        }
        const FileDocument included = ParseRootNode(std::move(text), other);
        if (included.root == nullptr) {
            MIDI_FILE_LOG("LoadMIDIConfigs", " Error on opening XML file : filename_plug_prefmidi = ", other);
            return;
        }
        MidiConfigXml::GetMidiConfigsFromXmlDocument(configs, included.root->first_node(), resolver);
    };
    size_t includes = 0;
    for (const Node* include = file.root->first_node("include"); include != nullptr;
         include = include->next_sibling("include")) {
        const std::string name = RequiredAttributeText(include, "controllers");
        // Counts elements, not distinct files, so repeated names use up the limit too. The count
        // is raised before the test, so exactly kMaxIncludes elements pass and the next one
        // throws.
        if (++includes > MidiConfigXml::kMaxIncludes)
            throw CException("more than " + std::to_string(MidiConfigXml::kMaxIncludes) + " include elements",
                             __FILE__, __LINE__);
        // Names are resolved against the folder of the file that includes them, not the working
        // directory.
        append(PathUtils::GetParentFolder(path) + "/" + name);
    }
    std::error_code error;
    // Only fallback loads take the shared file, and it uses the one read that the budget holds
    // beyond kMaxIncludes. Going through append also means it is not added twice when an include
    // has already named it.
    if (kind == kKindFallback && !mPaths.sharedInstrumentFile.empty() &&
        std::filesystem::exists(mPaths.sharedInstrumentFile, error))
        append(mPaths.sharedInstrumentFile);

    // Stays false for fallback files, even those that are not the user's, so the layout name check
    // and the built-in empty configuration apply to the factory file only.
    const bool isFactoryFile = kind == kKindConfigs && !isUserFile;
    for (MidiAssignmentConfig& config : configs) {
        if (isFactoryFile) {
            // The flag is forced whatever the "factory" attribute says, and before Record() is
            // taken below as the key for storing.
            config.mIsFactory = true;
            if (config.mName == "Default")
                config.SetName("Generic");
            // An unknown name ends the load at once. With "Generic", "Foo" and a third
            // configuration, the first stays stored, "Foo" returns false and the third is never
            // reached; hence the lookup is published before leaving.
            if (!IsFactoryLayoutName(config.mName)) {
                Log().LogArgs("midi", CLog::kError, "The factory midi config ", config.mName,
                              " is not recognized as one of the expected layout");
                PublishLookup();
                return false;
            }
        } else if (kind == kKindFallback) {
            config.mIsFactory = true;
        } else if (config.mName == "Empty") {
            // A user configuration of this name is dropped, because the name belongs to the
            // read-only configuration that the factory load creates below.
            continue;
        }
        // The user's fallback file holds only editable assignments, as SaveMIDIConfigs writes
        // them. They are merged into the fallback configuration, since storing them as a whole
        // would lose the assignments that the file leaves out.
        if (kind == kKindFallback && isUserFile)
            MergeEditableAssignments(config.Record(), config, true);
        else
            StoreConfig(config.Record(), config, kind == kKindFallback);
    }
    // The empty configuration is not expected in the factory file, so it is created here. The test
    // keeps a second factory load from storing it again.
    if (isFactoryFile && !ConfigExists(kEmptyConfigRecord)) {
        MidiAssignmentConfig empty;
        empty.SetName(kEmptyConfigRecord.name);
        empty.mIsFactory = true;
        empty.mReadOnly = true;
        StoreConfig(kEmptyConfigRecord, empty, false);
    }
    if (kind == kKindFallback && isUserFile) {
        // Selects the name that is already current once more, now that its configuration has been
        // merged. The user fallback file carries no default choices, so the elements read below
        // are passed over.
        SetCurrentFallbackMidiConfigName(GetCurrentFallbackMidiConfigName());
        return true;
    }
    if (const Node* choice = file.root->first_node("defaultmidiconfig")) {
        const std::string name = AttributeText(choice, "name");
        const auto* factory = XMLUtils::GetAttribute("factory", choice, nullptr);
        const bool isFactory = factory != nullptr &&
                               xml_tools::GetBoolAttributeValue({factory->value(), factory->value_size()},
                                                                "defaultmidiconfig", "factory");
        // A factory file matches neither branch, so a "defaultmidiconfig" element in it has no
        // effect. A fallback choice uses the name alone, while a user choice needs the factory
        // flag as well, since both kinds may share a name.
        if (kind == kKindFallback) {
            SetCurrentFallbackMidiConfigName(name);
        } else if (isUserFile) {
            // Kept as well as selected: SaveMIDIConfigs writes mDefaultConfig back, so the choice
            // survives the next save even if another configuration is current by then.
            mDefaultConfig = {name, isFactory};
            SetCurrentMidiConfigName(mDefaultConfig);
        }
    }
    // With two elements for the same controller the last one wins. Controllers that are not
    // mentioned keep the value they had, because the table is not cleared first.
    for (const Node* choice = file.root->first_node("defaultconfigcontrollers"); choice != nullptr;
         choice = choice->next_sibling("defaultconfigcontrollers")) {
        const std::string controller = RequiredAttributeText(choice, "midicontrollername");
        const std::string config = RequiredAttributeText(choice, "config");
        mControllerDefaultConfigNames[static_cast<size_t>(GetControllerModelIndex(controller))] = config;
    }
    PublishLookup();
    return true;
}

bool MidiConfigManager::SaveMIDIConfigs(const std::string& path, bool isFallback)
{
    // Has to come before the list is copied below, or what it changes in the fallback list would
    // miss the file. It also stands outside the try block, so an exception from it reaches the
    // caller.
    if (isFallback)
        SaveWorkingConfig(true);
    try {
        auto document = std::make_unique<xml_tools::Document>();
        Node* root = xml_tools::AddDeclaration(document);
        if (root == nullptr) {
            MIDI_FILE_LOG("SaveMIDIConfigs", " Error on opening XML document.");
            return false;
        }
        xml_tools::AddAttribute(*document, root, "version", "2");
        // The default choices belong to the user file alone; a fallback file gets nothing but its
        // configurations.
        if (!isFallback) {
            Node* choice = xml_tools::AddNode(*document, "defaultmidiconfig", root);
            xml_tools::AddAttribute(*document, choice, "deprecated", "1");
            xml_tools::AddAttribute(*document, choice, "name", MidiConfigXml::CleanText(mDefaultConfig.name));
            xml_tools::AddAttribute(*document, choice, "factory", mDefaultConfig.isFactory ? "1" : "0");
            // The row must be the index that GetControllerModelIndex gives for the name written
            // here, since loading uses that function to find the row again. Reordering one side
            // without the other would move choices to another controller.
            for (size_t row = 0; row < mControllerDefaultConfigNames.size(); ++row) {
                if (mControllerDefaultConfigNames[row].empty())
                    continue;
                Node* controller = xml_tools::AddNode(*document, "defaultconfigcontrollers", root);
                xml_tools::AddAttribute(*document, controller, "midicontrollername", kControllerDisplayOrderNames[row]);
                xml_tools::AddAttribute(*document, controller, "config",
                                        MidiConfigXml::CleanText(mControllerDefaultConfigNames[row]));
            }
        }
        const std::vector<MidiAssignmentConfig> list = isFallback ? mFallbackConfigs : mConfigs;
        // Fallback configurations are all marked as factory, so they are written regardless of the
        // flag; in the user file the flag keeps factory layouts out. isFallback also picks the
        // content: editable entries for the fallback file, assigned CCs for the user file.
        for (const MidiAssignmentConfig& config : list)
            if (isFallback || !config.mIsFactory)
                MidiConfigXml::AddMidiConfigToXmlNode(*document, root, config, isFallback);
        return WriteDocument(path, *document, "SaveMIDIConfigs");
    } catch (const std::exception& exception) {
        LogException("[XML] Error on write midi config file ", path, exception);
        return false;
    }
}

// Both results are computed before they are combined, so a failure on the user file does not stop
// the fallback file from being written.
bool MidiConfigManager::SaveAllMIDIConfigs()
{
    const bool user = SaveMIDIConfigs(mPaths.userFile, false);
    const bool fallback = SaveMIDIConfigs(mPaths.userFallbackFile, true);
    return user && fallback;
}

// Returns whether a configuration with the same record was already there, so false is the normal
// answer for a new name and does not stand for a failed write.
bool MidiConfigManager::SaveMIDIConfigOnFile(MidiAssignmentConfig& config, const std::string& path,
                                             bool toFallbackList)
{
    // The target file is rewritten from the lists further down, so its content is loaded first;
    // otherwise configurations that exist only in the file would be lost.
    LoadMIDIConfigs(path, config.mIsFactory);
    const ConfigNameRecord record = config.Record();
    // Asked after the load, so that the file's own configurations count, and before StoreConfig,
    // which puts this very record in place.
    const bool existed = ConfigExists(record);
    StoreConfig(record, config, toFallbackList);
    SetCurrentMidiConfigName(record);
    SaveWorkingConfig(false);
    SaveMIDIConfigs(path, false);
    return existed;
}

// The meaning of the result depends on the branch: for the user file it tells whether the
// configuration existed, for the factory file whether the write succeeded.
bool MidiConfigManager::SaveMIDIConfig(MidiAssignmentConfig& config, bool toFactoryFile)
{
    if (!toFactoryFile)
        return SaveMIDIConfigOnFile(config, mPaths.userFile, false);
    // No caller saves factory layouts; kept for tools: the factory list and file are rewritten.
    config.mIsFactory = true;
    StoreConfig(config.Record(), config, false);
    try {
        auto document = std::make_unique<xml_tools::Document>();
        Node* root = xml_tools::AddDeclaration(document);
        for (const MidiAssignmentConfig& stored : mConfigs)
            if (stored.mIsFactory && stored.mName != kEmptyConfigRecord.name)
                MidiConfigXml::AddMidiConfigToXmlNode(*document, root, stored, false);
        return WriteDocument(mPaths.factoryFile, *document, "SaveMIDIConfigs");
    } catch (const std::exception& exception) {
        LogException("[XML] Error on write midi config file ", mPaths.factoryFile, exception);
        return false;
    }
}

bool MidiConfigManager::ExportCurrentMIDIConfigOnFile(const std::string& path, const std::string& name)
{
    try {
        auto document = std::make_unique<xml_tools::Document>();
        Node* root = xml_tools::AddDeclaration(document);
        if (root == nullptr) {
            MIDI_FILE_LOG("ExportCurrentMIDIConfigOnFile", " Error on opening XML document.");
            return false;
        }
        // Renaming and clearing the factory flag happen on a copy, so the export leaves the
        // current configuration as it is. Only CC assignments that have a parameter are written.
        MidiAssignmentConfig exported = mCurrentConfig;
        exported.SetName(name);
        exported.mIsFactory = false;
        MidiConfigXml::AddMidiConfigToXmlNode(*document, root, exported, false);
        return WriteDocument(path, *document, "ExportCurrentMIDIConfigOnFile");
    } catch (const std::exception& exception) {
        LogException("[XML] Error on write midi config file ", path, exception);
        return false;
    }
}

// name receives the final name when the file holds one configuration, is cleared when it holds
// several, and keeps the caller's value when it holds none; that last case still returns true.
bool MidiConfigManager::ImportMIDIConfigFromFile(const std::string& path, std::string& name)
{
    try {
        const FileDocument file = ReadRootNode(path);
        if (file.root == nullptr) {
            MIDI_FILE_LOG("ImportMIDIConfigFromFile", " Error on opening XML file : filename_plug_prefmidi = ", path);
            return false;
        }
        std::vector<MidiAssignmentConfig> configs;
        MidiConfigXml::GetMidiConfigsFromXmlDocument(configs, file.root->first_node(), ParamNameResolver());
        for (MidiAssignmentConfig& config : configs) {
            // An imported configuration is the user's: its free name is looked for among the user's.
            std::string candidate = config.mName;
            // Appends until the name is free: with "Live" and "Live_1" taken, the result is
            // "Live_1_1". The length test guarantees an end, as a candidate of 100 bytes or more
            // is used as it is, taken or not.
            while (ConfigExists({candidate, false}) && candidate.size() <= 99)
                candidate += "_1";
            config.SetName(candidate);
            config.mIsFactory = false;
            StoreConfigInList({config.mName, false}, config, mConfigs);
            // Read back from config and not from candidate, so the caller gets the name as SetName
            // left it.
            name = config.mName;
        }
        if (configs.size() > 1)
            name.clear();
        return true;
    } catch (const std::exception& exception) {
        LogException("[XML] Error on parse midi config file ", path, exception);
        return false;
    }
}

// Gives the text that SetCurrentMIDIConfigFromXml reads back. It holds only CC assignments with a
// parameter, no RPN or NRPN ones. Nothing is caught here, so a failure while building the text
// reaches the caller.
std::string MidiConfigManager::GetCurrentMIDIConfigXml() const
{
    auto document = std::make_unique<xml_tools::Document>();
    Node* root = xml_tools::AddDeclaration(document);
    MidiConfigXml::AddMidiConfigToXmlNode(*document, root, mCurrentConfig, false);
    return xml_tools::PrintToString(document.get());
}

namespace {

// RPN and NRPN assignments are left out of the comparison because the state text does not carry
// them. The sizes are compared first, so finding each listed key in the other map is enough to
// prove that both hold the same keys.
bool SameCCAssignments(const MidiAssignmentConfig& listed, const MidiAssignmentConfig& read)
{
    if (listed.mName != read.mName || listed.mIsFactory != read.mIsFactory ||
        listed.mCCAssignments.size() != read.mCCAssignments.size())
        return false;
    for (const auto& [key, entry] : listed.mCCAssignments) {
        const auto other = read.mCCAssignments.find(key);
        if (other == read.mCCAssignments.end())
            return false;
        const CCAssignment& b = other->second;
        if (entry.paramId != b.paramId || entry.isRelative != b.isRelative || entry.min != b.min ||
            entry.max != b.max || entry.takeover != b.takeover || entry.ignore != b.ignore ||
            entry.editable != b.editable || entry.nonExclusive != b.nonExclusive)
            return false;
    }
    return true;
}

} // namespace

// The current configuration is touched only after the text has been parsed and a configuration
// found, so a false result leaves everything as it was. When the text holds several
// configurations, the first one is used.
bool MidiConfigManager::SetCurrentMIDIConfigFromXml(const std::string& text)
{
    std::vector<MidiAssignmentConfig> configs;
    try {
        const auto document = MidiConfigXml::Parse(text, MidiConfigXml::kMaxTextBytes, "<string>");
        const Node* root = document->Root();
        if (root != nullptr)
            MidiConfigXml::GetMidiConfigsFromXmlDocument(configs, root->first_node(), ParamNameResolver());
    } catch (const std::exception& exception) {
        Log().LogArgs("midi", CLog::kError, "MIDI configuration text refused: ", exception.what());
        return false;
    }
    if (configs.empty()) {
        Log().LogArgs("midi", CLog::kError, "MIDI configuration text refused: no MIDI configuration in the text");
        return false;
    }
    MidiAssignmentConfig& read = configs.front();
    const auto listed = std::find_if(mConfigs.begin(), mConfigs.end(), [&](const MidiAssignmentConfig& config) {
        return SameCCAssignments(config, read);
    });
    // If the text matches a configuration in the list, that one is selected by its record and
    // keeps its identity, factory flag included. Otherwise the text becomes a working
    // configuration that belongs to no list entry.
    if (listed != mConfigs.end()) {
        SetCurrentMidiConfigName(listed->Record());
    } else {
        mCurrentConfig = std::move(read);
        // Taken from mCurrentConfig because read has just been moved from and its name can no
        // longer be relied on.
        mCurrentConfigName = mCurrentConfig.mName;
        // Content that differs from the listed configurations must not pass for a factory layout,
        // even if the text says so; it counts as a modified user configuration.
        mCurrentConfig.mIsFactory = false;
        mCurrentConfig.mModified = true;
        ResetAllTakeoverStates();
    }
    // Listeners are told after either branch has finished, so they see the new configuration and
    // its name together.
    NotifyConfigChanged();
    OnAssignmentsChanged();
    return true;
}

} // namespace Ondrel::JuceOndrelLib

// The macro serves this file only.
#undef MIDI_FILE_LOG
