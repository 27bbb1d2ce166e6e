#pragma once

// A suite that renders a component tree in an OpenGLWindow as the GUI's view
// does: a Size x Size window holding a root SmartComponent bound to an
// OndrelContext, opened on the virtual display.
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DisplayTest.h"
#include "GLFrame.h"
#include "RenderPass.h"
#include "XvfbSupport.h"

namespace OrvexTest {

// Stencil asks for the stencil buffer the GUI's view has (curve fills go through it).
template <int Size, bool Stencil = true>
class RootWindowTest : public DisplayTest {
protected:
    // Lays the root over the window, binds the context to both and opens the
    // window; false when no OpenGL context could be made.
    bool OpenRootWindow()
    {
        mRoot.setBounds(0, 0, Size, Size);
        mWindow.addAndMakeVisible(mRoot);
        mContext.SetOpenGLContext(&mWindow.Context());
        mContext.SetOwnerView(&mRoot);
        mRoot.SetContext(&mContext);
        if (Stencil)
            mWindow.Context().setPixelFormat(juce::OpenGLPixelFormat(8, 8, 16, 8));
        if (!mWindow.Open())
            return false;
        // The programs die with the context, on the render thread.
        mWindow.onClosing = [this] { mContext.ReleaseShaderPrograms(); };
        return true;
    }
    // A suite whose SetUp does more checks IsSkipped() after calling this.
    void SetUp() override
    {
        if (!OpenRootWindow())
            GTEST_SKIP() << "no OpenGL context could be made on this display";
    }
    // The widgets go before the suite's own members they may point at
    // (parameter tables, stream records), which die before this base.
    void TearDown() override
    {
        mWindow.Close();
        mRoot.RemoveAllSmartChildren();
        mWindow.removeChildComponent(&mRoot);
    }
    // One frame of the root, read back upright; locked takes the message thread's lock.
    juce::Image Frame(bool locked = true)
    {
        juce::Image image;
        EXPECT_TRUE(mWindow.Run([&] {
            RenderView(mContext, mRoot, Size, locked);
            image = GLFrame::Read(Size);
        }));
        return image;
    }

    Ondrel::JuceOndrelLib::DeclarativeUI::OndrelContext mContext;
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent mRoot{"Root"};
    OpenGLWindow mWindow{Size, Size};
};

} // namespace OrvexTest
