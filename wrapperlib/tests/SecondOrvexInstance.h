#pragma once

#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <string>

// A second instance of the instrument in the same process, started like the fixture's.
class SecondOrvexInstance {
public:
    explicit SecondOrvexInstance(Steinberg::Vst::IHostApplication* host)
    {
        mController->LoadDescriptionFiles("Orvex V3.so");
        mStarted = mController->initialize(host) == Steinberg::kResultOk;
    }
    ~SecondOrvexInstance()
    {
        mController->terminate();
        mController->release();
    }
    SecondOrvexInstance(const SecondOrvexInstance&) = delete;
    SecondOrvexInstance& operator=(const SecondOrvexInstance&) = delete;
    Ondrel::WrapperLib::BaseController* operator->() const { return mController; }
    Ondrel::WrapperLib::BaseController* Get() const { return mController; }
    bool mStarted = false;

private:
    Ondrel::WrapperLib::BaseController* mController = new Ondrel::WrapperLib::BaseController();
};

// A host's UTF-16 text of the plug-in as ASCII.
inline std::string HostAsciiOf(const Steinberg::Vst::TChar* text)
{
    std::string narrow;
    for (const Steinberg::Vst::TChar* c = text; *c != 0; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

inline std::string HostTextOf(Ondrel::WrapperLib::BaseController& controller, uint32_t id, double normalized)
{
    Steinberg::Vst::String128 text{};
    EXPECT_EQ(controller.getParamStringByValue(id, normalized, text), Steinberg::kResultOk);
    return HostAsciiOf(text);
}

// The units the host reads for its parameter id, which is also its index in part 0.
inline std::string HostUnitsOf(Ondrel::WrapperLib::BaseController& controller, uint32_t id)
{
    Steinberg::Vst::ParameterInfo info{};
    EXPECT_EQ(controller.getParameterInfo(static_cast<Steinberg::int32>(id), info), Steinberg::kResultOk);
    EXPECT_EQ(info.id, id);
    return HostAsciiOf(info.units);
}

