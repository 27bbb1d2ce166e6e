#pragma once

// An editor over the shipped panel whose browser controller's database holds the
// factory bank: the bank is copied where the plug-in looks for it, beside its
// resources folder, and the editor opens once the page lists it.
#include "PanelEditorFixture.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "widgets/presetbrowser/PresetBrowser.h"
#include "widgets/presetbrowser/PresetsResultList.h"

#include <boost/signals2.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace PanelTest {

class PanelPresetBrowser : public PanelEditor {
protected:
    using PresetBrowser = Ondrel::JuceOndrelLib::PresetBrowser;
    using PresetBrowserController = Ondrel::JuceOndrelLib::PresetBrowserController;

    void PrepareResources() override
    {
        PanelEditor::PrepareResources();
        namespace fs = std::filesystem;
        const fs::path bank = fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)).parent_path() / "preset";
        ASSERT_TRUE(fs::exists(bank)) << bank;
        fs::copy(bank, fs::path(mContents.Folder()).parent_path() / "preset", fs::copy_options::recursive);
    }
    void TearDown() override
    {
        if (mView != nullptr)
            Close(mView);
        PanelEditor::TearDown();
    }
    PresetBrowserController& Browser() { return *mController->GetPresetManager()->GetPresetBrowserController(); }
    // The editor open and the factory bank listed.
    void OpenWithBank()
    {
        mView = Open();
        ASSERT_NE(mView, nullptr);
        ASSERT_EQ(mController->GetUIBuilder(0)->GetLastError(), "");
        ASSERT_TRUE(PumpUntil([&] { return Page().mResultList->GetRowCount() == kFactoryPresets; }, 60000))
            << Page().mResultList->GetRowCount();
    }
    PresetBrowser& Page() { return Widget<PresetBrowser>("Preset Browser"); }
    SmartComponent& Panel() { return Widget("Preset Browser Page"); }
    // A void() signal of a widget, emitted.
    void Emit(SmartComponent& owner, const std::string& name)
    {
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
        ASSERT_TRUE(owner.GetSignal(name, info)) << name;
        (*Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value))();
    }
    void EmitOpen()
    {
        Emit(Page(), "OpenGuiPageLibrary");
        Pump(50);
    }
    // A click on a row of the page's list, at its name, handled before this returns (nothing posted to
    // the message loop meanwhile has run yet).
    bool ClickRowThroughPeer(int row, juce::ModifierKeys keys = juce::ModifierKeys())
    {
        Ondrel::JuceOndrelLib::PresetsResultList& list = *Page().mResultList;
        const int h = list.GetRowHeight();
        return ClickThroughPeer(list, {list.getWidth() / 4, row * h + h / 2}, keys);
    }
    // The names of the presets the page's list has selected, in the list's order.
    std::vector<std::string> SelectedNames()
    {
        std::vector<int> rows = Page().mResultList->GetSelection();
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (const int row : rows)
            names.push_back(Browser().GetModel().ResultRows().at(static_cast<std::size_t>(row)).identity.name);
        return names;
    }

    static constexpr int kFactoryPresets = 33;
    JucedBaseView* mView = nullptr;
};

} // namespace PanelTest
