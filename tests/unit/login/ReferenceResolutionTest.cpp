/*
 * Checks which reference resolution is chosen for a screen's shape, first from the static function
 * and then as published on the MainScreen element by a real start-up.
 */
#include "LoginRoot.h"

#include "ui/login/LayoutScaler.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QSize screen;
    QSize reference;
};

// Width by height in pixels; a 16:9 screen within 0.01 of the ratio keeps 1920x1080.
const Case cases[] = {
    {{1080, 1920}, {1920, 1080}}, {{1080, 2400}, {2220, 1080}}, {{1440, 2560}, {1920, 1080}},
    {{720, 1280}, {1920, 1080}},  {{1080, 1940}, {2220, 1080}}, {{1080, 2340}, {2220, 1080}},
    {{0, 0}, {2220, 1080}},
};

TEST(ReferenceResolution, ChosenFromTheScreenShapeAndPublishedOnMainScreen)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        // For example, 1940 / 1080 is 1.796, which is 0.018 above 16:9 and so gets 2220x1080. An
        // empty screen has no ratio and gets the same.
        EXPECT_EQ(LoginManagement::referenceResolutionFor(c.screen), c.reference);

        logintest::LoginRoot root;
        platform::FakeWindowFacts window(c.screen);
        // Must be replaced before login.start(), which publishes the choice.
        root.services.window = &window;
        root.login.start();
        EXPECT_EQ(root.registry.get<LayoutScaler>(u"MainScreen")->referenceResolution(), c.reference);
        EXPECT_NE(root.registry.find(u"MainScreen/Slidescreen"), nullptr);
    }
}

} // namespace
