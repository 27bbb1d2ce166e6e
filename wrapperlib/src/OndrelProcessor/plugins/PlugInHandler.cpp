#include "PlugInHandler.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "files/DynamicLibrary.h"
#include "Performance/IPerformanceManager.h"
#include "files/BoundedFile.h"

#include <IProcessorFactory.h>

#include <algorithm>
#include <limits>
#include <cstdio>
#include <functional>

namespace Ondrel::WrapperLib {

namespace {

using Processor::IProcessorFactory;

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

// Wraps a factory entry point found in the library (or nothing).
std::function<IProcessorFactory*()> FactoryEntry(void* address)
{
    if (address == nullptr)
        return {};
    return reinterpret_cast<Processor::GetProcessorFactoryFunction>(address);
}

template <typename Record>
void CopyPart(Processor::Info_V6& target, const Processor::Info& source)
{
    static_cast<Record&>(target) = static_cast<const Record&>(source);
}

} // namespace

ProcessorFactoryPair PlugInHandler::LoadProcessorLibrary(DynamicLibrary& library, const std::string& path)
{
    library = DynamicLibrary(); // a library already held is closed first
    Logger().LogArgs("process", CLog::kNotice, "Loading PlugIn ", path, "...");

    if (BoundedFile::Check(path, std::numeric_limits<std::uintmax_t>::max()) == BoundedFile::Status::kMissing) {
        Logger().LogArgs("process", CLog::kError, "Library not found - Path = ", path);
        return {};
    }
    if (!library.LoadLib(path.c_str(), false)) {
        Logger().LogArgs("process", CLog::kError, "Library not loaded - Path = ", path, " Error : ",
                         library.GetLastError());
        return {};
    }
    Logger().LogArgs("process", CLog::kInfo, "Loaded.");

    // Both look-ups always run: the error text is that of the last one that failed.
    const auto processorEntry = FactoryEntry(library.GetFunction(Processor::kProcessorFactorySymbol, true));
    const auto preProcessorEntry = FactoryEntry(library.GetFunction(Processor::kPreProcessorFactorySymbol, true));
    if (!processorEntry) {
        Logger().LogArgs("process", CLog::kError, "Factory Create Error : ", library.GetLastError());
        return {};
    }
    Logger().LogArgs("process", CLog::kInfo, "Factory Create Ptr found.");

    IProcessorFactory* preProcessorFactory = preProcessorEntry ? preProcessorEntry() : nullptr;
    IProcessorFactory* processorFactory = processorEntry();
    if (processorFactory == nullptr) {
        Logger().LogArgs("process", CLog::kError, "ERROR : Factory could not be created");
        delete preProcessorFactory;
        return {};
    }
    Logger().LogArgs("process", CLog::kInfo, "Factory loaded");
    Logger().LogArgs("process", CLog::kInfo, " -- Version : ", processorFactory->VersionText());
    Logger().LogArgs("process", CLog::kInfo, " -- Vendor  : ", processorFactory->VendorName());
    Logger().LogArgs("process", CLog::kInfo, " -- Name    : ", processorFactory->ProductName());
    // Optional: libraries without it (other engines, older builds) are driven block by block.
    const auto runEntry =
        reinterpret_cast<Processor::GetFixedBlockRunFunction>(library.GetFunction(Processor::kFixedBlockRunSymbol, true));
    const auto zeroAwareEntry =
        reinterpret_cast<Processor::GetZeroAwareRunFunction>(library.GetFunction(Processor::kZeroAwareRunSymbol, true));
    return ProcessorFactoryPair{preProcessorFactory, processorFactory, runEntry ? runEntry() : nullptr,
                                zeroAwareEntry ? zeroAwareEntry() : nullptr};
}

PlugInHandler::PlugInHandler(std::string name, int32_t instrumentId, Processor::IProcessorFactory* factory,
                             Performance::IPerformanceManager* performanceManager,
                             Processor::FixedBlockRunFunction fixedBlockRun,
                             Processor::ZeroAwareRunFunction zeroAwareRun)
    : mProcessor(factory ? factory->CreateProcessor() : nullptr),
      mFixedBlockRun(mProcessor ? fixedBlockRun : nullptr),
      mZeroAwareRun(mProcessor ? zeroAwareRun : nullptr),
      mName(std::move(name)),
      mInstrumentId(instrumentId),
      mPerformanceManager(performanceManager)
{
    mInfo.mMinSampleRate = 44100.0f;
    mInfo.mMaxSampleRate = 384000.0f;
}

PlugInHandler::~PlugInHandler()
{
    if (mInitialised) {
        PlugInHandler::Terminate();
        Logger().LogArgs("process", CLog::kInfo, "Dtor (call terminate) for plugins ", mName, "...");
    }
}

bool PlugInHandler::Init(bool plainInfoOnly)
{
    if (!mProcessor) {
        Logger().LogArgs("process", CLog::kError, "Processor has not been initialized");
        return false;
    }
    return InitialiseCommon(0, plainInfoOnly);
}

bool PlugInHandler::InitialiseCommon(uint32_t idOffset, bool plainInfoOnly)
{
    mInitialised = false;
    if (!mProcessor) {
        Logger().LogArgs("process", CLog::kError, "Processor has not been initialized");
        return false;
    }
    if (!mProcessor->Initialize(this)) {
        Logger().LogArgs("process", CLog::kError, "Processor init failed");
        return false;
    }
    if (!ReadParameterTable(idOffset))
        return false;
    if (mProcessor->GetInfo().mParameterNumber == 0)
        Logger().LogArgs("process", CLog::kError, "Condition failed  => ",
                         "inProcessor.GetInfo().mParameterNumber != 0", "\n", "in file : ", "PlugInHandler", ":",
                         __LINE__, "\n", "ERROR : inProcessor.GetInfo().mParameterNumber empty !");
    CopyProcessorInfo(plainInfoOnly);

    const uint32_t streams = static_cast<uint32_t>(std::max(mInfo.mFeedbackStreamCount, 0));
    const size_t previous = mFeedbackBuffers.size();
    mFeedbackBuffers.resize(streams);
    for (size_t i = previous; i < mFeedbackBuffers.size(); ++i)
        mFeedbackBuffers[i] = std::make_unique<float[]>(kFeedbackBufferSize); // zeroed
    mFeedbackBufferPointers.clear();
    for (const auto& buffer : mFeedbackBuffers)
        mFeedbackBufferPointers.push_back(buffer.get());

    if (mInfo.mInterfaceVersion >= 2 && !mRebufferizer.Init(mInfo, idOffset)) {
        Logger().LogArgs("process", CLog::kError, "Rebufferizer init failed");
        return false;
    }
    mInitialised = true;
    return true;
}

bool PlugInHandler::ReadParameterTable(uint32_t idOffset)
{
    mParameterTable = ProcessorParameterTable::Empty();
    auto table = std::make_unique<ProcessorParameterTable>();
    const int32_t count = std::max(mProcessor->GetInfo().mParameterNumber, 0);
    table->infos.reserve(static_cast<size_t>(count));
    table->ids.reserve(static_cast<size_t>(count));
    bool duplicateName = false;

    for (int32_t index = 0; index < count; ++index) {
        ParameterInfo record;
        int32_t id = -1;
        // The processor writes the name at the start of the record.
        if (!mProcessor->GetParameterInfo(static_cast<uint32_t>(index), &id, record.mName)) {
            Logger().LogArgs("process", CLog::kError, "ERROR : Processor Parameters info can not be accessed for idx ",
                             index);
            mParameterTable = ProcessorParameterTable::Shared(std::move(table));
            return false;
        }
        record.mName[ParameterInfo::kNameSize - 1] = '\0';
        if (record.mValueCount != 0)
            table->noValueCounts = false;
        const uint32_t key = static_cast<uint32_t>(id) + idOffset;
        const std::string name(record.mName);

        auto [named, newName] = table->ids.try_emplace(name, key);
        if (!newName) {
            named->second = key;
            duplicateName = true;
            Logger().LogArgs("process", CLog::kError, "Duplicate param name: ", name, ", idx: ", index,
                             ", paramId:", key);
        }
        auto [described, newKey] = table->infos.try_emplace(key, record);
        if (!newKey) {
            described->second = record;
            Logger().LogArgs("process", CLog::kError, "Duplicate param id: ", key, " for param: ", name,
                             ", idx: ", index);
        }
    }
    mParameterTable = ProcessorParameterTable::Shared(std::move(table));
    if (duplicateName)
        throw Ondrel::CException("[PluginHandler] Duplicate param name found in processor during initialisation",
                                 "Init", __LINE__);
    return true;
}

void PlugInHandler::CopyProcessorInfo(bool plainInfoOnly)
{
    using namespace Processor;
    Info_V6 info;
    info.mMinSampleRate = 44100.0f;
    info.mMaxSampleRate = 384000.0f;
    if (mProcessor) {
        const Info& plain = mProcessor->GetInfo();
        // Slot 15 of every version answers the version without reading past a plain Info.
        const int32_t version = plainInfoOnly ? 0 : mProcessor->GetInterfaceVersion();
        const Info_V6* full =
            version >= 6 && version <= 9 ? static_cast<IProcessor_V6&>(*mProcessor).GetInfo_V6() : nullptr;
        if (version == 2 || version == 3)
            CopyPart<Info_V2>(info, plain);
        else if (version == 4)
            CopyPart<Info_V3>(info, plain);
        else if (version == 5)
            CopyPart<Info_V4>(info, plain);
        else if (full != nullptr && version <= 8) {
            CopyPart<Info_V4>(info, *full);
            info.mMidiOutputSlots = full->mMidiOutputSlots;
        } else if (full != nullptr)
            info = *full;
        else
            CopyPart<Info>(info, plain); // versions 0, 1 and unknown ones are driven as version 0
    }
    mInfo = info;
}

bool PlugInHandler::Terminate()
{
    if (!mInitialised) {
        Logger().LogArgs("process", CLog::kError, "ERROR : Handler is not initialized, always call initialize first");
        return false;
    }
    if (mProcessor && !mProcessor->Terminate())
        return false;
    mParameterTable = ProcessorParameterTable::Empty();
    mInitialised = false;
    return true;
}

const Processor::Info_V6& PlugInHandler::GetProcessorInfo() const
{
    return mInfo;
}

void PlugInHandler::Log(const char* message, int32_t type)
{
    const int level = type == kWarning ? CLog::kWarning : type == kError ? CLog::kError : CLog::kNotice;
    Logger().LogArgs("external", level, message ? message : "");
}

void PlugInHandler::DumpData(const void* data, uint64_t size)
{
    mDataDumpWriter.Write(data, size);
}

bool PlugInHandler::UpdateAsyncLoadState()
{
    if (mInfo.mInterfaceVersion < 7 || !mProcessor)
        return false;
    const bool loading = static_cast<Processor::IProcessor_V7&>(*mProcessor).IsLoading();
    if (loading != mWasLoading) {
        const auto now = std::chrono::steady_clock::now();
        if (loading) {
            mAsyncLoadStart = now;
        } else {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - mAsyncLoadStart).count() / 1000000;
            Logger().LogArgs("timing", CLog::kNotice, mName, ": async load duration: ", elapsed, " ms.");
            if (mPerformanceManager)
                mPerformanceManager->AddMeasurement(mName + ": async load duration", "ms",
                                                    static_cast<float>(elapsed));
        }
    }
    mWasLoading = loading;
    return loading;
}

std::optional<uint32_t> PlugInHandler::FindParameterKey(const std::string& name) const
{
    const auto found = mParameterTable->ids.find(name);
    if (found == mParameterTable->ids.end())
        return std::nullopt;
    return found->second;
}

uint32_t PlugInHandler::GetValueCount(uint32_t key) const
{
    const auto found = mParameterTable->infos.find(key);
    return found == mParameterTable->infos.end() ? 0 : found->second.mValueCount;
}

// Operations that only the pre-processor and multi-processor handlers give a meaning.

bool PlugInHandler::ProcessPreProcessor(OndrelProcessData&)
{
    return false;
}

bool PlugInHandler::IsPreProcessorParameter(uint32_t) const
{
    return false;
}

std::optional<uint32_t> PlugInHandler::GetPreProcessorParameterId(const std::string&) const
{
    return std::nullopt;
}

void PlugInHandler::SetSharedParameterLink(uint32_t key, uint32_t linkedKey)
{
    mSharedParameterLinks[key] = linkedKey;
}

const PlugInHandler::ParameterLinkMap& PlugInHandler::GetSharedParameterLinks() const
{
    return mSharedParameterLinks;
}

bool PlugInHandler::IsPreProcessorActive() const
{
    return false;
}

uint32_t PlugInHandler::GetPreProcessorValueCount(uint32_t) const
{
    return 0;
}

void PlugInHandler::SetPreProcessorHandler(PrePlugInHandler*) {}

void PlugInHandler::ActivatePreProcessor(bool) {}

void PlugInHandler::AddSendToPreProcessorDuringTransition(uint32_t) {}

} // namespace Ondrel::WrapperLib
