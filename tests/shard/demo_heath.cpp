/*
 * Builds the script of a second shard's game connection and the login-side pieces that lead to it.
 * DemoAccountCheck() writes a shared flag at the account log-in, and the chooser from
 * DemoShardChoice() reads it later to pick one of two scripts, with or without a waiting help
 * call. The check and the chooser must therefore be given the same flag, and the log-in must come
 * first.
 */
#include "shard/demo_heath.h"

#include "shard/demo.h"
#include "shard/demo_help_queue.h"

#include <memory>
#include <string>

namespace shard {

Script DemoHeathWorld(bool helpCall) {
    const std::string character = kDemoHeathCharacter;
    Script script;
    // What the client tells a server that Heath has no use for, as the first shard.
    for (const uint8_t id : {0x01, 0x03, 0x06, 0x09, 0x34, 0xA4, 0xA7, 0xAD, 0xB6, 0xBB, 0xBD, 0xBF, 0xC8})
        script.Ignore(id);
    script.On(0x73, [](ClientMessage& m) { return std::vector<Message>{KeepAliveAnswer(m.U8(1))}; });
    // The handler for steps shares ownership of the walker, which keeps it alive after this
    // function returns.
    auto walker = std::make_shared<DemoWalker>();
    walker->x = kDemoHeathPlayer.x;
    walker->y = kDemoHeathPlayer.y;
    walker->facing = kDemoHeathPlayer.direction;
    script.On(0x02, [walker](ClientMessage& m) { return DemoWalk(*walker, m.U8(1), m.U8(2)); });
    script.On(0x12, [](ClientMessage& m) { return DemoQueueAnswer(m); });

    // The key given to the relay is the one the client must bring back in its 0x91, and the
    // character it picks must be the single one listed.
    script.Relay(kDemoHeathRelayKey)
        .RelayedGame()
        .Expect(0x91, [](ClientMessage& m) { m.ExpectU32(1, kDemoHeathRelayKey); })
        .Send(CharacterList(std::span(&character, 1), kDemoStarts))
        .Expect(0x5D, [](ClientMessage& m) { m.ExpectText(5, 30, kDemoHeathCharacter); })
        .Send(LoginConfirm(kDemoHeathPlayer))
        .Send(LoginComplete())
        .Send(GlobalLight(kDemoHeathLight))
        .Send(MobileIncoming({kDemoHeathPlayer.serial, kDemoHeathPlayer.body, kDemoHeathPlayer.x,
                              kDemoHeathPlayer.y, kDemoHeathPlayer.z, kDemoHeathPlayer.direction, 0, 0,
                              kDemoNotoriety},
                             {}));
    // The game master's queue: a call waits, from the player near him.
    if (helpCall) script.Send(MobileIncoming(kDemoCaller, {})).Send(DemoQueueCount(1)).Send(DemoHelpCall());
    // Serving comes last, after the optional help call has been added to the script.
    script.ServeUntilClosed();
    return script;
}

std::array<ShardEntry, 2> DemoShardList() {
    return {{{kDemoShardIndex, kDemoShardName, 0, 0, kLoopback},
             {kDemoHeathIndex, kDemoHeathName, 0, 0, kLoopback}}};
}

Check DemoAccountCheck(std::shared_ptr<bool> gameMaster) {
    // The flag is assigned both ways, so an ordinary log-in also clears what an earlier one set.
    return [gameMaster](ClientMessage& m) { *gameMaster = m.Text(1, 30) == kDemoGameMasterAccount; };
}

Chooser DemoShardChoice(std::shared_ptr<const bool> gameMaster) {
    // Both scripts are built once, up front, and each choice only picks between them.
    return DemoShardChoice(gameMaster, std::make_shared<const Script>(DemoHeathWorld(true)),
                           std::make_shared<const Script>(DemoHeathWorld(false)));
}

Chooser DemoShardChoice(std::shared_ptr<const bool> gameMaster, std::shared_ptr<const Script> gameMasterHeath,
                        std::shared_ptr<const Script> heath) {
    // The chooser hands out raw pointers, so it captures the shared ones to keep both scripts
    // alive. The flag is read when the choice arrives, not when the chooser is made.
    return [gameMaster, gameMasterHeath, heath](ClientMessage& m) -> const Script* {
        if (m.U16(1) == kDemoHeathIndex) return *gameMaster ? gameMasterHeath.get() : heath.get();
        // A null result stands for the first shard, so the index is checked before it is returned.
        m.ExpectU16(1, kDemoShardIndex);
        return nullptr;
    };
}

} // namespace shard
