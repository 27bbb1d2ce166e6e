#include "EditorSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace juce {
// JUCE's own message pump step on Linux.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

// A connection of the host's own for reading windows back.
Display* HostDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

int sXErrors = 0;

// Reports an X error instead of Xlib's default exit; the command fails at its end.
int ReportXError(Display* display, XErrorEvent* event)
{
    ++sXErrors;
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "orvexhost: X error: %s (request %d)\n", text, static_cast<int>(event->request_code));
    return 0;
}

} // namespace

// The top-level window the editor lives in.
class EditorSession::HostWindow : public juce::Component {
public:
    explicit HostWindow(juce::AudioProcessorEditor* editor) : mEditor(editor)
    {
        setOpaque(true);
        addAndMakeVisible(*mEditor);
        setSize(mEditor->getWidth(), mEditor->getHeight());
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }
    ~HostWindow() override
    {
        removeChildComponent(mEditor.get());
        mEditor.reset();
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    // The editor follows the plug-in's size; the window follows the editor.
    void childBoundsChanged(juce::Component* child) override
    {
        if (child == mEditor.get())
            setSize(child->getWidth(), child->getHeight());
    }
    juce::AudioProcessorEditor& Editor() const { return *mEditor; }

private:
    std::unique_ptr<juce::AudioProcessorEditor> mEditor;
};

EditorSession::EditorSession(juce::AudioPluginInstance& plugin) : mPlugin(plugin) {}

EditorSession::~EditorSession()
{
    Close();
}

int EditorSession::XErrorCount()
{
    return sXErrors;
}

bool EditorSession::PrepareDisplay()
{
    Display* display = HostDisplay();
    if (display == nullptr)
        return false;
    XSetErrorHandler(ReportXError);
    const char* const names[] = {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                 "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                 "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                 "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                                 "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                 "_NET_WM_ALLOWED_ACTIONS", "_XEMBED", "_XEMBED_INFO"};
    for (const char* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
    return true;
}

bool EditorSession::Open()
{
    Close();
    juce::AudioProcessorEditor* editor = mPlugin.createEditor();
    if (editor == nullptr)
        return false;
    mWindow = std::make_unique<HostWindow>(editor);
    return true;
}

void EditorSession::Close()
{
    mWindow.reset();
}

void EditorSession::RunFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

juce::Rectangle<int> EditorSession::EditorBounds() const
{
    return mWindow ? mWindow->Editor().getBounds() : juce::Rectangle<int>();
}

namespace {

// The first window below window, depth first, that has no children itself: the
// plug-in's own window inside the embedding.
Window FindPluginWindow(Display* display, Window window, int depth)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (depth > 4 || XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    for (unsigned index = 0; index < count && found == 0; ++index) {
        Window inner = FindPluginWindow(display, children[index], depth + 1);
        if (inner != 0) {
            found = inner;
        } else if (depth > 0) {
            found = children[index];
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

juce::Rectangle<int> EditorSession::PluginWindowBounds() const
{
    Display* display = HostDisplay();
    if (!mWindow || display == nullptr || mWindow->getPeer() == nullptr)
        return {};
    XSync(display, False);
    const auto top = static_cast<Window>(reinterpret_cast<uintptr_t>(mWindow->getPeer()->getNativeHandle()));
    const Window plugin = FindPluginWindow(display, top, 0);
    XWindowAttributes attributes{};
    if (plugin == 0 || XGetWindowAttributes(display, plugin, &attributes) == 0)
        return {};
    return {0, 0, attributes.width, attributes.height};
}

juce::Image EditorSession::Snapshot() const
{
    Display* display = HostDisplay();
    if (!mWindow || display == nullptr || mWindow->getPeer() == nullptr)
        return {};
    XSync(display, False);
    const auto top = static_cast<Window>(reinterpret_cast<uintptr_t>(mWindow->getPeer()->getNativeHandle()));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, top, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};
    XImage* pixels = XGetImage(display, top, 0, 0, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};
    juce::Image image(juce::Image::RGB, attributes.width, attributes.height, false);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(pixels, x, y);
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xFF),
                                          static_cast<juce::uint8>((pixel >> 8) & 0xFF),
                                          static_cast<juce::uint8>(pixel & 0xFF)));
        }
    XDestroyImage(pixels);
    return image;
}
