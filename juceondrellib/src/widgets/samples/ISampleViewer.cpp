/*
 * Reduces a slot's audio to points per pixel column and runs the render pass around them. A change
 * of sample, zoom or size sets mDirty instead of computing at once; the next render pass calls
 * UpdateGeometryIfDirty, which fills the point lists through ComputePoints and passes them to the
 * derived BuildGeometry before DrawWaveform runs. OnSampleChanged also returns the zoom to the
 * whole sample and announces the new length, and ListenSlot calls it after moving the listener to
 * another slot.
 */
#include "widgets/samples/ISampleViewer.h"

#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

using namespace DeclarativeUI;

namespace {

constexpr juce::uint32 kUnsetColour = 0x00FFFFFF;

// A frame of the channel, 0 outside the sample.
float FrameAt(const std::vector<float>& channel, uint64_t frames, int64_t index)
{
    // Interpolation near the ends asks for frames before 0 and past the last one; they read as
    // silence. The vector's length is tested too, so a channel shorter than the frame count is not
    // overrun.
    if (index < 0 || static_cast<uint64_t>(index) >= frames || static_cast<uint64_t>(index) >= channel.size())
        return 0.0f;
    return channel[static_cast<std::size_t>(index)];
}

// The smallest and largest of [begin, end) (not empty), eight lanes at a time so that the loop vectorises.
std::pair<float, float> Extremes(const float* begin, const float* end)
{
    constexpr std::size_t kLanes = 8;
    const auto count = static_cast<std::size_t>(end - begin);
    float low = *begin, high = *begin;
    std::size_t i = 0;
    if (count >= kLanes) {
        std::array<float, kLanes> lows{}, highs{};
        std::copy(begin, begin + kLanes, lows.begin());
        std::copy(begin, begin + kLanes, highs.begin());
        // With 20 values the lanes start from values 0 to 7, this loop takes 8 to 15 and the tail
        // loop below 16 to 19. With fewer than 8 the tail loop does all the work.
        for (i = kLanes; i + kLanes <= count; i += kLanes)
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const float value = begin[i + lane];
                lows[lane] = value < lows[lane] ? value : lows[lane];
                highs[lane] = value > highs[lane] ? value : highs[lane];
            }
        low = *std::min_element(lows.begin(), lows.end());
        high = *std::max_element(highs.begin(), highs.end());
    }
    for (; i < count; ++i) {
        low = std::min(low, begin[i]);
        high = std::max(high, begin[i]);
    }
    return {low, high};
}

void ExtremePoints(const std::vector<float>& channel, uint64_t frames, double zoomStart, float framesPerColumn,
                   int count, ISampleViewer::PointList& out)
{
    const uint64_t available = std::min<uint64_t>(frames, channel.size());
    float k = static_cast<float>(zoomStart * static_cast<double>(frames));
    uint64_t m = k > 0.0f ? static_cast<uint64_t>(k) : 0;
    for (int j = 0; j < count; ++j) {
        k += framesPerColumn;
        // A column covers the frames [m, p), and p becomes the next column's m, so no frame falls
        // between two columns: 2.5 frames per column give [0, 2), [2, 5), [5, 7), [7, 10).
        const uint64_t p = std::min<uint64_t>(available, k > 0.0f ? static_cast<uint64_t>(k) : 0);
        if (p > m) {
            const auto [low, high] = Extremes(channel.data() + m, channel.data() + p);
            out.push_back({static_cast<float>(j), low, high});
        } else {
            // A column without frames still gets a point, because BuildGeometry takes a point's
            // place in the list for its column. Low above high marks it empty and leaves a minimum
            // and maximum over several columns unchanged.
            out.push_back({static_cast<float>(j), FLT_MAX, -FLT_MAX});
        }
        // p stops at the end of the data and lies before m when the window starts past that end; m
        // must not move back then.
        m = std::max(m, p);
    }
}

void InterpolatedPoints(const std::vector<float>& channel, uint64_t frames, double zoomStart, float framesPerColumn,
                        int count, ISampleViewer::PointList& out)
{
    float position = static_cast<float>(zoomStart * static_cast<double>(frames));
    for (int j = 0; j < count; ++j) {
        // Floor, unlike a cast, also suits positions before the sample: -0.25 gives index -1 and t
        // = 0.75, so t stays between 0 and 1.
        const float whole = std::floor(position);
        const float t = position - whole;
        const auto index = static_cast<int64_t>(whole);
        const float value =
            ISampleViewer::Interpolate(FrameAt(channel, frames, index - 1), FrameAt(channel, frames, index),
                                       FrameAt(channel, frames, index + 1), FrameAt(channel, frames, index + 2), t);
        out.push_back({static_cast<float>(j), value, value});
        position += framesPerColumn;
    }
}

} // namespace

ISampleViewer::ISampleViewer(const std::string& name, MultiSampleMemory* memory, uint64_t listenSlot)
    : SmartComponent(name), Listener(listenSlot, memory)
{
    // A viewer without a memory is allowed; it gets no points to draw.
    if (mMemory != nullptr)
        mMemory->AddListener(this, mListenSlot);
    mCurveColour.normal = juce::Colour(0xFFFFFFFF);
    mUsesOpenGL = true;
    MakeOwnedSignal(mZoomChanged, *this, "ZoomChanged", e_void_double_double);
    MakeOwnedSignal(mLengthChanged, *this, "LengthChanged", e_void_double);
    MakeOwnedSignal(mSampleLength, *this, "SampleLength", e_void_int);
    MakeOwnedSignal(mSampleLengthAndSR, *this, "SampleLengthAndSR", e_void_double_double);
    RegisterSlot("NewZoom", e_void_double_double,
                 std::function<void(double, double)>([this](double width, double start) { NewZoom(width, start); }));
    RegisterSlot("ListenSlot", e_void_int, std::function<void(int)>([this](int slot) { ListenSlot(slot); }));
    RegisterSlot("SetCurveColor", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) { SetCurveColor(text); }));
}

// The listener base takes the viewer off its memory.
ISampleViewer::~ISampleViewer() = default;

float ISampleViewer::Interpolate(float ym1, float y0, float y1, float y2, float t)
{
    // These are the coefficients of a polynomial in t, evaluated by Horner's rule. It yields y0 at
    // t = 0 and y1 at t = 1, so neighbouring segments meet. For the ramp 0, 1, 2, 3 at t = 0.5, c0
    // and c1 are 1, the rest are 0 and the result is 1.5.
    const float c0 = y0;
    const float c1 = (y1 - ym1) * 0.5f;
    const float c2 = (ym1 + y1) * 0.5f - y0;
    const float c3 = (y1 - y0) * 4.5f - (y2 - ym1) * 1.5f;
    const float c4 = (y2 - ym1) * 2.5f - (y1 - y0) * 7.5f;
    const float c5 = (ym1 - y2) + (y1 - y0) * 3.0f;
    return ((((c5 * t + c4) * t + c3) * t + c2) * t + c1) * t + c0;
}

void ISampleViewer::ComputePoints(const SampleData* data, float drawWidth, double zoomStart, double zoomEnd,
                                  ChannelPoints& out)
{
    // Cleared before the first return, so missing data leaves empty lists and not the last
    // sample's points.
    out[0].clear();
    out[1].clear();
    if (data == nullptr)
        return;
    const uint64_t frames = data->mFrameCount;
    const int width = data->mChannelCount == 0 ? 0 : static_cast<int>(drawWidth);
    const double visible = (zoomEnd - zoomStart) * static_cast<double>(frames);
    // An empty or reversed zoom window yields no columns.
    const int count = visible > 0.0 ? width : 0;
    if (count < 1)
        return;
    const int channels = data->mChannelCount == 2 ? 2 : 1;
    // Of 48000 frames, a window from 0.25 to 0.75 over 600 columns gives 40 frames per column,
    // hence extremes; 480 visible frames give 0.8, hence interpolation.
    const float framesPerColumn = static_cast<float>(visible) / static_cast<float>(count);
    for (int c = 0; c < channels; ++c) {
        const std::vector<float>& channel = c == 0 ? data->mChannel0 : data->mChannel1;
        out[static_cast<std::size_t>(c)].reserve(static_cast<std::size_t>(count));
        if (framesPerColumn >= 1.0f)
            ExtremePoints(channel, frames, zoomStart, framesPerColumn, count, out[static_cast<std::size_t>(c)]);
        else
            InterpolatedPoints(channel, frames, zoomStart, framesPerColumn, count, out[static_cast<std::size_t>(c)]);
    }
}

void ISampleViewer::OnSampleChanged(uint64_t)
{
    mZoomStart = 0.0;
    mZoomEnd = 1.0;
    mDirty = true;
    // The order is width, then start, as NewZoom takes them.
    EmitOwnedSignal(mZoomChanged, 1.0, 0.0);
    const SampleData* data = mMemory != nullptr ? mMemory->GetSampleData(mListenSlot) : nullptr;
    if (data != nullptr && data->mChannelCount != 0) {
        const auto frames = static_cast<int32_t>(data->mFrameCount);
        const float rate = data->mSampleRate;
        EmitOwnedSignal(mLengthChanged, static_cast<double>(static_cast<float>(frames) / rate));
        EmitOwnedSignal(mSampleLength, static_cast<int>(frames));
        EmitOwnedSignal(mSampleLengthAndSR, static_cast<double>(frames), static_cast<double>(rate));
    } else {
        EmitOwnedSignal(mSampleLength, 0);
        // Without audio the rate is sent as 1, not 0, and LengthChanged is not sent.
        EmitOwnedSignal(mSampleLengthAndSR, 0.0, 1.0);
    }
    repaint();
}

void ISampleViewer::GetMargins(float& marginX, float& marginY, float, float)
{
    marginX = 0.0f;
    marginY = 0.0f;
}

void ISampleViewer::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    GetMargins(mMarginX, mMarginY, width, height);
    mDrawWidth = width - 2.0f * mMarginX;
    mDrawHeight = height - 2.0f * mMarginY;
    mDirty = true;
}

void ISampleViewer::UpdateAfterChildrenLoading()
{
    mDirty = true;
}

void ISampleViewer::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                        SShared& shared)
{
    mCurveColour.ReadFromXml("curve-color", node, style, shared, this);
}

void ISampleViewer::NewZoom(double width, double start)
{
    mZoomStart = start;
    // A width of 0.25 and a start of 0.5 show 0.5 to 0.75. The window is not clamped: columns
    // outside the sample come out empty or as silence.
    mZoomEnd = width + start;
    mDirty = true;
}

void ISampleViewer::ListenSlot(int slot)
{
    if (mMemory == nullptr)
        return;
    // The removal names the old slot, so it must come before mListenSlot changes.
    mMemory->RemoveListener(this, mListenSlot);
    mListenSlot = static_cast<uint64_t>(static_cast<int64_t>(slot));
    mMemory->AddListener(this, mListenSlot);
    OnSampleChanged(mListenSlot);
}

void ISampleViewer::SetCurveColor(const std::string& text)
{
    juce::Colour colour(kUnsetColour);
    try {
        // Read as hexadecimal ARGB: "FF00FF00" is opaque green, while "00FF00" has alpha 0 and is
        // transparent.
        colour = juce::Colour(static_cast<juce::uint32>(std::stoul(text, nullptr, 16)));
    } catch (const std::logic_error&) {
        // No digits or out of range: the unset colour.
    }
    if (colour != mCurveColour.normal) {
        mCurveColour.normal = colour;
        if (mCurveColour.owner != nullptr)
            repaint();
    }
    TriggerOpenGLRepaint();
}

void ISampleViewer::UpdateGeometryIfDirty()
{
    if (!mDirty)
        return;
    const SampleData* data = mMemory != nullptr ? mMemory->GetSampleData(mListenSlot) : nullptr;
    ComputePoints(data, mDrawWidth, mZoomStart, mZoomEnd, mChannelPoints);
    BuildGeometry(mChannelPoints);
    // Cleared last, so an exception on the way leaves the geometry marked for the next pass.
    mDirty = false;
}

void ISampleViewer::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    UpdateGeometryIfDirty();
    // The projection of this component only: siblings drawn after it start from the same matrix.
    glPushMatrix();
    // y grows upwards here, so positive sample values lie above the middle.
    glOrtho(0.0, getWidth(), 0.0, getHeight(), -1.0, 1.0);
    BeforeDraw();
    DrawWaveform();
    AfterDraw();
    glPopMatrix();
}

} // namespace Ondrel::JuceOndrelLib
