#pragma once

#include "DeclarativeUI/UIBuilder.h"

#include <map>
#include <string>
#include <vector>

// A builder whose parameters come from a small table file: one parameter a
// line, "name id [item,item,...] [data size]"; '#' starts a comment.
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

    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent* owner,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled* binding) override;
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController* controller,
                                   int id) override;
    int GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal) override;

private:
    std::map<std::string, Parameter> mByName;
    std::map<int, Parameter> mById;
};
