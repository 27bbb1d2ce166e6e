#pragma once

namespace Steinberg {
class IPluginFactory;
}

namespace Ondrel::WrapperLib {

// The module's factory with its two classes: the instrument and the plug-in
// compatibility record.
class OrvexPluginFactory {
public:
    // The process-wide factory; every call hands the caller one reference.
    static Steinberg::IPluginFactory* Get();
};

} // namespace Ondrel::WrapperLib
