// The receive fuzz target's world and seeds: every seed's stream is dispatched to its end by the
// real handlers, and the whole log-ins reach the world.
#include "fixtures/receive_seed_writer.h"
#include "receive_world.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReceiveWorld, EverySeedIsDispatchedToItsLastMessage) {
    const std::vector<vhtest::ReceiveSeed> seeds = vhtest::receiveSeeds();
    for (const vhtest::ReceiveSeed& seed : seeds) {
        SCOPED_TRACE(seed.name);
        const WorldReach reach = DispatchInWorld(seed.bytes);
        if (seed.name.starts_with("id_")) {
            EXPECT_EQ(reach.lastId, std::stoi(seed.name.substr(3), nullptr, 16));
        } else if (seed.name == "login_into_the_world") {
            EXPECT_EQ(reach.lastId, 0x53);
            EXPECT_TRUE(reach.inWorld);
            EXPECT_TRUE(reach.inGame);
        } else {
            EXPECT_EQ(reach.lastId, 0x1B);
            EXPECT_TRUE(reach.inWorld);
        }
    }
}

} // namespace
