// Every signal of the preset toolbar in the shipped panel, against what the shipped GUI files connect
// to it: a command that the toolbar's menus send (save, zoom, about, delete...) has a listener, so no
// menu entry does nothing.
#include "PanelEditorFixture.h"

#include "DeclarativeUI/signals/SignalValue.h"
#include "DeclarativeUI/signals/Signals.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include <boost/signals2.hpp>

#include <string>

namespace PanelTest {
namespace {

namespace OJ = Ondrel::JuceOndrelLib;
namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

enum class Kind { kVoid, kInt, kText };

struct ToolbarSignal {
    const char* name;
    Kind kind;
    // Sent by a menu entry or a key as a command for another component: it must be heard.
    bool command;
};

// The toolbar's whole signal table. The others announce the toolbar's state to whoever wants it.
constexpr ToolbarSignal kToolbarSignals[] = {
    {"CustomItemClicked", Kind::kInt, false},       {"LoadAnyPreset", Kind::kVoid, false},
    {"LoadPreset", Kind::kVoid, false},             {"LoadPresetMulti", Kind::kVoid, false},
    {"IsPlaylistPreset", Kind::kInt, false},        {"ChangeCurrentPresetName", Kind::kText, false},
    {"ChangeCurrentPresetMultiName", Kind::kText, false}, {"StartLoadPresetMulti", Kind::kVoid, false},
    {"StopLoadPresetMulti", Kind::kVoid, false},    {"StartLoadPreset", Kind::kVoid, false},
    {"StopLoadPreset", Kind::kVoid, false},         {"OpenAudioSettings", Kind::kVoid, true},
    {"OpenAbout", Kind::kVoid, true},               {"ImportSuccessful", Kind::kVoid, false},
    {"Save", Kind::kInt, true},                     {"SaveDone", Kind::kVoid, false},
    {"TutoClicked", Kind::kVoid, true},             {"ZoomIn", Kind::kVoid, true},
    {"ZoomOut", Kind::kVoid, true},                 {"PresetLoadedAllDone", Kind::kVoid, false},
    {"DeletePreset", Kind::kVoid, true},            {"DeletePlaylistPreset", Kind::kVoid, true},
    {"IsStandalone", Kind::kInt, false},            {"CreateNewPlaylist", Kind::kVoid, true},
    {"PresetSelectedInToolbar", Kind::kVoid, false}, {"DiscoverSimilarPresets", Kind::kVoid, true},
};

// The number of slots the shipped GUI connected to the signal; -1 when the toolbar has no such signal
// or it is of another kind.
long ListenerCount(DUI::Signals& owner, const ToolbarSignal& entry)
{
    DUI::SignalInfo info;
    if (!owner.GetSignal(entry.name, info))
        return -1;
    switch (entry.kind) {
    case Kind::kVoid:
        if (auto* signal = DUI::SignalValueCast<boost::signals2::signal<void()>*>(info.value))
            return static_cast<long>(signal->num_slots());
        break;
    case Kind::kInt:
        if (auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(int)>*>(info.value))
            return static_cast<long>(signal->num_slots());
        break;
    case Kind::kText:
        if (auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(const std::string&)>*>(info.value))
            return static_cast<long>(signal->num_slots());
        break;
    }
    return -1;
}

TEST_F(PanelEditor, EveryCommandTheToolbarSendsIsConnectedInTheShippedGui)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    auto& toolbar = Widget<OJ::BrowserToolbarPreset>("ToolbarPreset");
    for (const ToolbarSignal& entry : kToolbarSignals) {
        const long listeners = ListenerCount(toolbar, entry);
        EXPECT_GE(listeners, 0) << "the toolbar has no signal \"" << entry.name << "\" of its kind";
        if (entry.command) {
            EXPECT_GT(listeners, 0) << "nothing in the shipped GUI hears the toolbar's \"" << entry.name << "\"";
        }
    }
    Close(view);
}

} // namespace
} // namespace PanelTest
