/*
 * Runs the top level of a contents read: parse the XML, take root settings and processors, then
 * constants, item lists, mapping tables and finally parameters. The order matters because
 * mPredefinedInfo carries the results of one step to the next, and virtual hooks between the steps
 * let a derived loader adjust that state before it is used. Exceptions from these steps end in
 * ReadContent, which logs them and returns kReadFailed; the mandatory-parameter check then runs on
 * the filled table. Processors go into a process-wide table that only a main instrument's read
 * adds to.
 */
#include "ContentLoader.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "log/CTiming.h"
#include "files/LinuxPlatform.h"
#include "ContentReading.h"
#include "ProcessorDescriptors.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParameterDescriptors.h"
#include "mapping/PotardMappingFactory.h"
#include "files/Resources.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

using namespace ContentReading;
using LogDetail::LogValue;

namespace {

constexpr const char* kCategory = "description";
constexpr int kMaxVersionPart = 127;
constexpr int kNoteParamCount = 128;

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

std::string FileNameOf(const std::string& path)
{
    // Either separator counts, so "a/b.xml" and "a\b.xml" both give "b.xml"; a path ending in a
    // separator gives an empty name.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The fallback covers only a missing attribute; one that is present is always parsed, whatever the
// fallback says.
bool ReadRootFlag(const ContentLoader::Node* root, std::string_view name, bool fallback)
{
    const ContentLoader::Attribute* attribute = FindAttribute(root, name);
    return attribute ? xml_tools::GetBoolAttributeValue(ValueOf(attribute), NameOf(root), name) : fallback;
}

// Accepts 0 to 127 inclusive, so the cast to a byte cannot change the value.
uint8_t CheckedVersionPart(int value, const char* message)
{
    // Negative parts would wrap to 255 in the stored bytes: refused as well.
    if (value < 0 || value > kMaxVersionPart)
        throw CException(message, "ReadContent", __LINE__);
    return static_cast<uint8_t>(value);
}

// Judges the text alone, without touching the file system. Absolute paths, home paths and the
// empty path are refused first, then every component is compared with "..": "a/../b" is refused,
// while "a/..b" passes because only a whole component counts.
bool IsPlainRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path[0] == '~')
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further separator find_first_of gives npos; the min turns that into the path's
        // end, so the last component is checked too and start then passes size(), ending the loop.
        const size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Loader-added records lose their save flags and are ignored when a state loads.
void MakeTransient(ParameterDescriptor& descriptor)
{
    descriptor.mFlags &= ~(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset);
    descriptor.mFlags |= ParamFlags::kIgnoreOnLoad;
}

// The 128 records from first's id on must be named prefix + 1 to 128.
bool HasAllNoteParams(ParameterDescriptors& descriptors, uint32_t firstId, const std::string& prefix)
{
    // Names count from 1 but ids from firstId: with firstId 40, prefix + "1" must have id 40 and
    // prefix + "128" id 167. A gap or a different order fails the check.
    for (int i = 0; i < kNoteParamCount; ++i) {
        const uint32_t id = firstId + static_cast<uint32_t>(i);
        const auto found = descriptors.FindParamId(prefix + std::to_string(i + 1));
        if (!found || *found != id)
            return false;
    }
    return true;
}

} // namespace

// --- Reading context and parsing helper ------------------------------------------------------

ContentLoader::SPredefinedInfo::SPredefinedInfo() = default;
// Defined here because destroying mIncludedDocuments needs the complete XmlDocument type, which
// the header only forward-declares.
ContentLoader::SPredefinedInfo::~SPredefinedInfo() = default;

// The 101 is the memo's initial bucket count, not an entry: the map starts empty.
// mAutomatableAllowed and mMainProcessorName are not parameters and keep their in-class defaults.
ContentLoader::ParametersParsingHelper::ParametersParsingHelper(ParameterDescriptors* descriptors, bool addToVst,
                                                                bool isMainInstrument,
                                                                bool allowAssignableInternalParam,
                                                                bool midiAssignableByDefault) :
    mDescriptors(descriptors),
    mCountMemo(101),
    mAddToVstList(addToVst),
    mIsMainInstrument(isMainInstrument),
    mAllowAssignableInternalParam(allowAssignableInternalParam),
    mMidiAssignableByDefault(midiAssignableByDefault)
{
}

ContentLoader::ParametersParsingHelper::~ParametersParsingHelper() = default;

void ContentLoader::ParametersParsingHelper::OnParameterRead(ParameterDescriptor&, const Node*) {}

// --- Loader ----------------------------------------------------------------------------------

ContentLoader::ContentLoader(uint32_t instrumentId, bool isMainInstrument,
                             const std::vector<std::string>& controllerNames) :
    mInstrumentId(instrumentId), mIsMainInstrument(isMainInstrument), mControllerNames(controllerNames)
{
    mPredefinedInfo.mDescriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrumentId);
    // This back pointer stays valid because the loader can be neither copied nor moved.
    mPredefinedInfo.mLoader = this;
}

ContentLoader::~ContentLoader() = default;

ParameterDescriptors& ContentLoader::GetParameterDescriptors()
{
    return CSingleton<InstrumentParamDescArray>::GetInstance()->At(mInstrumentId);
}

unsigned ContentLoader::ReadContentsFile(const std::string& argument)
{
    return ReadContent(argument);
}

unsigned ContentLoader::ReadContent(const std::string& /*argument*/)
{
    const std::string path = CurrentFileKey();
    mPredefinedInfo.mCurrentFilePath = path;
    mPredefinedInfo.mContentsFilePath = path;
    const CTiming timing("Read Parameter XML " + FileNameOf(path), CLog::kInfo, true, "timing");

    InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    // Must come before the At calls below, which throw for an instrument without an entry. It also
    // precedes the empty-path exit, so the instrument is added even when there is no file to read.
    table.AddInstrument(mInstrumentId);
    if (path.empty()) {
        Logger().LogArgs(kCategory, CLog::kNotice, "[XML] File not initialized, unlock and exit.");
        return kReadFailed;
    }

    // Included documents belong to this read only, whatever way it ends.
    struct IncludedDocumentsRelease {
        SPredefinedInfo& info;
        ~IncludedDocumentsRelease() { info.mIncludedDocuments.clear(); }
    } release{mPredefinedInfo};

    try {
        ParameterDescriptors& descriptors = table.At(mInstrumentId);
        Logger().LogArgs(kCategory, CLog::kNotice, "Parsing processor contents file ", path);
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        // The nodes belong to document, which is local to this try block. That is why mRootNode is
        // reset to null on the normal path and in both handlers: it would otherwise dangle after
        // the block.
        mRootNode = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        xml_tools::CheckMandatoryNode(mRootNode, __FILE__, __LINE__, "rootnode", "");

        ReadRootSettings(descriptors);
        ReadProcessors();

        // Arithmetic constants are dropped first, so values from an earlier read on this loader
        // cannot mix with the ones parsed now.
        mPredefinedInfo.mArithmeticConstants.clear();
        if (!ParseConstants(mRootNode, mPredefinedInfo))
            throw CException("[Param XML] Couldn't parse constants node.", __FILE__, __LINE__);
        // Called before lists and mappings are read, so constants that a derived loader adds or
        // changes here already apply to them.
        OnConstantsRead(mPredefinedInfo.mArithmeticConstants);

        // Replaces the pointer looked up in the constructor, which ran before AddInstrument above;
        // the readers that follow receive it through mPredefinedInfo.
        mPredefinedInfo.mDescriptors = &descriptors;
        ReadItemLists(mRootNode, mPredefinedInfo, true);
        ReadMappingTables(mRootNode, mPredefinedInfo);
        OnPredefinedInfoRead(mPredefinedInfo);

        ReadVstAndInternalParameters();
        mRootNode = nullptr;
    } catch (const std::exception& e) {
        mRootNode = nullptr;
        Logger().LogArgs(kCategory, CLog::kError, "[XML] Error on parse file ", path, " : ", e.what());
        return kReadFailed;
    } catch (...) {
        mRootNode = nullptr;
        Logger().LogArgs(kCategory, CLog::kError, "[XML] Error on parse file ", path);
        return kReadFailed;
    }

    // A file that parsed without error can still fail here, and the read then reports kReadFailed.
    if (!CheckOndrelMandatoryParameterDescriptors(table.At(mInstrumentId))) {
        Logger().LogArgs(kCategory, CLog::kNotice, "[XML] CheckOndrelMandatoryParameterDescriptors failed, exit.",
                         path);
        return kReadFailed;
    }
    return kReadSucceeded;
}

void ContentLoader::ReadRootSettings(ParameterDescriptors& descriptors)
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    xml_tools::GetVersionAttribute(mRootNode, major, minor, patch);
    // All three parts are checked before SetVersion, so one bad part throws while the stored
    // version is still untouched.
    const uint8_t majorByte = CheckedVersionPart(major, "Version major should be inferior to 127");
    const uint8_t minorByte = CheckedVersionPart(minor, "Version minor should be inferior to 127");
    const uint8_t patchByte = CheckedVersionPart(patch, "Version bugfix should be inferior to 127");
    descriptors.SetVersion(majorByte, minorByte, patchByte);

    const Attribute* generated = FindAttribute(mRootNode, "instrument_version_generated");
    // A missing attribute stores an empty string, replacing whatever an earlier read had set.
    descriptors.SetInstrumentVersionGenerated(generated ? std::string(ValueOf(generated)) : std::string());

    // Each flag is its own fallback: a root without the attribute leaves the member at its current
    // value, initially true, false and true for the three flags in this order.
    mPolyvaneParams = ReadRootFlag(mRootNode, "polyvane_params", mPolyvaneParams);
    mAllowAssignableInternalParam =
        ReadRootFlag(mRootNode, "allow-assignable-internal-param", mAllowAssignableInternalParam);
    mMidiAssignableByDefault = ReadRootFlag(mRootNode, "midi-assignable-by-default", mMidiAssignableByDefault);
}

// Does two separate jobs: registers the processor elements, for a main instrument only, and finds
// the main processor's name, for every instrument.
void ContentLoader::ReadProcessors()
{
    const Node* first = mRootNode->first_node("processor");
    const bool single = first != nullptr && first->next_sibling("processor") == nullptr;
    if (mIsMainInstrument) {
        for (const Node* node = first; node; node = node->next_sibling("processor"))
            ReadProcessorNode(node, single);
    }

    // A lone processor gives its name whatever its is_main says. Its instance attribute may be
    // missing here, leaving the name empty, when the instrument is not the main one and
    // ReadProcessorNode has not required it.
    if (single) {
        const Attribute* instance = FindAttribute(first, "instance");
        mMainProcessorName = instance ? std::string(ValueOf(instance)) : std::string();
        return;
    }
    // Reached with no processor element or with several. The lookup covers the whole process-wide
    // table, so the main processor may have been registered by another instrument's read. Finding
    // none is logged and the fallback's name is used; the read goes on.
    const ProcessorDescriptors& processors = *CSingleton<ProcessorDescriptors>::GetInstance();
    if (const ProcessorDescriptor* main = processors.FindMain()) {
        mMainProcessorName = main->mInstanceName;
        return;
    }
    Logger().LogArgs(kCategory, CLog::kError, "ProcessorDescriptors: main processor not found.");
    mMainProcessorName = processors.GetFallback().mInstanceName;
}

std::string ContentLoader::MakeEngineLibraryPath(const std::string& libPath, const std::string& libName)
{
    // For libPath "engines" and libName "x" this gives "engines/libx" plus the suffix. An empty
    // libPath makes the path start with "/", so it is refused below as absolute.
    std::string path = libPath + "/" + "lib" + libName + std::string(LinuxPlatform::kEngineLibrarySuffix);
    // The file's text chooses code to load: it may only name a place below the resource folders.
    if (!IsPlainRelativePath(path))
        throw CException("Engine library path must be relative to the resource folders: " + path, __FILE__, __LINE__);
    return path;
}

void ContentLoader::ReadProcessorNode(const Node* node, bool isMainDefault)
{
    const std::string instance(ValueOf(RequireAttribute(node, "instance")));
    const std::string libName(ValueOf(RequireAttribute(node, "libname")));
    const std::string libPath(ValueOf(RequireAttribute(node, "libpath")));
    const std::string relativePath = MakeEngineLibraryPath(libPath, libName);

    const Attribute* isMainAttribute = FindAttribute(node, "is_main");
    // An explicit is_main wins; the default is true only when the file has a single processor
    // element.
    const bool isMain = isMainAttribute
                            ? xml_tools::GetBoolAttributeValue(ValueOf(isMainAttribute), NameOf(node), "is_main")
                            : isMainDefault;

    ProcessorDescriptors& processors = *CSingleton<ProcessorDescriptors>::GetInstance();
    // Names must be unique across the process-wide table, not just within this file. The exception
    // fails the whole read, and processors registered before it stay in the table.
    if (processors.FindByInstanceName(instance) != nullptr)
        throw CException("Duplicate processor name " + instance, __FILE__, __LINE__);

    // Found in the resource folders: the full path; else kept relative, and the
    // handler reports the library as not found when it loads it.
    std::string libraryPath = relativePath;
    CSingleton<Resources>::GetInstance()->FindFile(relativePath, libraryPath, false, true);

    // Unlike a duplicate name, a refused descriptor is only logged and the read continues.
    if (!processors.AddDescriptor(libraryPath, instance, isMain))
        OLOG(kCategory, CLog::kError, "processor descriptor could not be added", LogValue("instance_name", instance));
    Logger().LogArgs(kCategory, CLog::kInfo, "Processor : id=", instance, ", name=", libraryPath);
}

// PresetLoading is optional and is made transient for any instrument. The note sets are optional
// too, but must be complete once begun. The two VST3 parameters are required of the main
// instrument only.
bool ContentLoader::CheckOndrelMandatoryParameterDescriptors(ParameterDescriptors& descriptors) const
{
    Logger().LogArgs(kCategory, CLog::kInfo, "[XML] Check Internal Params Mandatory.");
    if (const auto id = descriptors.FindParamId("PresetLoading"))
        MakeTransient(descriptors.GetDescriptorForOndrelMandatoryParameter(*id));

    for (const char* prefix : {"KeyboardNote", "NoteColor"}) {
        // The parameter numbered 1 decides whether a set is declared: without it the set counts as
        // absent and nothing more is checked.
        const auto first = descriptors.FindParamId(std::string(prefix) + "1");
        if (first && !HasAllNoteParams(descriptors, *first, prefix)) {
            Logger().LogArgs(kCategory, CLog::kError,
                             "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the "
                             "keyboard gui automatically");
            return false;
        }
    }
    if (!mIsMainInstrument)
        return true;

    for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff"}) {
        const auto id = descriptors.FindParamId(name);
        if (!id) {
            Logger().LogArgs(kCategory, CLog::kError, "[XML] Cannot find mandatory parameter ", name);
            return false;
        }
        MakeTransient(descriptors.GetDescriptorForOndrelMandatoryParameter(*id));
    }
    return true;
}

MappingTools::PotardMappingVariant ContentLoader::CreatePotardMapping(const std::string& mappingName)
{
    return MappingTools::CreatePotardMapping(mappingName, -1, 0.0f, 1.0f);
}

// Called once item lists and mapping tables are read and before any parameter is, the last point
// at which a derived loader can alter them for the parameter pass.
void ContentLoader::OnPredefinedInfoRead(SPredefinedInfo&) {}

void ContentLoader::OnConstantsRead(ConstantTable&) {}

// A derived loader can return its own helper type here, whose OnParameterRead override then sees
// the declared parameters.
std::unique_ptr<ContentLoader::ParametersParsingHelper>
ContentLoader::CreateParametersParsingHelper(ParameterDescriptors* descriptors, bool addToVst, bool isMainInstrument,
                                             bool allowAssignableInternalParam, bool midiAssignableByDefault)
{
    return std::make_unique<ParametersParsingHelper>(descriptors, addToVst, isMainInstrument,
                                                     allowAssignableInternalParam, midiAssignableByDefault);
}

} // namespace Ondrel::WrapperLib
