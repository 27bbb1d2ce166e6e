/*
 * Puts a built GUI into a real X11 window and reads back what the server shows. The calls run
 * PrepareDisplay, constructor, Build, Show, DrawFrames, SaveContent: Build fills the tree under
 * the view, Show wraps it in a base view and a desktop host, and the last two work on that window.
 * Waits pump the message loop on the calling thread, so painting and window events go on
 * meanwhile. The alert and version hooks are set for the whole process from constructor to
 * destructor, so two of these objects at once would replace each other's.
 */
#include "ProbeWindow.h"

#include "ProbeImage.h"

#include "DeclarativeUI/views/BaseView.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "DeclarativeUI/views/ViewPlatform.h"
#include "log/ConsoleReport.h"
#include "opengl/XvfbSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// Position of the lowest set bit of a colour mask.
int MaskShift(unsigned long mask)
{
    // For the mask 0xFF0000 sixteen zero bits are dropped and the result is 16. The test for zero
    // keeps an empty mask from looping forever.
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The window's content through the X server (what is on screen, OpenGL included).
juce::Image GrabWindow(::Window window, int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    XSync(display, False);
    XImage* grabbed = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                AllPlanes, ZPixmap);
    juce::Image image;
    if (grabbed != nullptr) {
        // Left uncleared, since the loops below write each pixel.
        image = juce::Image(juce::Image::ARGB, width, height, false);
        const int red = MaskShift(grabbed->red_mask);
        const int green = MaskShift(grabbed->green_mask);
        const int blue = MaskShift(grabbed->blue_mask);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(grabbed, x, y);
                // With the usual masks, pixel 0x336699 splits into 0x33, 0x66 and 0x99. A Colour
                // made from three bytes is opaque, so the pixel's unused top bits do not turn into
                // alpha.
                image.setPixelAt(x, y,
                                 juce::Colour(static_cast<juce::uint8>((pixel & grabbed->red_mask) >> red),
                                              static_cast<juce::uint8>((pixel & grabbed->green_mask) >> green),
                                              static_cast<juce::uint8>((pixel & grabbed->blue_mask) >> blue)));
            }
        XDestroyImage(grabbed);
    }
    XCloseDisplay(display);
    return image;
}

} // namespace

bool ProbeWindow::PrepareDisplay()
{
    return OrvexTest::InternWindowManagerAtoms();
}

// Keeps a reference to the options, which must outlive this object.
ProbeWindow::ProbeWindow(const ProbeOptions& options)
    : mOptions(options), mView(std::make_unique<DUI::ViewComp>("View Component"))
{
    mView->setSize(options.width, options.height);
    mBuilder = std::make_unique<ProbeBuilder>(mView.get(), options.slot);
    // A tool without a user: alerts are printed, never shown.
    DUI::ViewPlatform::SetAlertShower([](const DUI::ViewPlatform::Alert& alert, std::function<void(int)>) {
        ConsoleReport() << "alert " << alert.title << " | " << alert.message << " | " << alert.confirmText << " | "
                        << alert.cancelText << "\n";
    });
    if (options.glVersion) {
        // The reader owns a copy of the text and does not reach back into the options.
        const std::string version = *options.glVersion;
        DUI::ViewPlatform::SetVersionReader([version]() -> std::optional<std::string> {
            if (version == "none")
                return std::nullopt;
            return version;
        });
    }
}

ProbeWindow::~ProbeWindow()
{
    // The base view goes while the host's native window still exists; the view and the builder it
    // was given follow later as members. The hooks are cleared last, so an alert raised during
    // this teardown is still printed.
    mBase.reset();
    mHost.reset();
    DUI::ViewPlatform::SetAlertShower({});
    DUI::ViewPlatform::SetVersionReader({});
}

bool ProbeWindow::Build()
{
    // Set ahead of BuildUI so that they are in place while it runs.
    mBuilder->mFlags = (mOptions.record ? DUI::UIBuilder::kFlagRecordUsedComponents : 0) |
                       (mOptions.strict ? DUI::UIBuilder::kFlagStrictParamNames : 0);
    return mBuilder->BuildUI(mOptions.guiFile, mOptions.instrument, "", false, nullptr);
}

void ProbeWindow::Show()
{
    mBase = std::make_unique<DUI::BaseView>(mBuilder.get(), mView.get(), mBuilder->mLastError.empty());
    mHost = std::make_unique<juce::Component>();
    mHost->setOpaque(true);
    mHost->setSize(mView->getWidth(), mView->getHeight());
    mHost->addAndMakeVisible(*mBase);
    mView->SetBaseView(mBase.get());
    mView->SetSize(mView->getWidth(), mView->getHeight());
    // The host was sized from the view before the base view took part; now it follows the base
    // view's final size.
    mHost->setSize(mBase->getWidth(), mBase->getHeight());
    mHost->addToDesktop(0);
    mHost->setVisible(true);
    // Waits at most five seconds and goes on either way.
    OrvexTest::PumpMessagesUntil([this] { return mHost->isShowing(); }, 5000);
}

int ProbeWindow::DrawFrames(int frames, int timeoutMs)
{
    mView->InheritContextFromParent();
    if (mView->GetOpenGLContext() == nullptr) {
        // Painted in software: let one paint reach the window.
        mBase->repaint();
        // The condition is never true, so this pumps messages for the full 200 ms.
        OrvexTest::PumpMessagesUntil([] { return false; }, 200);
        return 0;
    }
    // Without an OpenGL background nothing repaints on its own: ask for each frame.
    int asked = -1;
    OrvexTest::PumpMessagesUntil(
        [&] {
            const int drawn = mView->GetFramesDrawn();
            if (drawn >= frames)
                return true;
            // One repaint for each frame count seen: asked starts at -1, so the first poll at 0
            // asks, later polls at 0 stay quiet, and the step to 1 asks again.
            if (drawn != asked) {
                asked = drawn;
                mView->repaint();
            }
            return false;
        },
        timeoutMs);
    // JUCE swaps after the frame: give the last one time to reach the window.
    OrvexTest::PumpMessagesUntil([] { return false; }, 100);
    // Below the requested number when the time ran out, and possibly above it when more were drawn
    // during the last wait.
    return mView->GetFramesDrawn();
}

std::string ProbeWindow::GetOpenGLVersion() const
{
    return mView->GetOpenGLContext() != nullptr && mBase != nullptr ? mBase->mOpenGLVersion : std::string();
}

bool ProbeWindow::SaveContent(const std::string& path)
{
    // There is no peer until Show has put the host on the desktop.
    juce::ComponentPeer* peer = mHost != nullptr ? mHost->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
    // On X11 JUCE hands out the window id itself in the pointer, so it is converted by value and
    // not dereferenced.
    const auto window = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    // A failed grab gives an invalid image, which WritePngFile answers with false.
    const juce::Image image = GrabWindow(window, mHost->getWidth(), mHost->getHeight());
    return WritePngFile(image, path);
}
