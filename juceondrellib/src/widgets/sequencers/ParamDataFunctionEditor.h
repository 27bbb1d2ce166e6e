#pragma once

#include "widgets/sequencers/FunctionEditor.h"
#include "widgets/sequencers/FunctionImage.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// "paramdata-functioneditor": a function editor whose whole function lives in
// the data parameter "function-data" as one block (FunctionImage). Edits write
// the block back; every change of the parameter rebuilds the points from it.
class ParamDataFunctionEditor : public FunctionEditor {
public:
    static constexpr int kFunctionData = kEntryCount; // entry 13
    // The most points the block holds: "points-limit" above it is taken as it.
    static constexpr unsigned kMaxPoints = static_cast<unsigned>(FunctionImage::kMaxRecords);

    ParamDataFunctionEditor(rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared);

    static std::unique_ptr<ParamDataFunctionEditor> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void CommitFunction() override;

    const FunctionImage& GetFunctionImage() const { return mFunctionImage; }

private:
    void LoadFunction();

    FunctionImage mFunctionImage;
};

} // namespace Ondrel::JuceOndrelLib
