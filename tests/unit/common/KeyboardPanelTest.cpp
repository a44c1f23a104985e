// The keyboard panel: how far it rises for the field being edited, and when it drops back.
#include "platform/WindowFacts.h"
#include "ui/common/InputfieldSlideScreen.h"
#include "ui/kit/InputField.h"
#include "ui/kit/Panel.h"
#include "ui/kit/Registry.h"
#include "ui/kit/SlidingPanel.h"

#include <gtest/gtest.h>

namespace {

// "MainScreen/Slidescreen" on a screen of the given height, with the panel filling it; fields
// live in a screen tree of their own and report to the panel by themselves.
struct Screen {
    explicit Screen(int pixels = 2000, qreal ratio = 1) : window(QSize(1080, pixels), 0), slideScreen(registry, &window)
    {
        slide = mainScreen.add<kit::SlidingPanel>(QStringLiteral("Slidescreen"));
        slide->setPixelRatio(ratio);
        slide->setLayoutHeight(pixels / ratio);
        registry.registerRoot(mainScreen);
        registry.registerRoot(form);
        field = form.add<kit::InputField>(QStringLiteral("txtMotivo"));
    }
    // The field as QML reports it: its rectangle in layout units, the panel where it is now.
    void place(qreal top, qreal height)
    {
        field->setScreenRect(QRectF(20, top - slide->anchoredPosition().y(), 300, height));
    }
    qreal raised() const { return slide->anchoredPosition().y(); }

    kit::Registry registry;
    kit::Element mainScreen{QStringLiteral("MainScreen")};
    kit::Panel form{QStringLiteral("Form")};
    kit::SlidingPanel *slide = nullptr;
    kit::InputField *field = nullptr;
    platform::FakeWindowFacts window;
    InputfieldSlideScreen slideScreen;
};

} // namespace

TEST(InputfieldSlideScreen, RisesJustEnoughForTheFieldBeingEditedToClearTheKeyboard)
{
    struct Case {
        const char *what;
        int screen;
        qreal ratio;
        int keyboard;
        qreal fieldTop, fieldHeight; // layout units
        qreal raised;                // layout units
    };
    const Case cases[] = {
        // p = 700 * 1.3 / 2000 = 45.5 %; q = 50 %: the keyboard stays below the field.
        {"field ending half-way down", 2000, 1, 700, 900, 100, 0},
        // q = 25 %: up by 20.5 % of the panel's 2000.
        {"field ending at three quarters", 2000, 1, 700, 1400, 100, 410},
        {"no keyboard", 2000, 1, 0, 1400, 100, 0},
        // 1080x2400 at 3 pixels a unit: p = 900 * 1.3 / 2400 = 48.75 %; the field ends at 2100 px,
        // q = 12.5 %: up by 36.25 % of the panel's 800 units.
        {"keyboard 900 on a 1080x2400 phone", 2400, 3, 900, 650, 50, 290},
        // Sideways 640x360 with a 260-pixel keyboard: p = 93.9 %, q = 46.9 %; 47 % of 360 would
        // take the field 26 past the window's top: it goes up to the top and no further.
        {"sideways, a keyboard of 260 over 360", 360, 1, 260, 143, 48, 143},
        {"sideways, the field at the very top already", 360, 1, 260, 0, 48, 0},
    };
    for (const Case &c : cases) {
        Screen screen(c.screen, c.ratio);
        screen.window.setKeyboardHeight(c.keyboard);
        screen.place(c.fieldTop, c.fieldHeight);
        screen.field->focus();
        screen.slideScreen.frame();
        EXPECT_NEAR(screen.raised(), c.raised, 1e-3) << c.what;
        EXPECT_FALSE(screen.slideScreen.InputFieldActive) << c.what << ": cleared after every frame";

        // The field reports its new place, drawn higher with the panel: the panel stays put.
        screen.place(c.fieldTop, c.fieldHeight);
        screen.slideScreen.frame();
        EXPECT_NEAR(screen.raised(), c.raised, 1e-3) << c.what << ", the next frame";
    }
}

TEST(InputfieldSlideScreen, WaitsForTheKeyboardAndDropsBackWhenTheFieldLetsGo)
{
    Screen screen;
    screen.place(1400, 100);
    screen.field->focus();
    screen.slideScreen.frame();
    EXPECT_EQ(screen.raised(), 0) << "the keyboard is still closed";

    screen.window.setKeyboardHeight(700);
    screen.slideScreen.frame();
    EXPECT_NEAR(screen.raised(), 410, 1e-3) << "the keyboard's height is reported";

    screen.field->blur();
    screen.slideScreen.frame();
    EXPECT_EQ(screen.raised(), 0) << "the first frame after the field lost the focus";

    screen.field->focus();
    screen.slideScreen.frame();
    EXPECT_NEAR(screen.raised(), 410, 1e-3);
    screen.form.hide();
    screen.slideScreen.frame();
    EXPECT_EQ(screen.raised(), 0) << "a hidden field is not being edited";

    screen.form.show();
    screen.slideScreen.frame();
    EXPECT_NEAR(screen.raised(), 410, 1e-3);
    screen.form.destroyChild(screen.field);
    screen.slideScreen.frame();
    EXPECT_EQ(screen.raised(), 0) << "a field that went while focused";
}
