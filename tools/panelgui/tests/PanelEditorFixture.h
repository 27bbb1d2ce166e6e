#pragma once

// An editor over the shipped panel: the bundle's resource folder (the generated
// "Orvex V3_gui.xml", its gui_xml/ sub-files, fonts and images) behind a private
// copy of the contents file, opened in an X window as a host opens it.
#include "PeerInput.h"
#include "editor/EditorTestSupport.h"
#include "opengl/XPointer.h"

#include "DeclarativeUI/component/ComponentTexture.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "GUI/JucedUIBuilder.h"
#include "files/Resources.h"

#include <juce_graphics/juce_graphics.h>
#include <public.sdk/source/common/memorystream.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace PanelTest {

using Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::JucedBaseView;

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of the layout table, cells split at tabs, comments and the header left out.
inline std::vector<std::vector<std::string>> LayoutRows()
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream table(ReadFile(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT)));
    std::string line;
    bool header = true;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        cells.resize(10);
        rows.push_back(cells);
    }
    return rows;
}

// The parameters the table puts on the panel: controls, curves with their
// position meters, input jacks, and the keys of the keyboards (notes LOW..HIGH
// of a note run: the run's name + (note + 1)).
inline std::vector<std::string> PlacedParameters()
{
    std::vector<std::string> names;
    for (const auto& row : LayoutRows()) {
        if (row[0] == "control" || row[0] == "curve" || row[0] == "input")
            names.push_back(row[2]);
        if (row[0] == "curve")
            names.push_back(row[3]);
        if (row[0] == "keyboard") {
            const std::size_t dots = row[3].find("..");
            for (int note = std::stoi(row[3].substr(0, dots)); note <= std::stoi(row[3].substr(dots + 2)); ++note)
                names.push_back(row[2] + std::to_string(note + 1));
        }
        if (row[0] == "steps") {
            // "NAME#" with # standing for each step number FIRST..LAST.
            const std::size_t dots = row[3].find("..");
            const std::size_t hash = row[2].find('#');
            for (int step = std::stoi(row[3].substr(0, dots)); step <= std::stoi(row[3].substr(dots + 2)); ++step)
                names.push_back(row[2].substr(0, hash) + std::to_string(step) + row[2].substr(hash + 1));
        }
    }
    return names;
}

// The parameters that the checked-in sub-files of include rows bind: their widgets' "param"
// attributes, and the assignment records that the MIDI page's configuration toolbar and
// assignment list follow. Reserved parameters, none a row of the parameter table.
inline std::vector<std::string> IncludedBindings()
{
    std::vector<std::string> names;
    const std::string folder =
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_PANEL_LAYOUT)).parent_path().string();
    const std::regex param(" param=\"([^\"]+)\"");
    for (const auto& row : LayoutRows()) {
        if (row[0] != "include")
            continue;
        // The actions (the tutorial engine follows the host-type parameter) are no widgets.
        std::string text = ReadFile(folder + "/" + row[2]);
        text = text.substr(0, text.find("<actions>"));
        for (std::sregex_iterator it(text.begin(), text.end(), param), end; it != end; ++it)
            names.push_back((*it)[1]);
        if (text.find("<midiassignmentresultlist ") != std::string::npos ||
            text.find("<toolbar_midiconfig ") != std::string::npos)
            names.push_back("ParamIdMidiAssignmentChanged");
    }
    return names;
}

struct ModuleFrame {
    std::string title;
    int w = 0;
};

// The modules of the patch bay (the header aside).
inline std::vector<ModuleFrame> ModuleFrames()
{
    std::vector<ModuleFrame> modules;
    for (const auto& row : LayoutRows())
        if (row[0] == "module" && row[2] != "gui-toolbar-generated.xml")
            modules.push_back({row[8], std::stoi(row[6])});
    return modules;
}

// Calls a widget's named slot.
template <typename Sig, typename... Args>
void CallSlot(SmartComponent& owner, const std::string& name, Args&&... arguments)
{
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE(owner.GetSlot(name, info)) << name;
    (*info.value.Get<std::function<Sig>>())(std::forward<Args>(arguments)...);
}

// A copy of the shipped panel file with one change, in place of the linked one.
inline void ReplacePanelFile(const std::string& folder, const std::string& from, const std::string& to)
{
    std::string text = ReadFile(std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/Orvex V3_gui.xml");
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::filesystem::remove(folder + "/Orvex V3_gui.xml");
    std::ofstream(folder + "/Orvex V3_gui.xml") << text;
}

// The picture as the window shows it: textured panels paint themselves, there being no render pass.
inline juce::Image SnapshotOf(juce::Component& component)
{
    const Ondrel::JuceOndrelLib::DeclarativeUI::ComponentTexture::SoftwareSnapshotScope software;
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

inline void WriteImage(const juce::Image& image, const std::string& fileName)
{
    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(fileName);
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

inline void WriteSnapshot(juce::Component& component, const std::string& fileName)
{
    WriteImage(SnapshotOf(component), fileName);
}

class PanelEditor : public EditorTest::EditorFixture {
protected:
    void PrepareResources() override
    {
        EditorTest::AddEditorParameters(mContents.Folder() + "/Orvex V3.xml", false);
        // The bundle's panel files beside the private contents file, linked: the controller's
        // working files stay in the private folder.
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry :
             fs::directory_iterator(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES))) {
            const fs::path target = fs::path(mContents.Folder()) / entry.path().filename();
            if (entry.path().filename() == "Orvex V3.xml" || fs::exists(target))
                continue;
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), target);
            else
                fs::create_symlink(entry.path(), target);
        }
        // The maker's Shared folder as the README installs it: without its MIDI output library a
        // message about missing files would cover the panel.
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(OrvexTest::BuildTreePath(ORVEX_SHARED_DATA));
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("timing", CLog::kDebug);
    }
    void TearDown() override
    {
        mPointer.reset();
        if (mParent != 0)
            mX.Destroy(mParent);
        EditorTest::EditorFixture::TearDown();
    }

    // The X server's pointer, driven through the X test extension: its events reach the window as a
    // user's do, through the window's own hit test from the peer down.
    OrvexTest::XPointer& Pointer()
    {
        if (!mPointer)
            mPointer = std::make_unique<OrvexTest::XPointer>();
        return *mPointer;
    }
    // Whether the X server shows the window of a component: JUCE's showing flag comes before the map.
    bool Viewable(juce::Component& component)
    {
        juce::ComponentPeer* peer = component.getPeer();
        XWindowAttributes attributes{};
        return peer != nullptr &&
               XGetWindowAttributes(mX.Get(), static_cast<Window>(reinterpret_cast<uintptr_t>(peer->getNativeHandle())),
                                    &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }
    // The pointer moved to a point of the component (its centre by default), a button (1 the first, 3
    // the right one) pressed and released there.
    void RealClick(juce::Component& component, std::optional<juce::Point<int>> at = std::nullopt, int button = 1)
    {
        OrvexTest::XPointer& pointer = Pointer();
        ASSERT_TRUE(pointer.IsOpen()) << "no X display for the pointer";
        ASSERT_TRUE(PumpUntil([&] { return Viewable(component); })) << component.getName() << ": no window shown";
        ASSERT_TRUE(pointer.MoveTo(component, at.value_or(component.getLocalBounds().getCentre())))
            << component.getName();
        ASSERT_TRUE(pointer.Button(true, button)) << component.getName();
        ASSERT_TRUE(pointer.Button(false, button)) << component.getName();
    }

    // The X pointer moved to the screen's far corner, off the editor's window: where an earlier test
    // left it, it would hover a control of the new window (and its tooltip would show in pictures).
    void ParkPointer()
    {
        Display* display = mX.Get();
        const int screen = DefaultScreen(display);
        XWarpPointer(display, 0, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                     DisplayHeight(display, screen) - 1);
        XSync(display, False);
    }
    // The editor made and attached to a host window, shown.
    JucedBaseView* Open()
    {
        JucedBaseView* view = CreateView();
        if (view == nullptr)
            return nullptr;
        view->setFrame(&mFrame);
        ParkPointer();
        mParent = mX.CreateParent(1800, 1250);
        if (view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)),
                           Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultOk)
            return nullptr;
        EXPECT_TRUE(PumpUntil([&] { return view->isShowing(); }));
        return view;
    }
    void Close(JucedBaseView* view)
    {
        view->removed();
        view->release();
        mX.Destroy(mParent);
        mParent = 0;
    }

    // The tour the first opening offers, declined as a user declines it: a click on its "No".
    void DeclineTour()
    {
        SmartComponent& prompt = Widget("First Start MessagePopup");
        if (!prompt.isShowing())
            return;
        for (const char* name : {"First Start MessagePopup Buttons 1", "First Start MessagePopup Buttons 2"})
            if (Widget(name).GetText() == "No")
                RealClick(Widget(name));
        EXPECT_TRUE(PumpUntil([&] { return !prompt.isShowing(); })) << "the tour prompt stays";
    }

    // The plug-in closed and opened again: the controller replaced by a new
    // instance over the same data folders, given the host state.
    void ReopenWithState(const std::string& bytes)
    {
        mController->terminate();
        mController->release();
        mController = new Ondrel::WrapperLib::BaseController();
        mController->LoadDescriptionFiles("Orvex V3.so");
        ASSERT_EQ(mController->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&mHost)),
                  Steinberg::kResultOk);
        mController->setComponentHandler(&mHandler);
        Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
        Steinberg::int32 written = 0;
        stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
        stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(mController->setState(stream), Steinberg::kResultOk);
    }

    // The notices a first start opens (a missing factory file, the tour offer) answered as a user does:
    // Ok, and No to the tour, the top one first.
    void AcknowledgeNotices()
    {
        const std::pair<const char*, const char*> answers[] = {{"MessagePopup", "MessagePopup Buttons 1"},
                                                               {"First Start MessagePopup",
                                                                "First Start MessagePopup Buttons 2"}};
        for (int round = 0; round < 4; ++round)
            for (const auto& [popup, button] : answers)
                if (Widget(popup).isVisible()) {
                    ClickThroughPeer(Widget(button));
                    Pump(30);
                }
        for (const auto& [popup, button] : answers)
            ASSERT_FALSE(Widget(popup).isVisible()) << popup;
    }
    SmartComponent& Root() { return *mController->GetViewComponent(); }
    SmartComponent& Popup()
    {
        SmartComponent* popup = Root().FindChild("MessagePopup", true);
        if (popup == nullptr)
            throw std::runtime_error("no MessagePopup");
        return *popup;
    }
    template <class T = SmartComponent>
    T& Widget(const std::string& name)
    {
        auto* found = dynamic_cast<T*>(Root().FindChild(name, true));
        if (found == nullptr)
            throw std::runtime_error("no widget " + name);
        return *found;
    }
    void ForEachComponent(const std::function<void(SmartComponent&)>& visit)
    {
        std::function<void(juce::Component&)> walk = [&](juce::Component& component) {
            if (auto* smart = dynamic_cast<SmartComponent*>(&component))
                visit(*smart);
            for (juce::Component* child : component.getChildren())
                walk(*child);
        };
        walk(Root());
    }

    // The count the generator wrote into the panel's file.
    static int ExpectedComponentCount()
    {
        std::smatch match;
        const std::string text =
            ReadFile(std::string(OrvexTest::BuildTreePath(ORVEX_BUNDLE_RESOURCES)) + "/Orvex V3_gui.xml");
        return std::regex_search(text, match, std::regex("The builder makes (\\d+) components")) ? std::stoi(match[1])
                                                                                                  : -1;
    }

    uint32_t GuiSizeId() const
    {
        const uint64_t word = mController->GetCommonParamId(
            Ondrel::WrapperLib::ReservedParamIds::CommonIndex("GUI Size"), 0);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(word));
        return static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(word));
    }
    // A value as a restored state sets it (cables are internal: the host cannot automate them).
    void SetValue(const std::string& name, double value)
    {
        Ondrel::WrapperLib::ParamValue changed = Ondrel::WrapperLib::ParamValue::FromFloat(static_cast<float>(value));
        mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceController, IdOf(name), changed);
    }
    // The size chosen as the panel's size menu chooses it.
    void ChooseGuiSize(int item)
    {
        Ondrel::WrapperLib::ParamValue value = Ondrel::WrapperLib::ParamValue::FromFloat(static_cast<float>(item) / 2.0f);
        mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceController, GuiSizeId(), value);
        Pump(20);
    }

    Window mParent = 0;
    std::unique_ptr<OrvexTest::XPointer> mPointer;
};

} // namespace PanelTest
