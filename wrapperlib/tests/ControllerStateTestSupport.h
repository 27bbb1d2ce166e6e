/*
 * Drives one controller through the life a host gives it and carries its state as a plain byte
 * string. Construction creates the controller and loads its description files, Start initializes
 * it, and destruction terminates and releases it. Save and Restore pass the bytes through a memory
 * stream, so a test can keep, compare or alter a state between two controllers. SavedHostParams
 * reads the process-wide descriptors, not one controller's, and yields ids to use with Set.
 */
#pragma once

#include "ControllerTestSupport.h"
#include "InstrumentContentsCopy.h"
#include "NamedHostApplication.h"

#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParamValue.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/PluginMessageThread.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One started controller with the instrument's contents file, and its host
// state as bytes.
class StateTestController {
public:
    StateTestController() : mHost(u"Orvex State Host")
    {
        mInstance = Ondrel::WrapperLib::BaseController::CreateInstance(nullptr);
        Get().LoadDescriptionFiles("Orvex V3.so");
    }
    ~StateTestController()
    {
        // The controller is terminated while its reference is still held, and the loop is detached
        // last, so it still has its thread during the shutdown.
        Get().terminate();
        mInstance->release();
        if (mServesLoop)
            Ondrel::WrapperLib::PluginMessageThread::DetachHostLoop();
    }
    // A copy would release the same instance twice and detach the loop twice.
    StateTestController(const StateTestController&) = delete;
    StateTestController& operator=(const StateTestController&) = delete;

    Ondrel::WrapperLib::BaseController& Get() const
    {
        // The cast down must go through the base whose FUnknown was handed out. A way through
        // another interface base would give a wrong address.
        return *static_cast<Ondrel::WrapperLib::BaseController*>(
            static_cast<Steinberg::Vst::IEditController*>(mInstance));
    }
    // The calling thread serves the message loop, as a host's UI thread does:
    // the state message then runs within setState.
    bool Start(bool serveLoop = true)
    {
        // The flag keeps a second Start from attaching again and tells the destructor whether
        // there is a loop to detach.
        if (serveLoop && !mServesLoop) {
            Ondrel::WrapperLib::PluginMessageThread::AttachHostLoop();
            mServesLoop = true;
        }
        return Get().initialize(&mHost) == Steinberg::kResultOk;
    }

    std::string Save(Steinberg::tresult* result = nullptr) const
    {
        // The false makes the pointer take over the new stream's first reference instead of adding
        // one, so the stream is freed at the end of the scope.
        Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
        const Steinberg::tresult answer = Get().getState(stream);
        if (result != nullptr)
            *result = answer;
        // The explicit length keeps zero bytes inside the state.
        return std::string(stream->getData(), static_cast<size_t>(stream->getSize()));
    }
    Steinberg::tresult Restore(const std::string& bytes) const
    {
        Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
        Steinberg::int32 written = 0;
        stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
        // Writing leaves the position at the end; without the seek, setState would find nothing to
        // read.
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return Get().setState(stream);
    }

    // Ids of the first host parameters saved in a state.
    static std::vector<uint32_t> SavedHostParams(size_t count)
    {
        std::vector<uint32_t> ids;
        const auto& descriptors = CSingleton<Ondrel::WrapperLib::InstrumentParamDescArray>::GetInstance()
                                      ->At(Ondrel::WrapperLib::BaseController::kOwnInstrumentId)
                                      .GetVstDescriptors();
        // The index in the list is the parameter's id. Fewer ids than count come back when too few
        // descriptors qualify.
        for (size_t i = 0; i < descriptors.size() && ids.size() < count; ++i)
            if (descriptors[i].HasFlag(Ondrel::WrapperLib::ParamFlags::kSavedInState)
                && descriptors[i].mDefaultValue.IsFloat() && descriptors[i].mVstFlags == 1)
                ids.push_back(static_cast<uint32_t>(i));
        return ids;
    }

    void Set(uint32_t id, float value) const
    {
        Ondrel::WrapperLib::ParamValue v = Ondrel::WrapperLib::ParamValue::FromFloat(value);
        Get().SetParamValue(2, id, v);
    }

private:
    NamedHostApplication mHost;
    Steinberg::FUnknown* mInstance = nullptr;
    bool mServesLoop = false;
};
