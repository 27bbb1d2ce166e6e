#pragma once

#include "VST3/BaseController.h"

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

inline std::string HostTextOf(Ondrel::WrapperLib::BaseController& controller, uint32_t id, double normalized)
{
    Steinberg::Vst::String128 text{};
    EXPECT_EQ(controller.getParamStringByValue(id, normalized, text), Steinberg::kResultOk);
    std::string narrow;
    for (const char16_t* c = text; *c != 0; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

