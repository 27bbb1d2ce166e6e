#include "EditorSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace juce {
// JUCE's own message pump step on Linux.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

Window FindPluginWindow(Display* display, Window window, int depth);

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
    if (mWindow == nullptr)
        return;
    // JUCE's X embedding answers each resize of the plug-in's window with a message that holds a
    // plain pointer to the embedding: the messages already posted run while it still exists (one
    // run after the editor went read freed memory, and now and then ended the host with SIGSEGV
    // when it quit right after a size change). Later events no longer reach a destroyed embedding.
    constexpr int kMostMessages = 10000;
    for (int message = 0; message < kMostMessages && juce::dispatchNextMessageOnSystemQueue(true); ++message) {
    }
    mWindow.reset();
}

namespace {

// Wakes the loop: JUCE's timer thread posts each tick as a message.
class LoopWaker : public juce::Timer {
public:
    explicit LoopWaker(int milliseconds) { startTimer(milliseconds); }
    ~LoopWaker() override { stopTimer(); }
    void timerCallback() override { mTicks.fetch_add(1); }

private:
    std::atomic<int> mTicks{0};
};

} // namespace

bool EditorSession::RunUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const LoopWaker waker(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        juce::dispatchNextMessageOnSystemQueue(false);
    }
    return true;
}

void EditorSession::RunFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const auto milliseconds = static_cast<int>(std::ceil(seconds * 1000.0));
    // Only the end wakes the loop besides the events themselves.
    const LoopWaker waker(std::max(milliseconds, 1));
    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

bool EditorSession::WaitUntilShown(double seconds) const
{
    return RunUntil(
        [this] {
            const juce::Rectangle<int> editor = EditorBounds();
            const juce::Rectangle<int> view = PluginWindowBounds();
            return editor.getWidth() > 1 && editor.getHeight() > 1 && view.getWidth() == editor.getWidth()
                   && view.getHeight() == editor.getHeight();
        },
        seconds);
}

namespace {

// CPU seconds of each thread of the process, by thread id (with its name).
std::map<std::string, double> ThreadCpuSeconds()
{
    std::map<std::string, double> threads;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        std::string field;
        double user = 0.0;
        double system = 0.0;
        // Fields after the name: state, then 10 more before utime and stime.
        for (int index = 0; index < 11 && rest >> field; ++index) {
        }
        rest >> user >> system;
        threads[entry.path().filename().string() + " " + text.substr(open + 1, close - open - 1)] =
            (user + system) / ticks;
    }
    return threads;
}

// Takes the queued events of the host's connection; answers the damage reports among them.
int CountDamage(Display* display, int damageEvent)
{
    int count = 0;
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify)
            ++count;
    }
    return count;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

EditorSession::IdleCost EditorSession::MeasureIdle(double seconds) const
{
    IdleCost cost;
    Display* display = HostDisplay();
    int damageEvent = 0;
    int damageError = 0;
    if (!mWindow || display == nullptr || mWindow->getPeer() == nullptr
        || !XDamageQueryExtension(display, &damageEvent, &damageError))
        return cost;
    const auto top = static_cast<Window>(reinterpret_cast<uintptr_t>(mWindow->getPeer()->getNativeHandle()));
    const Window plugin = FindPluginWindow(display, top, 0);
    // Every drawing into the window is reported (read after the run: X keeps them queued).
    const Damage damage = XDamageCreate(display, plugin != 0 ? plugin : top, XDamageReportRawRectangles);
    // The server reports the window's existing contents once at creation: not drawing.
    XSync(display, False);
    CountDamage(display, damageEvent);
    // On a loaded machine the first paints can outlast the caller's loop: wait
    // (bounded) for a quiet half second first. A view that keeps drawing never
    // has one and is measured all the same.
    constexpr double kQuietSeconds = 0.5;
    constexpr double kMostSettleSeconds = 15.0;
    const auto settleEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMostSettleSeconds);
    while (std::chrono::steady_clock::now() < settleEnd) {
        RunFor(kQuietSeconds);
        XSync(display, False);
        if (CountDamage(display, damageEvent) == 0)
            break;
    }
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    const std::map<std::string, double> threadsBefore = ThreadCpuSeconds();
    RunFor(seconds);
    cost.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    for (const auto& [thread, after] : ThreadCpuSeconds()) {
        const auto before = threadsBefore.find(thread);
        const double spent = after - (before != threadsBefore.end() ? before->second : 0.0);
        if (spent > 0.0)
            cost.threads.emplace_back(thread, spent);
    }
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    XSync(display, False);
    cost.repaints = CountDamage(display, damageEvent);
    XDamageDestroy(display, damage);
    XSync(display, False);
    return cost;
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

unsigned long EditorSession::PluginWindowId() const
{
    Display* display = HostDisplay();
    if (!mWindow || display == nullptr || mWindow->getPeer() == nullptr)
        return 0;
    XSync(display, False);
    const auto top = static_cast<Window>(reinterpret_cast<uintptr_t>(mWindow->getPeer()->getNativeHandle()));
    return FindPluginWindow(display, top, 0);
}

juce::Rectangle<int> EditorSession::PluginWindowBounds() const
{
    Display* display = HostDisplay();
    const auto plugin = static_cast<Window>(PluginWindowId());
    XWindowAttributes attributes{};
    if (plugin == 0 || XGetWindowAttributes(display, plugin, &attributes) == 0)
        return {};
    return {0, 0, attributes.width, attributes.height};
}

namespace {

// The area of the X window as an image; null when X gives none.
juce::Image GrabWindow(Display* display, Window window, int x, int y, int width, int height)
{
    XImage* pixels = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                               AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};
    juce::Image image(juce::Image::RGB, width, height, false);
    {
        // One view of the image's pixels for the whole copy (Image::setPixelAt makes one a pixel).
        juce::Image::BitmapData target(image, juce::Image::BitmapData::writeOnly);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const unsigned long pixel = XGetPixel(pixels, column, row);
                target.setPixelColour(column, row,
                                      juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xFF),
                                                   static_cast<juce::uint8>((pixel >> 8) & 0xFF),
                                                   static_cast<juce::uint8>(pixel & 0xFF)));
            }
    }
    XDestroyImage(pixels);
    return image;
}

// The picture as an RGB PNG at zlib's fastest level and with no row filter: the journeys take one at
// nearly every step, and JUCE's writer (the default level, a filter chosen per row) spent most of a
// picture's time compressing. Any PNG reader reads it as before.
bool WriteQuickPng(const juce::Image& image, juce::OutputStream& out)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<png_byte> pixels(rowBytes * static_cast<std::size_t>(height));
    {
        const juce::Image::BitmapData source(image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const juce::Colour colour = source.getPixelColour(x, y);
                png_byte* pixel = pixels.data() + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3;
                pixel[0] = colour.getRed();
                pixel[1] = colour.getGreen();
                pixel[2] = colour.getBlue();
            }
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * rowBytes;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by a jump back here; nothing with a destructor is made after this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, &out,
        [](png_structp writer, png_bytep data, png_size_t size) {
            if (!static_cast<juce::OutputStream*>(png_get_io_ptr(writer))->write(data, size))
                png_error(writer, "the picture's file takes no more bytes");
        },
        [](png_structp writer) { static_cast<juce::OutputStream*>(png_get_io_ptr(writer))->flush(); });
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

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
    return GrabWindow(display, top, 0, 0, attributes.width, attributes.height);
}

juce::Image EditorSession::ScreenShot() const
{
    Display* display = HostDisplay();
    if (!mWindow || display == nullptr || mWindow->getPeer() == nullptr)
        return {};
    XSync(display, False);
    const auto top = static_cast<Window>(reinterpret_cast<uintptr_t>(mWindow->getPeer()->getNativeHandle()));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, top, &attributes) == 0 || attributes.width <= 0 || attributes.height <= 0)
        return {};
    // The window's place on the screen, cut to the screen.
    const Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, top, root, 0, 0, &x, &y, &child);
    XWindowAttributes screen{};
    if (XGetWindowAttributes(display, root, &screen) == 0)
        return {};
    const juce::Rectangle<int> area =
        juce::Rectangle<int>(x, y, attributes.width, attributes.height).getIntersection({0, 0, screen.width, screen.height});
    return area.isEmpty() ? juce::Image() : GrabWindow(display, root, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

bool EditorSession::WritePng(const juce::Image& image, const std::string& path)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    file.deleteFile();
    juce::FileOutputStream out(file);
    return image.isValid() && out.openedOk() && WriteQuickPng(image, out);
}
