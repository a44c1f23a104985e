// Connections counted per address: one address's share runs out, no other's does, a closed
// connection gives its slot back, and a limit of 0 never runs out.

#include "service/AddressSlots.h"

#include <gtest/gtest.h>

using service::AddressSlots;

namespace {

TEST(AddressSlots, OneAddressRunsOutOfItsShareAlone)
{
    AddressSlots slots(2);
    EXPECT_TRUE(slots.take("10.0.0.7"));
    EXPECT_TRUE(slots.take("10.0.0.7"));
    EXPECT_FALSE(slots.take("10.0.0.7"));
    EXPECT_TRUE(slots.take("10.0.0.8"));
    EXPECT_EQ(slots.held("10.0.0.7"), 2u);
    slots.give("10.0.0.7");
    EXPECT_TRUE(slots.take("10.0.0.7"));
    EXPECT_FALSE(slots.take("10.0.0.7"));
}

TEST(AddressSlots, NoLimitNeverRunsOut)
{
    AddressSlots slots(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(slots.take("10.0.0.7"));
    EXPECT_EQ(slots.held("10.0.0.7"), 1000u);
}

} // namespace
