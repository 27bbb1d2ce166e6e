#pragma once

#include "ButtonTestSupport.h"

#include <string>

namespace OrvexTest {

// Slider views from inline XML over one parameter "Level" (the buttons'
// bench: a builder and a resource folder any widget can use, here with the
// fonts the sliders ask for).
class SliderBench : public ButtonBench {
public:
    explicit SliderBench(float value = 0.0f)
    {
        FakeParameter level;
        level.name = "Level";
        level.value = value;
        mParameters = {level};
        // The soft knob's text and icon font (a DejaVu copy under the name the knob asks for).
        Resources().Copy(kDejaVuSans, "fonts/Ondrel.ttf");
    }
    // The widget <tag title=name x=0 y=0 param=Level attributes/>, built or the test fails.
    template <class T>
    T& Widget(const std::string& tag, const std::string& attributes, const std::string& name = "w")
    {
        const bool built = Build("<" + tag + " title='" + name + "' x='0' y='0' param='Level' " + attributes + "/>");
        EXPECT_TRUE(built) << Error();
        return Get<T>(name);
    }
};

} // namespace OrvexTest
