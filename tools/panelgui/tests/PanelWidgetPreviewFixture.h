#pragma once

// An editor over the shipped panel whose widget editor (a developer tool) can open: the previews read
// the main GUI under the name of the library that holds them (this test program).
#include "PanelEditorFixture.h"

#include "Debug/MainGuiName.h"

#include <filesystem>
#include "BuildTreePath.h"

namespace PanelTest {

class PanelWidgetPreview : public PanelEditor {
protected:
    void PrepareResources() override
    {
        PanelEditor::PrepareResources();
        std::filesystem::create_symlink(std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) +
                                            "/Orvex V3_gui.xml",
                                        mContents.Folder() + "/" + Ondrel::JuceOndrelLib::Debug::MainGuiFileName());
    }
};

} // namespace PanelTest
