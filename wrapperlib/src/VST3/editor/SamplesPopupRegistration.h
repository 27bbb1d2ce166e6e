#pragma once

namespace Ondrel::JuceOndrelLib {
class SampleMissingPopup;
}

namespace Ondrel::WrapperLib {

class BaseController;

// The GUI's missing-sample popup, null without a GUI or without one in it.
JuceOndrelLib::SampleMissingPopup* FindSampleMissingPopup(const BaseController& controller);
// Every samples manager of the parts registered with that popup and asked for its slots' states.
void RegisterSamplesManagersWithPopup(BaseController& controller);

} // namespace Ondrel::WrapperLib
