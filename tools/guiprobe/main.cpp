// guiprobe: builds a GUI XML file with the UI builder, without a window, and
// prints the result, the last error, the component tree and the "gui" and
// "timing" log lines; optionally paints the root into a PNG and times builds.
#include "log/CLog.h"
#include "log/ConsoleReport.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "ProbeBuilder.h"
#include "ProbeImage.h"
#include "ProbeOptions.h"
#include "ProbeWindow.h"
#include "files/Resources.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cxxabi.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <typeinfo>

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// For a polymorphic object typeid yields the dynamic type, so a SmartComponent reference prints
// its derived class. The demangler allocates with malloc, hence std::free as the deleter; if it
// fails, the mangled name is returned.
template <class Object>
std::string ClassName(const Object& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

// Prints a parent before its children, two spaces further in for each level. Positions are
// relative to the parent. A component's name comes from its parent's entry, so the caller has to
// supply the root's.
void PrintTree(const DUI::SmartComponent& component, const std::string& name, int depth)
{
    const juce::Rectangle<int> b = component.getBounds();
    ConsoleReport() << "component " << std::string(static_cast<std::size_t>(depth) * 2, ' ') << name << " "
                    << ClassName(component) << " " << b.getX() << "," << b.getY() << "," << b.getWidth() << ","
                    << b.getHeight() << "\n";
    for (const auto& entry : component.GetSmartChildren())
        if (entry.child)
            PrintTree(*entry.child, entry.name, depth + 1);
}

// One line per registered action, by name: "action <name> <class>".
void PrintActions(const DUI::SShared& shared)
{
    // Copied into an ordered map so that the lines come out sorted, whatever order the shared
    // container has.
    std::map<std::string, const DUI::ISmartComponentListener*> actions(shared.mActions.begin(), shared.mActions.end());
    for (const auto& [name, action] : actions)
        ConsoleReport() << "action " << name << " " << ClassName(*action) << "\n";
}

// Counts the component itself too: a leaf gives 1, a root with two leaves gives 3.
int CountTree(const DUI::SmartComponent& component)
{
    int count = 1;
    for (const auto& entry : component.GetSmartChildren())
        if (entry.child)
            count += CountTree(*entry.child);
    return count;
}

// The member order matters: the builder was made with a pointer to the root, and reverse
// destruction removes it first.
struct Build {
    std::unique_ptr<DUI::SmartComponent> root;
    std::unique_ptr<ProbeBuilder> builder;
    bool result = false;
};

// Makes a new root and builder on each call. Both live on the heap, so the pointer handed to the
// builder stays valid when the result is moved.
Build BuildOnce(const ProbeOptions& options)
{
    Build build;
    build.root = std::make_unique<DUI::SmartComponent>("Root");
    build.root->setSize(options.width, options.height);
    build.builder = std::make_unique<ProbeBuilder>(build.root.get(), options.slot);
    build.result = build.builder->BuildWith(options);
    return build;
}

bool WritePng(DUI::SmartComponent& root, const std::string& path)
{
    // At scale 1 one image pixel is one component unit, so --pixel takes the root's own
    // coordinates.
    return WritePngFile(root.createComponentSnapshot(root.getLocalBounds(), true, 1.0f), path);
}

// Loads the saved file again, so the colours are those in the PNG and not those in memory. In an
// image 1280 wide, x = 1279 is the last column and 1280 prints "none", as does any point when the
// file cannot be loaded.
void PrintPixels(const ProbeOptions& options)
{
    const juce::Image image =
        juce::ImageFileFormat::loadFrom(juce::File(std::filesystem::absolute(options.png).string()));
    for (const auto& [x, y] : options.pixels) {
        const bool inside = image.isValid() && x >= 0 && y >= 0 && x < image.getWidth() && y < image.getHeight();
        ConsoleReport() << "pixel " << x << "," << y << "="
                        << (inside ? image.getPixelAt(x, y).toDisplayString(true).toStdString() : "none") << "\n";
    }
}

void PrintResult(bool result, const ProbeBuilder& builder, const DUI::SmartComponent& root, const std::string& rootName)
{
    ConsoleReport() << "result=" << (result ? 1 : 0) << "\n"
                    << "lastError=" << builder.GetLastError() << "\n";
    PrintTree(root, rootName, 0);
    PrintActions(builder.GetShared());
}

// The GUI in its view and base view on a desktop window, drawn through OpenGL.
int RunWindow(const ProbeOptions& options)
{
    if (!ProbeWindow::PrepareDisplay()) {
        std::cerr << "guiprobe: --window needs an X display\n";
        return 2;
    }
    ProbeWindow window(options);
    const bool result = window.Build();
    // Printed before Show, so the bounds are those the build left, ahead of the resizing done for
    // the window.
    PrintResult(result, window.Builder(), window.View(), "View Component");
    window.Show();
    const int frames = window.DrawFrames(options.frames, 20000);
    const std::string version = window.GetOpenGLVersion();
    ConsoleReport() << "opengl=" << (version.empty() ? "none" : version) << "\nframes=" << frames << "\n";
    if (!options.png.empty()) {
        if (!window.SaveContent(options.png)) {
            std::cerr << "guiprobe: cannot write " << options.png << "\n";
            return 2;
        }
        PrintPixels(options);
    }
    // A failed build does not change the exit status here; it shows as result=0 in the output.
    return 0;
}

int Run(const ProbeOptions& options)
{
    auto& resources = *Ondrel::Resources::GetInstance();
    // Made absolute first, because a bare "gui.xml" has an empty parent path; this way it gives
    // the working directory.
    const std::string folder = options.resources.empty()
                                   ? std::filesystem::absolute(options.guiFile).parent_path().string()
                                   : std::filesystem::absolute(options.resources).string();
    resources.AddNewResourcesPath(folder);

    // Log lines go to standard output as they come.
    CLog& log = *CSingleton<CLog>::GetInstance();
    log.SetConsoleOutput(true);
    log.SetConsoleColors(false);
    // Timed runs log errors only, which keeps the printing of debug lines out of the measured
    // time.
    for (const char* category : {"gui", "timing", "description"})
        log.SetCategoryLevel(category, options.repeat > 0 ? CLog::kError : CLog::kDebug);

    if (options.repeat > 0) {
        using Clock = std::chrono::steady_clock;
        double total = 0;
        int components = 0;
        for (int i = 0; i < options.repeat; ++i) {
            const auto start = Clock::now();
            Build build = BuildOnce(options);
            // The clock is read before the build goes out of scope, so destroying the tree is not
            // timed.
            total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // The root is made by BuildOnce and not by the GUI file, so it is left out.
            components = CountTree(*build.root) - 1;
            // The first failure ends the run without any timing lines.
            if (!build.result) {
                ConsoleReport() << "result=0\nlastError=" << build.builder->GetLastError() << "\n";
                return 1;
            }
        }
        // Ten builds in 50 ms with 200 components give 5 ms per build and 25 us per component. The
        // component count is that of the last build.
        const double perBuild = total / options.repeat;
        ConsoleReport() << "components=" << components << "\nms per build=" << perBuild
                        << "\nus per component=" << (components > 0 ? perBuild * 1000.0 / components : 0.0) << "\n";
        return 0;
    }

    if (options.window)
        return RunWindow(options);
    Build build = BuildOnce(options);
    PrintResult(build.result, *build.builder, *build.root, "Root");
    if (!options.png.empty()) {
        if (!WritePng(*build.root, options.png)) {
            std::cerr << "guiprobe: cannot write " << options.png << "\n";
            return 2;
        }
        PrintPixels(options);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Parsed ahead of the JUCE start, so a usage error needs no GUI set-up.
    ProbeOptions options;
    try {
        options = ParseProbeOptions(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 2;
    }
    // Must outlive the components: Run destroys its own before it returns or throws, and JUCE
    // shuts down after that.
    juce::ScopedJuceInitialiser_GUI juce;
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "guiprobe: " << error.what() << "\n";
        return 2;
    }
}
