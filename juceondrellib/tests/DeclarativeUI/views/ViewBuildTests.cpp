// A GUI built into a view component: the components node's "opengl-bg"
// names the view's OpenGL background, and a "message-popup" named
// "MessagePopup" is the popup that load errors are shown in.
#include "BuildPassTestSupport.h"

#include "DeclarativeUI/views/IOpenGLBackground.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "dialogs/MessagePopup.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using DUI::ViewComp;

class BackgroundComponent : public DUI::SmartComponent, public DUI::IOpenGLBackground {
public:
    using SmartComponent::SmartComponent;
    void RenderOpenGLBackground() override {}
};

std::unique_ptr<DUI::SmartComponent> CreateBackground(const DUI::CreatorArgs& args)
{
    return std::make_unique<BackgroundComponent>(args.name);
}

// Rows of "label" draw a background while it lives.
class BackgroundRow {
public:
    BackgroundRow() : mPrevious(DUI::TagTable::SetCreator(DUI::TagTable::Hash("label"), &CreateBackground)) {}
    ~BackgroundRow() { DUI::TagTable::SetCreator(DUI::TagTable::Hash("label"), mPrevious); }

private:
    DUI::ComponentCreator mPrevious;
};

// A builder over a view component as its root (the plug-in's main view).
struct ViewBuild {
    explicit ViewBuild(const std::string& componentsAttributes, const std::string& components)
        : path(resources.Write("gui.xml", GuiFile("<components x='0' y='0' " + componentsAttributes + ">" +
                                                  Boxed(components) + "</components>")))
    {
        view.setSize(400, 300);
    }
    bool Build() { return builder.BuildUI(path, "", "", false, nullptr); }

    ResourceFolderFixture resources;
    std::string path;
    ViewComp view{"View Component"};
    FakeBuilder builder{nullptr, &view};
};

TEST(ViewBuild, OpenGLBackgroundIsTheNamedComponentWhenItCanDrawOne)
{
    BackgroundRow row;
    struct Case {
        std::string attribute;
        const char* expected; // the background's name, or none
    };
    const std::vector<Case> cases{
        {"opengl-bg='deep'", "deep"},    // found recursively
        {"opengl-bg='plain'", nullptr},  // no background interface
        {"opengl-bg='absent'", nullptr}, // no such component
        {"", nullptr},
    };
    for (const Case& c : cases) {
        ViewBuild build(c.attribute, "<smartcomponent title='plain'><label title='deep'/></smartcomponent>");
        ASSERT_TRUE(build.Build()) << build.builder.GetLastError();
        if (c.expected == nullptr) {
            EXPECT_EQ(build.view.mOpenGLBackground, nullptr) << c.attribute;
            continue;
        }
        auto* expected = dynamic_cast<DUI::IOpenGLBackground*>(build.builder.FindComponent(c.expected));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(build.view.mOpenGLBackground, expected) << c.attribute;
    }
}

TEST(ViewBuild, OpenGLBackgroundNeedsAViewAsRoot)
{
    BackgroundRow row;
    ResourceFolderFixture resources;
    const std::string path =
        resources.Write("gui.xml", GuiFile("<components x='0' y='0' opengl-bg='bg'>" + Boxed("<label title='bg'/>") +
                                           "</components>"));
    PassBuilder plainRoot; // a plain root component: nothing to attach to, no error
    EXPECT_TRUE(plainRoot.Build(path)) << plainRoot.GetLastError();
}

TEST(ViewBuild, MessagePopupRowBuildsThePopupThatLoadErrorsUse)
{
    ViewBuild build("", "<message-popup title='MessagePopup' x='0' y='0' w='300' h='150' hide='1'>"
                        "<label title='MessagePopup Title' x='0' y='0' w='300' h='20'/>"
                        "<label title='MessagePopup Message' x='0' y='30' w='300' h='60'/></message-popup>");
    ASSERT_TRUE(build.Build()) << build.builder.GetLastError();
    auto* popup = dynamic_cast<Ondrel::JuceOndrelLib::MessagePopup*>(build.builder.FindComponent("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getName(), "MessagePopup");
}

} // namespace
