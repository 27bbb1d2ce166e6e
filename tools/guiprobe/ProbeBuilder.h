#pragma once

#include "DeclarativeUI/builder/UIBuilder.h"
#include "ProbeOptions.h"

#include <map>
#include <string>
#include <vector>

// A builder whose parameters come from a small table file (one parameter a
// line, "name id [item,item,...] [data size]"; '#' starts a comment) or from
// the instrument's contents file.
class ProbeBuilder : public Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder {
public:
    struct Parameter {
        std::string name;
        int id = -1;
        std::vector<std::string> items;
        std::size_t dataSize = 0;
    };

    ProbeBuilder(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* root, int slotIndex);

    // Throws std::runtime_error naming the line of a bad entry.
    void LoadParameterTable(const std::string& path);
    // The instrument's host and internal parameters as the plug-in reads
    // them; throws std::runtime_error when the file cannot be read.
    void LoadContentsFile(const std::string& path);
    // Parameters, flags and the build of the options' GUI file: the builder's result.
    bool BuildWith(const ProbeOptions& options);

    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled* binding) override;
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                   int id) override;
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;

private:
    void AddParameter(Parameter parameter);

    std::map<std::string, Parameter> mByName;
    std::map<int, Parameter> mById;
};
