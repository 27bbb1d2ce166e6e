#pragma once

#include "ButtonTestSupport.h"
#include "DeclarativeUI/attributes/IParameterController.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace OrvexTest {

// Pads and strips built from inline GUI XML over named fake parameters.
class PadBench : public ButtonBench {
public:
    explicit PadBench(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            mParameters.push_back(FakeParameter{name});
    }
    FakeParameter& Parameter(const std::string& name)
    {
        for (FakeParameter& parameter : mParameters)
            if (parameter.name == name)
                return parameter;
        throw std::runtime_error("no parameter " + name);
    }
    template <class T>
    T& BuildOrThrow(const std::string& xml, const std::string& name)
    {
        if (!Build(xml))
            throw std::runtime_error(Error());
        return Get<T>(name);
    }
    // The fake behind the binding's entry at index.
    static FakeController& EntryController(DUI::IViewControlled& binding, int index)
    {
        return dynamic_cast<FakeController&>(binding.GetParameterControllerAt(index));
    }
    // The writes recorded since the last call, as "id=value" ("!" after a notified one).
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> writes;
        for (const ControllerCalls::Write& write : Calls().values) {
            char text[64];
            std::snprintf(text, sizeof text, "%d=%.4f%s", write.id, static_cast<double>(write.value),
                          write.notify ? "!" : "");
            writes.emplace_back(text);
        }
        Calls().values.clear();
        return writes;
    }
};

} // namespace OrvexTest
