/*
 * Gives benchmarks a concrete parameter to pass where the controller interface is expected. Each
 * override answers with a constant or with the one stored string, and the setters discard their
 * input, so a written value never shows up in a later read.
 */
#pragma once

#include "DeclarativeUI/attributes/IParameterController.h"

#include <string>
#include <utility>
#include <vector>

namespace OrvexBench {

// A continuous parameter (named "P" unless told) at 0 that records nothing: the benchmarks' stubs override only
// what they measure with.
class BenchParameterController : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController {
public:
    explicit BenchParameterController(std::string name = "P") : mName(std::move(name)) {}
    float GetValue() const override { return 0.0f; }
    float GetDefaultValue() const override { return 0.0f; }
    // Agrees with the count and index of 0 below; a stub that overrides one of the three for a
    // list parameter should keep the others consistent.
    std::vector<std::string> GetItemList() const override { return {}; }
    int GetItemCount() const override { return 0; }
    int GetItemIndex() const override { return 0; }
    // Returns a reference into this object, so it is valid only while the controller lives.
    const std::string& GetDescriptorName() const override { return mName; }
    std::string GetName() const override { return mName; }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return mName; }
    std::size_t GetDataSize() const override { return 0; }
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetData(const void*, int32_t, bool) override {}
    void SetValue(bool, float) override {}

private:
    std::string mName;
};

} // namespace OrvexBench
