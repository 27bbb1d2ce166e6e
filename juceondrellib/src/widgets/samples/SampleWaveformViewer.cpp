/*
 * Loads the sound file named by a parameter and draws the zoomed part of it as a glowing curve,
 * reporting length and zoom through signals. A parameter change stores the path and starts a
 * timer; the timer callback loads the samples and starts a short grow animation. Loading, zooming
 * and layout mark the geometry stale, and ComputeWaveform rebuilds it as an envelope, a polyline
 * or a flat line, depending on how many frames fall on the width. The render pass rebuilds stale
 * geometry before drawing, and mLineMode tells it which of the two vertex sets is current.
 */
#include "widgets/samples/SampleWaveformViewer.h"

#include "colours/AColour.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"

#include <boost/filesystem/path.hpp>
#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Ondrel::JuceOndrelLib {

using namespace DeclarativeUI;
using namespace juce::gl;

SampleWaveformViewer::SampleWaveformViewer(const std::string& name, IParameterControllerGenerator* generator,
                                           ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
    MakeOwnedSignal(mZoomChanged, *this, "ZoomChanged", e_void_double_double);
    MakeOwnedSignal(mLengthChanged, *this, "LengthChanged", e_void_double);
    MakeOwnedSignal(mSampleLength, *this, "SampleLength", e_void_int);
    MakeOwnedSignal(mSampleLengthAndSR, *this, "SampleLengthAndSR", e_void_double_double);
    MakeOwnedSignal(mEmptySample, *this, "EmptySample", e_void_int);
    MakeOwnedSignal(mClickOnEmptyWaveform, *this, "ClickOnEmptyWaveform", e_void_void);
    RegisterSlot("NewZoom", e_void_double_double,
                 std::function<void(double, double)>([this](double width, double start) { NewZoom(width, start); }));
    mUsesOpenGL = true;
}

SampleWaveformViewer::~SampleWaveformViewer()
{
    // The timers are stopped here, before the members are destroyed, so that no callback meets a
    // partly destroyed viewer.
    mSoundFile.Close();
    for (const int id : {kLoadTimer, kGrowTimer})
        stopTimer(id);
}

std::unique_ptr<SampleWaveformViewer> SampleWaveformViewer::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name, SShared& shared)
{
    const auto attributes = ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // A single parameter id wins; without one the first of the id list is taken, and with neither
    // the result is kNoParamId.
    const ParamId id = attributes.paramId != kNoParamId || attributes.paramIds.empty() ? attributes.paramId
                                                                                        : attributes.paramIds.front();
    auto viewer = std::make_unique<SampleWaveformViewer>(name, shared.mGenerator, id);
    viewer->ReadColourAttributes(node, shared);
    return viewer;
}

void SampleWaveformViewer::ReadColourAttributes(rapidxml::xml_node<char>* node, SShared& shared)
{
    const auto* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mCurveColour = AColour::GetOptionalColourAttribute("curve-color", node, style, shared).value_or(juce::Colour());
    mGlowColour = AColour::GetOptionalColourAttribute("glow-color", node, style, shared).value_or(juce::Colour());
}

void SampleWaveformViewer::UpdateViewFromModel(ParamId id)
{
    mFilePath = GetParameterController(id).GetValueAsString();
    // Tells whether a path is set, not whether it can be read: it goes out before the load, so a
    // file that then fails has still been announced with 0.
    EmitOwnedSignal(mEmptySample, mFilePath.empty() ? 1 : 0);
    // Loading waits for the timer, so several changes before it fires cost one load, of the last
    // path stored.
    if (!isTimerRunning(kLoadTimer))
        startTimer(kLoadTimer, 0);
}

void SampleWaveformViewer::timerCallback(int timerId)
{
    if (timerId == kLoadTimer) {
        stopTimer(kLoadTimer);
        if (boost::filesystem::path(mFilePath) == boost::filesystem::path(mLoadedFilePath))
            return;
        mNeedsRebuild = true;
        // Recorded before the load, so a path that fails is not tried again until a different one
        // has been handled.
        mLoadedFilePath = mFilePath;
        // LoadFile may clear mFilePath, so it gets a copy that stays intact.
        const std::string path = mFilePath;
        if (!LoadFile(path))
            return;
        mAnnounceZoom = true;
        // Resetting the phase also restarts an animation that is still running; the first tick
        // then computes t = 1 and a scale of about 0.
        mGrowPhase = -0.1f;
        if (!isTimerRunning(kGrowTimer))
            startTimer(kGrowTimer, kGrowIntervalMs);
        TriggerOpenGLRepaint();
    } else if (timerId == kGrowTimer) {
        const float phase = mGrowPhase;
        const float t = 0.9f - phase;
        // t falls from 1 towards 0 in steps of 0.1. The cubic part lifts the scale to 1, and the
        // sine part carries it slightly past before it settles: t = 0.9 gives about 0.32, t = 0.3
        // about 1.01 and t = 0 exactly 1.
        const float y = (std::sin(juce::MathConstants<float>::pi * t) * 0.16666667f - t * t) * t;
        mGrowPhase = phase + 0.1f;
        mGrowScale = y + 1.0f;
        if (mGrowPhase >= 1.0f) {
            mGrowScale = 1.0f;
            stopTimer(kGrowTimer);
        }
        TriggerOpenGLRepaint();
    }
}

bool SampleWaveformViewer::OpenSoundFile(const std::string& path, SoundFile& file)
{
    return file.Open(path.c_str(), SFM_READ, nullptr);
}

double SampleWaveformViewer::ReadSamples(const std::string&, SoundFile& file, std::vector<float>& samples)
{
    // The list as both channels: a stereo file leaves its right channel.
    if (!file.ReadAllFrames(samples, samples, 0))
        return 0.0;
    // The frame count becomes mFramesRead, by which zoom fractions are turned into frame numbers.
    return static_cast<double>(samples.size());
}

bool SampleWaveformViewer::LoadFile(const std::string& path)
{
    if (path.empty()) {
        mSamples.clear();
        mFilePath.clear();
        return false;
    }
    std::string error;
    try {
        // The order matters: the channel count is valid only after a successful open. Mono and
        // stereo pass; more channels take the failure path below.
        if (!mFilePath.empty() && OpenSoundFile(path, mSoundFile) && mSoundFile.GetInfo().channels < 3) {
            if (mSoundFile.GetInfo().frames < 0) {
                mSamples.clear();
                mFilePath.clear();
                return false;
            }
            mFramesRead = ReadSamples(path, mSoundFile, mSamples);
            mSoundFile.Close();
            mAnnounceZoom = true;
            // A new file starts fully visible. The same window is sent at once as width 1 and
            // start 0, and mAnnounceZoom makes the next render send it again.
            mZoomStart = 0.0;
            mZoomEnd = 1.0;
            mNeedsRebuild = true;
            EmitOwnedSignal(mZoomChanged, 1.0, 0.0);
            EmitLengths();
            return true;
        }
        if (const char* text = mSoundFile.GetLastError())
            error = text;
    } catch (const std::exception& failure) {
        // A libsndfile that does not load, or lacks an entry point, must not
        // leave the timer callback: it fails this load like an unreadable file.
        error = failure.what();
    }
    if (!error.empty())
        CLog::GetInstance()->LogArgs("internal", CLog::kError, "Failed to read file ", path, " with error: ", error);
    mSamples.clear();
    return false;
}

void SampleWaveformViewer::EmitLengths()
{
    // LoadFile calls this after closing the file, so the rate relies on GetInfo still holding it
    // then. A rate of 0 gives a length of 0 instead of a division by zero.
    const double rate = mSoundFile.GetInfo().samplerate;
    EmitOwnedSignal(mLengthChanged, rate != 0.0 ? mFramesRead / rate : 0.0);
    EmitOwnedSignal(mSampleLength, static_cast<int>(mFramesRead));
    EmitOwnedSignal(mSampleLengthAndSR, mFramesRead, rate);
}

void SampleWaveformViewer::InitAfterAllGUILoaded(SShared&)
{
    // Sends the current lengths again, for slots that were not yet connected when a load emitted
    // them.
    EmitLengths();
}

void SampleWaveformViewer::mouseDown(const juce::MouseEvent&)
{
    if (mFilePath.empty())
        EmitOwnedSignal(mClickOnEmptyWaveform);
}

void SampleWaveformViewer::LayoutChildren()
{
    // The number of columns and the x positions depend on the width, so a new layout makes the old
    // geometry useless.
    mNeedsRebuild = true;
    ComputeWaveform();
}

void SampleWaveformViewer::NewZoom(double width, double start)
{
    // The signal carries width and start, the members hold start and end: width 0.25 with start
    // 0.5 becomes 0.5 to 0.75. The rebuild is left to the next render, so a burst of zoom changes
    // costs one.
    mZoomStart = start;
    mZoomEnd = width + start;
    mNeedsRebuild = true;
}

void SampleWaveformViewer::ComputeWaveform()
{
    mNeedsRebuild = false;
    const int width = getWidth();
    if (width < 0 || mSamples.empty()) {
        mLineVertices.clear();
        mLowerEnvelope.clear();
        mUpperEnvelope.clear();
        return;
    }
    // The choice compares visible frames with pixels. For 44100 frames on 800 pixels, the full
    // view has more frames than pixels and needs an envelope; a zoom width of 0.01 leaves 441
    // frames, which are joined one by one.
    const double visible = (mZoomEnd - mZoomStart) * mFramesRead;
    const double first = mZoomStart * mFramesRead;
    if (visible > width) {
        ComputeEnvelope(width, visible, first);
    } else if (visible > 1.0) {
        ComputePolyline(width, visible, first);
    } else {
        // At most one frame (or a window that is not a number): the flat line.
        mLineMode = true;
        mLineVertices.assign({{0.0f, 0.0f}, {static_cast<float>(width), 0.0f}});
    }
}

void SampleWaveformViewer::ComputeEnvelope(int width, double visible, double first)
{
    mLineMode = false;
    const auto columns = static_cast<std::size_t>(std::max(width - 1, 0));
    mLowerEnvelope.resize(columns, 0.0f);
    mUpperEnvelope.resize(columns, 0.0f);
    if (width < 2)
        return;
    const double perColumn = visible / width;
    const double lastFrame = std::min(mFramesRead, static_cast<double>(mSamples.size())) - 1.0;
    for (std::size_t i = 0; i < columns; ++i) {
        // Starting one frame early makes neighbouring columns overlap, so the drawn strip has no
        // gaps. With 55.125 frames per column and first = 0, column 10 covers 550.25 to 606.375,
        // that is frames 550 to 605.
        const double lo = std::max(static_cast<double>(i) * perColumn + first - 1.0, 0.0);
        const double hi = std::min(static_cast<double>(i + 1) * perColumn + first, lastFrame);
        // Reached when the window runs past the end of the file; it also keeps a negative hi from
        // being cast to an unsigned index.
        if (hi < lo)
            break;
        const auto a = static_cast<std::size_t>(std::min(lo, lastFrame));
        const auto b = static_cast<std::size_t>(hi);
        float smallest = mSamples[a], largest = mSamples[a];
        // Clamping at the ends of the file can leave one frame or none between a and b. An empty
        // range would make minmax_element return its end iterator, which must not be dereferenced,
        // so frame a then stands alone.
        if (b > a + 1) {
            const auto [low, high] = std::minmax_element(mSamples.begin() + static_cast<std::ptrdiff_t>(a),
                                                         mSamples.begin() + static_cast<std::ptrdiff_t>(b));
            smallest = *low;
            largest = *high;
        }
        // Negated because y grows downwards on screen: a lowest sample of -0.5 is stored as 0.5
        // and lands below the middle.
        mLowerEnvelope[i] = std::clamp(-smallest, -1.0f, 1.0f);
        mUpperEnvelope[i] = std::clamp(-largest, -1.0f, 1.0f);
    }
}

void SampleWaveformViewer::ComputePolyline(int width, double visible, double first)
{
    mLineMode = true;
    mLineVertices.clear();
    mLineVertices.reserve(static_cast<std::size_t>(std::ceil(visible)));
    const double perFrame = width / visible;
    // Between -1 and 0, it moves the first point left of the edge when the window holds a
    // fractional number of frames. With a width of 800 and 2.5 visible frames, the points lie at
    // -160, 160, 480 and 800.
    const double offset = std::floor(visible) - visible;
    const auto firstFrame = static_cast<int64_t>(first);
    const auto count = static_cast<int64_t>(mSamples.size());
    for (int64_t j = 0; firstFrame + j < count; ++j) {
        // A window that starts before the file reads silence there.
        const float sample = firstFrame + j < 0 ? 0.0f : std::clamp(mSamples[static_cast<std::size_t>(firstFrame + j)], -1.0f, 1.0f);
        const auto x = static_cast<float>((static_cast<double>(j) + offset) * perFrame);
        mLineVertices.emplace_back(x, -sample);
        // Tested after the point is added, so the last segment reaches the right edge.
        if (x >= static_cast<float>(width))
            break;
    }
    // When the file ends before the edge, its last point is pulled just outside. Four frames
    // across 800 pixels lie at 0, 200, 400 and 600, and the last one moves to 801.
    if (!mLineVertices.empty() && mLineVertices.back().x < static_cast<float>(width))
        mLineVertices.back().x = static_cast<float>(width + 1);
}

void SampleWaveformViewer::DrawCurve(float middle, float amplitude) const
{
    if (mLineMode && mLineVertices.size() >= 2) {
        glBegin(GL_LINE_STRIP);
        // The stored heights run from -1 to 1 and are scaled here, so the grow animation needs no
        // rebuild.
        for (const auto& vertex : mLineVertices)
            glVertex2f(vertex.x, vertex.y * amplitude + middle);
        glEnd();
    } else if (mUpperEnvelope.size() == mLowerEnvelope.size()) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < mUpperEnvelope.size(); ++i) {
            const auto x = static_cast<float>(i);
            // The strip zigzags between top and bottom of successive columns. The extra pixel on
            // either side keeps silence visible: with the middle at 50 it spans 49 to 51.
            glVertex2f(x, mUpperEnvelope[i] * amplitude + middle - 1.0f);
            glVertex2f(x, mLowerEnvelope[i] * amplitude + middle + 1.0f);
        }
        glEnd();
    }
}

void SampleWaveformViewer::DrawGlow(float middle, float amplitude, float glow) const
{
    const float red = mGlowColour.getFloatRed(), green = mGlowColour.getFloatGreen(), blue = mGlowColour.getFloatBlue();
    // OpenGL gives a vertex the colour current at that moment, so the colour call must come first.
    // The alpha comes from the caller; that of the glow colour is not used.
    const auto vertex = [&](float x, float y, float alpha) {
        glColor4f(red, green, blue, alpha);
        glVertex2f(x, y);
    };
    if (mLineMode && mLineVertices.size() >= 2) {
        glBegin(GL_QUADS);
        for (std::size_t i = 1; i < mLineVertices.size(); ++i) {
            const auto& a = mLineVertices[i - 1];
            const auto& b = mLineVertices[i];
            const float ya = a.y * amplitude + middle, yb = b.y * amplitude + middle;
            // Two quads per segment, one to either side, fade from the curve out to the glow
            // distance.
            for (const float side : {glow, -glow}) {
                vertex(a.x, ya, 0.2f);
                vertex(b.x, yb, 0.2f);
                vertex(b.x, yb + side, 0.0f);
                vertex(a.x, ya + side, 0.0f);
            }
        }
        glEnd();
    } else if (mUpperEnvelope.size() == mLowerEnvelope.size()) {
        constexpr float kEdgeAlpha = 26.0f / 255.0f;
        glBegin(GL_LINES);
        for (std::size_t i = 0; i < mUpperEnvelope.size(); ++i) {
            const auto x = static_cast<float>(i);
            const float upper = mUpperEnvelope[i] * amplitude + middle - 1.0f;
            const float lower = mLowerEnvelope[i] * amplitude + middle + 1.0f;
            // GL_LINES takes vertices in pairs, so these four make two separate lines, one fading
            // upwards from the top and one fading downwards from the bottom.
            vertex(x, upper, kEdgeAlpha);
            vertex(x, upper - glow, 0.0f);
            vertex(x, lower + glow, 0.0f);
            vertex(x, lower, kEdgeAlpha);
        }
        glEnd();
    }
}

void SampleWaveformViewer::RenderOpenGLWithinParentContext()
{
    const int width = getWidth();
    const auto height = static_cast<float>(getHeight());
    // The projection spans 0 .. width - 1: a narrower viewer has none to draw in.
    if (width < 2 || height <= 0.0f)
        return;
    glPushMatrix();
    // Passing the height as the bottom edge makes y grow downwards. The call multiplies the
    // current matrix, hence the push before it and the pop after drawing, which give the parent
    // its matrix back.
    glOrtho(0.0, width - 1, height, 0.0, -(width - 1), 0.0);
    const bool empty = mLineMode ? mLineVertices.empty() : (mLowerEnvelope.empty() || mUpperEnvelope.empty());
    if (mNeedsRebuild || empty) {
        mNeedsRebuild = true;
        ComputeWaveform();
    }
    const float middle = height * 0.5f;
    const OndrelContext* context = GetContext();
    const float lineWidth = 2.0f * (context != nullptr ? context->GetPixelScale() : 1.0f);
    // At a height of 100, a full-scale sample reaches 40 pixels from the middle, and the 5 pixel
    // glow still fits inside.
    const float amplitude = 0.4f * height * mGrowScale;

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(lineWidth * 0.5f);
    const auto halfAlpha = static_cast<juce::uint8>(std::min(255.0f, std::round(mCurveColour.getAlpha() * 0.5f)));
    const juce::Colour centre = mCurveColour.withAlpha(halfAlpha);
    glColor4ub(centre.getRed(), centre.getGreen(), centre.getBlue(), centre.getAlpha());
    glBegin(GL_LINES);
    glVertex2f(0.0f, middle);
    glVertex2f(static_cast<float>(width), middle);
    glEnd();

    glLineWidth(lineWidth);
    glColor4ub(mCurveColour.getRed(), mCurveColour.getGreen(), mCurveColour.getBlue(), mCurveColour.getAlpha());
    DrawCurve(middle, amplitude);
    glDisable(GL_LINE_SMOOTH);
    DrawGlow(middle, amplitude, 0.05f * height * mGrowScale);
    glPopMatrix();

    if (mAnnounceZoom) {
        // Cleared before emitting, so a render caused by a receiver does not announce the zoom
        // again.
        mAnnounceZoom = false;
        if (mZoomEnd != mZoomStart)
            EmitOwnedSignal(mZoomChanged, mZoomEnd - mZoomStart, mZoomStart);
    }
}

} // namespace Ondrel::JuceOndrelLib
