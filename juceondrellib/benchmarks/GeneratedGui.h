#pragma once

// Generated GUI files for the builder's benchmarks: rows of ten widgets
// (ten attributes each, some using "PW" and "PXE"), 20 inheriting styles,
// 200 string constants, syntax version 2, placeholder and plain widgets, no
// images; extra top-level nodes (resolutions, ...) go before "components".
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace OrvexBench {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

class BenchBuilder : public UIBuilder {
public:
    explicit BenchBuilder(SmartComponent* root) : UIBuilder(nullptr, nullptr, root, 0) {}
    IParameterController* CreateParameterController(int, SmartComponent*, IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(IParameterController*, int) override {}
};

// Rows of ten widgets, each row a group of its own; the widgets alternate a
// plain tag and a placeholder one and use the styles and the layout constants.
inline std::string GenerateGui(int components, const std::string& extraNodes = {})
{
    std::string text = "<rootnode syntax_version='2'><constants>";
    for (int i = 0; i < 200; ++i)
        text += "<string name='S" + std::to_string(i) + "' value='v" + std::to_string(i) + "'/>";
    text += "</constants><predefined-styles><predefined-style title='St0' bg-color='FF202020' h='8'/>";
    for (int i = 1; i < 20; ++i)
        text += "<predefined-style title='St" + std::to_string(i) + ":St" + std::to_string(i - 1) + "' w='" +
                std::to_string(4 + i % 3) + "'/>";
    text += "</predefined-styles>" + extraNodes + "<components x='0' y='0'>";
    const int rows = (components + 9) / 10;
    int made = 0;
    for (int row = 0; row < rows && made < components; ++row) {
        text += "<smartcomponent title='row" + std::to_string(row) + "' x='0' y='" + std::to_string(row % 50) +
                "' w='PW' h='10' tooltip='${S" + std::to_string(row % 200) + "}'>";
        ++made;
        for (int i = 0; i < 9 && made < components; ++i, ++made) {
            const bool plain = i % 2 == 0;
            text += std::string("<") + (plain ? "label" : "led") + " title='c" + std::to_string(made) + "'" +
                    (i == 0 ? " x='0'" : " x='PXE'") + " y='1' w='" + (i == 8 ? "PW/20" : "5") + "' h='6'" +
                    " predefined-style='St" + std::to_string(made % 20) + "' tooltip='${S" +
                    std::to_string(made % 200) + "}' alpha='1' react-to-mouse-when-disabled='0'" +
                    " check-bounds='0' should-save-bounds='1'/>";
        }
        text += "</smartcomponent>";
    }
    text += "</components></rootnode>";
    return text;
}

struct GuiFile {
    explicit GuiFile(int components, const std::string& extraNodes = {})
        : path((std::filesystem::temp_directory_path() /
                ("orvex-bench-gui-" + std::to_string(getpid()) + "-" + std::to_string(components) + ".xml"))
                   .string())
    {
        std::ofstream(path) << GenerateGui(components, extraNodes);
    }
    ~GuiFile() { std::remove(path.c_str()); }
    std::string path;
};

} // namespace OrvexBench
