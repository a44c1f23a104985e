#include "platform/Reachability.h"

#include <QNetworkInformation>
#include <gtest/gtest.h>

namespace {

// The backend is process-wide, so the whole life of one is a single test: nothing loads it at
// construction (it is off the start-up path), and until it loads the device counts as reachable.
TEST(SystemReachability, LoadsItsBackendOnlyLaterAndCountsAsReachableUntilThen)
{
    platform::SystemReachability reachability(60'000);
    EXPECT_EQ(QNetworkInformation::instance(), nullptr);
    EXPECT_TRUE(reachability.reachable());

    reachability.loadBackend();
    const QNetworkInformation *loaded = QNetworkInformation::instance();
    if (!loaded || !loaded->supports(QNetworkInformation::Feature::Reachability)) {
        EXPECT_TRUE(reachability.reachable()) << "no backend that can tell counts as reachable";
    }

    // A second owner (a session after a restart) keeps the loaded backend.
    platform::SystemReachability again(0);
    again.loadBackend();
    EXPECT_EQ(QNetworkInformation::instance(), loaded);
    EXPECT_EQ(again.reachable(), reachability.reachable());
}

} // namespace
