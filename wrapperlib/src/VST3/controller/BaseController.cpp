/*
 * Builds and takes down the plug-in's controller object and finds what it needs early: module
 * name, description files, host name, parameter ids. The factory callbacks make the instance and
 * turn a failure into null. The constructor starts the logger, then loads the description files;
 * the destructor first cuts off posted work, then dismantles what is left and stops the logger
 * last. Work posted for later goes through WhileAlive, which shares a guard with the destructor so
 * that late work finds no controller and does nothing.
 */
#include "BaseController.h"

#include "log/CLog.h"
#include "files/PathUtils.h"
#include "Midi/OutputHWManager.h"
#include "OndrelProcessor/content/ContentLoader.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Midi/OutputMidiManager.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Performance/PerformanceManagerImpl.h"
#include "PresetManager/AsyncPresetLoader.h"
#include "PresetManager/PresetManager.h"
#include "files/DynamicLibrary.h"
#include "files/Resources.h"
#include "LiveInstances.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <juce_events/juce_events.h>
#include <utf8.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <utility>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

std::string SourceName()
{
    return BaseController::SourceFileName(__FILE__, "/\\", 2);
}

CLog& Log()
{
    return *CSingleton<CLog>::GetInstance();
}

// Everything before the last ".", unless a "/" follows it.
std::string WithoutExtension(const std::string& name)
{
    // The last dot counts: Foo.v2.so gives Foo.v2. In dir.d/Foo the slash after the dot shows that
    // the dot belongs to a folder, so the name stays whole.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return name;
    return name.substr(0, dot);
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Why the main engine's library cannot be used, after the file it names (where it was looked for,
// the resources folder's copy of the name when no resource folder holds it): nothing while no
// contents file has named one, or when the file looks whole.
std::optional<std::pair<std::string, std::string>> EngineLibraryFault()
{
    const ProcessorDescriptor* main = CSingleton<ProcessorDescriptors>::GetInstance()->FindMain();
    if (main == nullptr || main->mLibPath.empty())
        return std::nullopt;
    const std::filesystem::path library(main->mLibPath);
    // A path that is still relative is reported without a look at the disk. Normalising only
    // tidies the message: /res with lib/../a.so gives /res/a.so.
    if (!library.is_absolute()) {
        const std::string resources = CSingleton<Resources>::GetInstance()->GetResourcesFolder();
        return std::make_pair((std::filesystem::path(resources) / library.lexically_normal()).lexically_normal().string(),
                              std::string("is missing"));
    }
    std::string problem = DynamicLibrary::ProblemOf(library.string());
    if (problem.empty())
        return std::nullopt;
    return std::make_pair(library.lexically_normal().string(), std::move(problem));
}

} // namespace

// Shared between the controller and the work posted for it. The mutex covers the pointer, which is
// null once destruction has begun; a running callback holds its own reference, so the mutex stays
// valid until it is unlocked.
struct BaseController::BootMeasurementGuard {
    std::mutex mutex;
    BaseController* controller = nullptr;
};

// The recorder is reference counted, so the smart pointer gives back its reference instead of
// deleting it.
void BaseController::PerformanceRecorderDeleter::operator()(
    JuceOndrelLib::Performance::PerformanceManagerImpl* recorder) const
{
    if (recorder != nullptr)
        recorder->Release();
}

FUnknown* BaseController::CreateInstance(void* /*context*/)
{
    // No exception may cross into the host: a failed construction is no instance.
    try {
        // The object reaches FUnknown through several bases, so the cast names one path;
        // CreateHostInstance must go back through the same one to get the right address.
        return static_cast<Vst::IEditController*>(new BaseController());
    } catch (const std::exception& error) {
        std::cerr << "Orvex V3: cannot create an instance: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "Orvex V3: cannot create an instance" << std::endl;
    }
    return nullptr;
}

FUnknown* BaseController::CreateHostInstance(void* context)
{
    FUnknown* instance = CreateInstance(context);
    if (instance == nullptr)
        return nullptr;
    // Without a usable engine library the instance would play silence (or the loader would end the
    // host): once a contents file has named it, the host is refused an instance at once; in a fresh
    // process its initialize refuses it.
    if (RefusesUnusableEngine()) {
        // Gives back the only reference, which destroys the instance; the null then makes the
        // factory report a failure.
        instance->release();
        return nullptr;
    }
    static_cast<BaseController*>(static_cast<Vst::IEditController*>(instance))->mForHost = true;
    return instance;
}

bool BaseController::RefusesUnusableEngine()
{
    const auto fault = EngineLibraryFault();
    if (fault)
        std::cerr << "Orvex V3: the engine library " << fault->second << ": " << fault->first << std::endl;
    return fault.has_value();
}

// Sets the guard before any work is posted and starts the logger before the first log line. The
// CLog::Start is matched by one Stop, here on an exception or otherwise in the destructor.
BaseController::BaseController()
    : mPerformance(new JuceOndrelLib::Performance::PerformanceManagerImpl()),
      mBootGuard(std::make_shared<BootMeasurementGuard>())
{
    mBootGuard->controller = this;
    mParamMappingMgr.SetController(this);
    CLog::Start();
    Log().LogArgs("init", CLog::kDebug, "In : ", SourceName(), ":", __LINE__, " [", "BaseController", "] ",
                  static_cast<const void*>(this));
    try {
        // Posts only when the start count reads 1, so a further instance beside a living one adds
        // no second boot measurement.
        if (CLog::StartCount() == 1)
            PostBootMeasurement();
        LoadDescriptionFiles(ModuleName());
        mAccessibilityStatePath =
            CSingleton<Ondrel::Resources>::GetInstance()->GetProgramDataFolder() + "/" + "Ondrel" + "/"
            + "AccessibilityState.txt";
    } catch (...) {
        // The destructor does not run for a half-built object: undo the start.
        CLog::Stop();
        throw;
    }
}

BaseController::~BaseController()
{
    Log().LogArgs("exit", CLog::kDebug, "In : ", SourceName(), ":", __LINE__, " [", "~BaseController", "] ",
                  static_cast<const void*>(this), " FirstCtorLastDtor::Id ", CLog::StartCount());
    if (mPlugView != nullptr)
        Log().LogArgs("internal", CLog::kError, "Condition failed  => ", "mPlugView == 0", "\n", "in file : ",
                      SourceName(), ":", __LINE__, "\n", "PlugView should have been reset in terminate");
    {
        // Waits for a WhileAlive callback that is running and makes later ones do nothing. It must
        // precede the teardown, so that no callback meets a half-dismantled controller.
        std::lock_guard<std::mutex> lock(mBootGuard->mutex);
        mBootGuard->controller = nullptr;
    }
    // A host may release the instance without terminate (the contract does not
    // call it after a failed initialize): take down what is still built.
    if (mStartUpBegun) {
        // An exception that left a destructor would end the host process, so it is logged and
        // dropped, and the steps below still run.
        try {
            TearDown();
        } catch (const std::exception& error) {
            Log().LogArgs("internal", CLog::kError, "could not terminate with exception : ", error.what());
        } catch (...) {
            Log().LogArgs("internal", CLog::kError, "could not terminate");
        }
    }
    LiveInstances::RemoveAll(this);
    // The preset manager's workers (the database fill) log until they are
    // joined: they must be gone before the last stop takes the logger down.
    mPresetManager.reset();
    CLog::Stop();
}

std::function<void()> BaseController::WhileAlive(std::function<void(BaseController&)> work) const
{
    // A weak pointer, so a waiting callback does not keep the guard alive. The work must not
    // release the last reference to the controller: the destructor locks the same non-recursive
    // mutex and could hang on its own thread.
    std::weak_ptr<BootMeasurementGuard> guard = mBootGuard;
    return [guard, work = std::move(work)] {
        const auto held = guard.lock();
        if (!held)
            return;
        // The destructor waits while the work runs.
        std::lock_guard<std::mutex> lock(held->mutex);
        if (held->controller != nullptr)
            work(*held->controller);
    };
}

void BaseController::PostBootMeasurement()
{
    juce::MessageManager::callAsync(WhileAlive([](BaseController& controller) {
        if (CLog::StartCount() <= 0)
            return;
        // Seconds as a float: 1500 ms since load is recorded as 1.5.
        const std::chrono::duration<float> sinceLoad =
            std::chrono::steady_clock::now() - JuceOndrelLib::Performance::PerformanceManagerImpl::ModuleLoadTime();
        controller.mPerformance->AddMeasurement("Boot first message", "s", sinceLoad.count());
    }));
}

JuceOndrelLib::Performance::PerformanceManagerImpl* BaseController::GetPerformanceManager() const
{
    return mPerformance.get();
}

std::string BaseController::ModuleName()
{
    return PathUtils::RemoveLibPrefix(PathUtils::GetFileName(GetDyLibFullPath()));
}

std::string BaseController::ProductName()
{
    return WithoutExtension(ModuleName());
}

// Gives 1 only on the loader's thread during an asynchronous request. Other threads get 0 even
// while a load runs, so the load does not change what they look up.
int BaseController::LookupSlotTable() const
{
    // The preset loader's worker addresses the load-target records while it
    // carries an asynchronous request.
    if (!AsyncPresetLoader::IsLoaderThread() || !mPresetManager)
        return 0;
    return mPresetManager->GetPresetLoader().GetCurrentRequest().asynchronous != 0 ? 1 : 0;
}

std::function<uint32_t(const std::string&)> BaseController::GetFunParamNameToId(uint32_t slot) const
{
    // The returned function captures this, so it must not outlive the controller. It picks the
    // table and instrument when called, not when made, so the same function can give different ids
    // on different threads. A slot out of range or an unknown name gives kInvalid.
    return [this, slot](const std::string& name) -> uint32_t {
        if (slot >= static_cast<uint32_t>(kSlotCount))
            return ParamIds::kInvalid;
        const uint32_t instrumentId = mSlotTables[static_cast<size_t>(LookupSlotTable())][slot].mInstrumentId;
        const auto id = CSingleton<InstrumentParamDescArray>::GetInstance()->FindParamIdByName(instrumentId, name);
        return id ? ParamIds::AddPart(*id, slot) : ParamIds::kInvalid;
    };
}

std::string BaseController::SourceFileName(const std::string& path, const char* separators, size_t count)
{
    // count is the number of characters of separators to use, not a limit on matches. For
    // src/a.cpp the last separator is at 3, so a.cpp remains.
    const size_t last = path.find_last_of(separators, std::string::npos, count);
    return last == std::string::npos ? path : path.substr(last + 1);
}

// For a module Foo.so it looks for Foo.xml, Foo_actions.xml and Foo_gui.xml. The folder of the
// first becomes the resources folder in the shared Resources object, so the preferences folder is
// read only after that has been set.
void BaseController::LoadDescriptionFiles(const std::string& moduleName)
{
    auto* resources = CSingleton<Ondrel::Resources>::GetInstance();
    const std::string base = WithoutExtension(moduleName);

    if (!resources->FindFile(base + ".xml", mParamXML, true, false))
        Log().LogArgs("description", CLog::kError, "Condition failed  => ", "fileStatus", "\n", "in file : ",
                      SourceName(), ":", __LINE__, "\n", "[XML] File not found, unlock and exit.",
                      Ondrel::LogDetail::LogValue("filename", base + ".xml"),
                      Ondrel::LogDetail::LogValue("mParamXML", mParamXML));

    if (!resources->FindFile(base + "_actions.xml", mActionsXML, false, false))
        Log().LogArgs("description", CLog::kNotice, "There's no parameter actions XML.");

    const std::string resourceFolder = PathUtils::GetParentFolder(mParamXML);
    // The specific file is preferred to the common one; an empty path means that neither exists.
    mControllersPrefMidiXML = resourceFolder + "/controllers/controllers.prefmidi.xml";
    if (!PathExists(mControllersPrefMidiXML)) {
        mControllersPrefMidiXML = resourceFolder + "/controllers/controllers-common.prefmidi.xml";
        if (!PathExists(mControllersPrefMidiXML))
            mControllersPrefMidiXML.clear();
    }

    if (!resources->FindFile(base + "_gui.xml", mGUIXML, true, false))
        Log().LogArgs("description", CLog::kError, "Condition failed  => ", "fileStatus", "\n", "in file : ",
                      SourceName(), ":", __LINE__, "\n", "[XML] File not found, unlock and exit.",
                      Ondrel::LogDetail::LogValue("filename_gui", base + "_gui.xml"),
                      Ondrel::LogDetail::LogValue("mGUIXML", mGUIXML));

    Log().LogArgs("description", CLog::kNotice, "Set Resources Folder to : ", resourceFolder);
    resources->SetResourcesFolder(resourceFolder);

    const std::string preferencesFolder = resources->GetResourcesFolder();
    for (auto& table : mSlotTables)
        table[0].mPreferencesFolder = preferencesFolder;
}

void BaseController::ReadHostName(FUnknown* context)
{
    mHostName.clear();
    FUnknownPtr<Vst::IHostApplication> application(context);
    if (!application)
        return;
    Vst::String128 name = {};
    if (application->getName(name) != kResultOk)
        return;
    // The view below runs to the first zero, so the last of the 128 units is forced to zero in
    // case the host filled them all.
    name[127] = 0;
    const auto* text = reinterpret_cast<const char16_t*>(name);
    try {
        mHostName = utf8::utf16to8(std::u16string_view(text));
    } catch (const utf8::exception&) {
        mHostName.clear(); // not valid UTF-16: no usable name
    }
}

tresult PLUGIN_API BaseController::openAboutBox(TBool /*onlyCheck*/)
{
    return kResultOk; // the about box belongs to the editor view
}

tresult PLUGIN_API BaseController::queryInterface(const TUID iid, void** obj)
{
    // The interfaces added here are tried first. The refusal of IConnectionPoint must come before
    // the base call, which would otherwise grant it.
    QUERY_INTERFACE(iid, obj, Vst::IMidiMapping::iid, Vst::IMidiMapping)
    QUERY_INTERFACE(iid, obj, nks::INKS1Plugin::iid, nks::INKS1Plugin)
    QUERY_INTERFACE(iid, obj, IStandaloneHostLink::iid, IStandaloneHostLink)
    QUERY_INTERFACE(iid, obj, IEditorProbe::iid, IEditorProbe)
    if (FUnknownPrivate::iidEqual(iid, Vst::IConnectionPoint::iid)) {
        *obj = nullptr;
        return kNoInterface; // a single-component effect has no connection point
    }
    return SingleComponentEffect::queryInterface(iid, obj);
}

} // namespace Ondrel::WrapperLib
