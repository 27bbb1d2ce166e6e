/*
 * Stands in for the browser's toolbar without drawing anything: the recorded calls land in public
 * lists and counters that a test reads afterwards.
 */
#pragma once

#include "PresetBrowser/toolbar/IBrowserToolbar.h"
#include "PresetBrowser/controller/SaveRequest.h"

#include <string>
#include <utility>
#include <vector>

namespace BrowserFakes {

// A toolbar that records the like button's toggles, library clicks, saves and late database notices.
class FakeToolbar : public Ondrel::JuceOndrelLib::IBrowserToolbar {
public:
    void RefreshPresetDisplay() override {}
    bool IsPopupShowing() const override { return false; }
    void SaveCurrentPreset(const Ondrel::JuceOndrelLib::SaveRequest& request) override
    {
        // Keeps two fields of the request, in call order: a save-as for part 2 is stored as {true,
        // 2}.
        saves.emplace_back(request.saveAs, request.part);
    }
    void SetFavoriteToggle(bool on) override { toggles.push_back(on); }
    void ClickLibraryButton() override { ++libraryClicks; }
    void TellLateDatabaseNotice() override { ++lateNotices; }
    void TellFailure(const std::string& message) override { failures.push_back(message); }

    // The last element is the latest state; empty means it was never set.
    std::vector<bool> toggles;
    std::vector<std::pair<bool, int>> saves;
    int libraryClicks = 0;
    int lateNotices = 0;
    std::vector<std::string> failures;
};

} // namespace BrowserFakes
