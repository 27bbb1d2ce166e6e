/*
 * Hands each of five mouse events to the function stored for it, through one shared helper.
 */
#include "Utils/MouseListener.h"

namespace Ondrel::JuceOndrelLib {

namespace {
void Forward(const MouseListener::Callback& callback, const juce::MouseEvent& e)
{
    // An unset callback is skipped, since calling an empty std::function throws; owners set only
    // what they need.
    if (callback)
        callback(e);
}
} // namespace

void MouseListener::mouseEnter(const juce::MouseEvent& e) { Forward(mOnMouseEnter, e); }
void MouseListener::mouseExit(const juce::MouseEvent& e) { Forward(mOnMouseExit, e); }
void MouseListener::mouseDown(const juce::MouseEvent& e) { Forward(mOnMouseDown, e); }
void MouseListener::mouseDrag(const juce::MouseEvent& e) { Forward(mOnMouseDrag, e); }
void MouseListener::mouseUp(const juce::MouseEvent& e) { Forward(mOnMouseUp, e); }

} // namespace Ondrel::JuceOndrelLib
