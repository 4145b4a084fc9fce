// Whole log-ins against the hand-written client: the script API, the relay in both of its forms,
// the ciphers in both directions, the demo scenario, and what malformed client input gives.
#include "shard/demo.h"
#include "shard/demo_boards.h"
#include "shard/demo_books.h"
#include "shard/demo_course.h"
#include "shard/demo_creation.h"
#include "shard/demo_heath.h"
#include "shard/demo_questions.h"
#include "shard/demo_sounds.h"
#include "shard/demo_speech.h"
#include "shard/lengths.h"
#include "shard/shard.h"
#include "shard_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using handclient::Bytes;
using handclient::HandClient;
using handclient::Writer;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The test client sends this as the seed of its login connections and again as the last field of
// the play request. The relay of the full log-in also names it when the client is to stay on the
// connection it has.
constexpr uint32_t kClientAddress = 0xC0A80164; // the seed of the login connection
// The client must give this key back twice after a relay to a new connection: as that connection's
// seed and at byte 1 of the game log-in. On the same connection only the log-in carries it.
constexpr uint32_t kRelayKey = 0x11223344;

// Reads four bytes, high byte first: 11 22 33 44 gives 0x11223344. The first byte is cast before
// its shift so that a value of 0x80 or more does not land in the sign bit of an int. at() throws
// past the end, so a short message fails the test at the read.
uint32_t U32At(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}
uint16_t U16At(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}
// Reads a fixed-width field up to its first zero byte, or to its full width when no zero comes.
// The width is tested before b.at(i), so a field that ends with the message is not read past, and
// b[i] uses an index at() has already checked.
std::string TextAt(const Bytes& b, size_t at, size_t width) {
    std::string text;
    for (size_t i = at; i < at + width && b.at(i) != 0; ++i) text += static_cast<char>(b[i]);
    return text;
}

// 62 bytes: the id, the account at 1, the password at 31 and a closing byte at 61. Scripts check
// the fields at these offsets, so the widths here and there must change together.
Bytes AccountLogin(const std::string& account, const std::string& password) {
    return Writer().U8(0x80).Text(account, 30).Text(password, 30).U8(0).bytes;
}
// The tests send this between the account log-in and the server choice. The full log-in's script
// has to ignore it by name, or its wait for 0xA0 would meet the wrong message.
Bytes SystemInfo() {
    return Writer().U8(0xA4).Text("", 148).bytes;
}
Bytes SelectServer(uint16_t index) {
    return Writer().U8(0xA0).U16(index).bytes;
}
// The key stands at 1, the account at 5 and the password at 35, four bytes further on than in the
// account log-in because of the key.
Bytes GameLogin(uint32_t key, const std::string& account, const std::string& password) {
    return Writer().U8(0x91).U32(key).Text(account, 30).Text(password, 30).bytes;
}
// The name stands at 5, thirty empty bytes at 35, the slot at 65 and the client's address at 69,
// which makes 73 bytes.
Bytes PlayCharacter(const std::string& name, uint32_t slot) {
    return Writer().U8(0x5D).U32(0xEDEDEDED).Text(name, 30).Text("", 30).U32(slot).U32(kClientAddress).bytes;
}
// The length word goes in as 0 and Length() fills it in once the size is known. From byte 3 on,
// the bytes hold the low eight bits of their own offset: byte 255 holds 255, byte 256 holds 0 and
// byte 299 holds 43. Sizes under 3 still give the three bytes of the head.
Bytes ClientVersion(size_t size) {
    Writer w;
    w.U8(0xBD).U16(0);
    for (size_t i = 3; i < size; ++i) w.U8(static_cast<uint8_t>(i));
    return w.Length().bytes;
}
// Seven bytes, with the sequence at byte 2. The shard's answer repeats that sequence, which is how
// the tests match an acknowledgement to its step.
Bytes Walk(uint8_t direction, uint8_t sequence) {
    return Writer().U8(0x02).U8(direction).U8(sequence).U32(0).bytes;
}
Bytes KeepAlive(uint8_t value) {
    return Writer().U8(0x73).U8(value).bytes;
}
Bytes SingleClick(uint32_t serial) {
    return Writer().U8(0x09).U32(serial).bytes;
}

// Takes the value back out of byte 1 of the request, so the client sees its own number return.
shard::Message KeepAliveReply(shard::ClientMessage& m) {
    return shard::KeepAliveAnswer(m.U8(1));
}

// The parameter is true when the client comes back on a new connection and false when it stays on
// the one it has.
class FullLogin : public ::testing::TestWithParam<bool> {};

// The relay either names the shard itself, and the client comes back on a new connection, or the
// address the client already speaks to, and the login connection goes on in game mode.
TEST_P(FullLogin, ThroughTheRelayAndTheCiphers) {
    const bool newConnection = GetParam();
    // Two entries, so that a wrong entry size shows in the second one's offsets. The negative time
    // zone shows that a signed value goes out as one byte: -5 becomes 0xFB.
    const std::vector<shard::ShardEntry> shards = {{0, "Demo", 10, -5, shard::kLoopback},
                                                   {1, "Second Shard", 90, 1, shard::kLoopback}};
    const std::vector<std::string> characters = {"Wanderer"};
    const std::vector<shard::StartLocation> starts = {{0, "Solmarch", "The Harbour Inn"}};
    // The coordinates are above 255 and differ from each other, so a lost high byte or a swap of x
    // and y shows in the confirmation. The height is negative for the same reason as the time
    // zone.
    const shard::PlayerStart player{0x00000100, 0x0001, 1200, 1300, -5, 4, 0};

    shard::Script script;
    // These two are standing rules and not steps, so neither message uses up an Expect of the
    // chain below.
    script.Ignore(0xA4).On(0x73, [](shard::ClientMessage& m) { return std::vector{KeepAliveReply(m)}; });
    script.AcceptLogin()
        .Expect(0x80,
                [](shard::ClientMessage& m) {
                    // Offsets count from the id at byte 0. These checks run on the shard's side,
                    // and one that does not hold reaches the test through Finish().
                    m.ExpectText(1, 30, "tester");
                    m.ExpectText(31, 30, "secret");
                    m.ExpectU8(61, 0);
                })
        .Send(shard::ServerList(5, shards))
        .Expect(0xA0, [](shard::ClientMessage& m) { m.ExpectU16(1, 1); })
        .Relay(kRelayKey, newConnection ? shard::kLoopback : kClientAddress);
    // This step must agree with the address in the relay just above. After the loopback address
    // the script waits for a second connection; after the client's own address it switches the
    // connection it has to game mode.
    if (newConnection) {
        script.AcceptGame();
    } else {
        script.GameMode();
    }
    script
        .Expect(0x91,
                [](shard::ClientMessage& m) {
                    m.ExpectU32(1, kRelayKey);
                    m.ExpectText(5, 30, "tester");
                    m.ExpectText(35, 30, "secret");
                })
        .Send(shard::CharacterList(characters, starts))
        // Longer than a keystream block, so the client's keystream renews inside it.
        .Expect(0xBD,
                [](shard::ClientMessage& m) {
                    // The length word counts the whole message, id and length included. As the
                    // bytes hold their own offsets, a keystream that slips shows at the offset
                    // where it first goes wrong.
                    m.ExpectU16(1, 300);
                    for (size_t i = 3; i < 300; ++i) m.ExpectU8(i, static_cast<uint8_t>(i));
                })
        .Expect(0x5D,
                [](shard::ClientMessage& m) {
                    m.ExpectU32(1, 0xEDEDEDED);
                    m.ExpectText(5, 30, "Wanderer");
                    m.ExpectZeros(35, 30);
                    m.ExpectU32(65, 0);
                })
        .Send(shard::LoginConfirm(player))
        .Send(shard::LoginComplete())
        .Expect(0x02, [](shard::ClientMessage& m) { m.ExpectU8(2, 1); })
        .Send(shard::MoveAck(1, 1))
        .Close();

    shard::TestShard server;
    // Port 0 lets the system pick a free port, which server.Port() then gives to the client and to
    // the relay check.
    ASSERT_TRUE(server.Listen(0));
    server.Start(script);

    HandClient login;
    ASSERT_TRUE(login.Connect(server.Port(), kClientAddress));
    ASSERT_TRUE(login.Send(AccountLogin("tester", "secret")));
    const Bytes list = login.Receive();
    // Six bytes of head, with the count at 4, then 40 for a shard: index 2, name 32, fullness 1,
    // time zone 1, address 4. The first entry starts at 6, so its name is at 8 and its time zone
    // at 41; the second starts at 46, so its name is at 48 and its address at 82.
    ASSERT_EQ(list.size(), 6u + 2 * 40);
    EXPECT_EQ(list[0], 0xA8);
    EXPECT_EQ(U16At(list, 1), list.size());
    EXPECT_EQ(list[3], 5);
    EXPECT_EQ(U16At(list, 4), 2);
    EXPECT_EQ(TextAt(list, 8, 32), "Demo");
    EXPECT_EQ(list[41], 0xFB); // time zone -5
    EXPECT_EQ(U16At(list, 46), 1);
    EXPECT_EQ(TextAt(list, 48, 32), "Second Shard");
    EXPECT_EQ(U32At(list, 82), shard::kLoopback);

    ASSERT_TRUE(login.Send(SystemInfo()));
    ASSERT_TRUE(login.Send(SelectServer(1)));
    const Bytes relay = login.Receive();
    ASSERT_EQ(relay.size(), 11u);
    EXPECT_EQ(relay[0], 0x8C);
    // The address stands at 1, the port at 5 and the key at 7. The port is the shard's own in both
    // forms; only the address tells them apart.
    EXPECT_EQ(U32At(relay, 1), newConnection ? shard::kLoopback : kClientAddress);
    EXPECT_EQ(U16At(relay, 5), server.Port());
    EXPECT_EQ(U32At(relay, 7), kRelayKey);

    HandClient relayed;
    // The reference lets the rest of the test run unchanged for both forms: it names the second
    // client after a relay to a new connection and the first one otherwise.
    HandClient& game = newConnection ? relayed : login;
    if (newConnection) {
        login.Close();
        // The relay's key takes the place of the client's address as the seed here.
        ASSERT_TRUE(game.Connect(server.Port(), kRelayKey));
    }
    // The client changes to game mode before it sends the game log-in, to match AcceptGame() or
    // GameMode() in the script. Sent earlier, the log-in would go out under the login stream.
    game.StartGame();
    ASSERT_TRUE(game.Send(GameLogin(kRelayKey, "tester", "secret")));
    const Bytes chars = game.Receive();
    // The characters' count is at 3 and their slots start at 4, 60 bytes apart, so the second,
    // empty one is at 64. The starts' count is at 304. A start takes 63 bytes: an index, then two
    // texts of 31, here at 306 and 337.
    ASSERT_EQ(chars.size(), 305u + 63);
    EXPECT_EQ(chars[0], 0xA9);
    EXPECT_EQ(chars[3], 1);
    EXPECT_EQ(TextAt(chars, 4, 30), "Wanderer");
    EXPECT_EQ(TextAt(chars, 64, 30), "");
    EXPECT_EQ(chars[304], 1);
    EXPECT_EQ(TextAt(chars, 306, 31), "Solmarch");
    EXPECT_EQ(TextAt(chars, 337, 31), "The Harbour Inn");

    // This message has no answer, so the client sends the next one without reading in between, and
    // the shard has to find where the first one ends.
    ASSERT_TRUE(game.Send(ClientVersion(300)));
    ASSERT_TRUE(game.Send(PlayCharacter("Wanderer", 0)));
    const Bytes confirm = game.Receive();
    ASSERT_EQ(confirm.size(), 37u);
    EXPECT_EQ(confirm[0], 0x1B);
    EXPECT_EQ(U32At(confirm, 1), 0x100u);
    EXPECT_EQ(U16At(confirm, 11), 1200);
    EXPECT_EQ(U16At(confirm, 13), 1300);
    EXPECT_EQ(confirm[16], 0xFB); // z -5 in the low byte
    EXPECT_EQ(confirm[17], 4);
    EXPECT_THAT(game.Receive(), ElementsAre(0x55));

    // A standing answer comes whatever the script is waiting for.
    ASSERT_TRUE(game.Send(KeepAlive(7)));
    EXPECT_THAT(game.Receive(), ElementsAre(0x73, 7));
    ASSERT_TRUE(game.Send(Walk(2, 1)));
    EXPECT_THAT(game.Receive(), ElementsAre(0x22, 1, 1));
    EXPECT_TRUE(game.ClosedByPeer());

    // An empty list means that the script's own field checks held as well; the client's checks
    // above cannot see those.
    EXPECT_THAT(server.Finish(), IsEmpty());
}

// The generator gives the two runs readable names in place of the numbers 0 and 1.
INSTANTIATE_TEST_SUITE_P(Relay, FullLogin, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "ToANewConnection" : "OnTheSameConnection";
});

// The next message that is not the slime's wandering or a sound of the pulse (the squelch, the
// bird), which may come between any two.
Bytes ReceiveBesidesTheSlime(HandClient& client) {
    // Loops past pulse messages only. An empty message is handed back, so that the caller's size
    // check fails and the loop does not go on forever once nothing more comes.
    for (;;) {
        Bytes message = client.Receive();
        // The emptiness test must come first, as the others read bytes 0 and 1. A 0x54 counts as
        // the pulse's only when its mode at byte 1 is not 0: the squelch and the bird have 1,
        // while the meadow's loop has 0 and must reach the test.
        const bool pulse =
            !message.empty() && (message[0] == 0x77 || (message[0] == 0x54 && message[1] != 0));
        if (!pulse) return message;
    }
}

// Whichever way the client takes the relay (the real client's choice follows its host name's
// address), the demo goes on.
class DemoScenario : public ::testing::TestWithParam<bool> {};

TEST_P(DemoScenario, LogsInAndThenAnswersWalksAndKeepAlives) {
    const bool newConnection = GetParam();
    std::vector<std::string> lines;
    shard::ShardOptions options;
    // The vector is declared before the server whose log writes to it, so it outlives it, and the
    // test reads it only after Finish().
    options.log = [&lines](std::string_view line) { lines.emplace_back(line); };
    shard::TestShard server(options);
    ASSERT_TRUE(server.Listen(0));
    // The qualified name is the function that gives the demo's script; the bare name in here is
    // the fixture.
    server.Start(shard::DemoScenario());

    HandClient login;
    ASSERT_TRUE(login.Connect(server.Port(), kClientAddress));
    ASSERT_TRUE(login.Send(AccountLogin("anyone", "anything")));
    const Bytes list = login.Receive();
    ASSERT_GE(list.size(), 46u);
    EXPECT_EQ(U16At(list, 4), 2);
    EXPECT_EQ(TextAt(list, 8, 32), shard::kDemoShardName);
    EXPECT_EQ(U16At(list, 46), shard::kDemoHeathIndex);
    EXPECT_EQ(TextAt(list, 48, 32), shard::kDemoHeathName);
    ASSERT_TRUE(login.Send(SystemInfo()));
    ASSERT_TRUE(login.Send(SelectServer(shard::kDemoShardIndex)));
    const Bytes relay = login.Receive();
    ASSERT_EQ(relay.size(), 11u);
    // The demo names the loopback address in both runs. Whether to come back or to stay is the
    // client's choice here, and the log line checked at the end tells which way the shard took.
    EXPECT_EQ(U32At(relay, 1), shard::kLoopback);
    EXPECT_EQ(U16At(relay, 5), server.Port());

    HandClient relayed;
    HandClient& game = newConnection ? relayed : login;
    if (newConnection) {
        login.Close();
        // The key is read from the relay message and not from a constant, as a real client would
        // do it.
        ASSERT_TRUE(game.Connect(server.Port(), U32At(relay, 7)));
    }
    game.StartGame();
    ASSERT_TRUE(game.Send(GameLogin(U32At(relay, 7), "anyone", "anything")));
    const Bytes chars = game.Receive();
    ASSERT_EQ(chars.size(), 305u + 63 * shard::kDemoStarts.size());
    EXPECT_EQ(chars[3], 1);
    EXPECT_EQ(TextAt(chars, 4, 30), shard::kDemoCharacter);
    EXPECT_EQ(chars[304], shard::kDemoStarts.size());
    ASSERT_TRUE(game.Send(PlayCharacter(shard::kDemoCharacter, 0)));
    const Bytes confirm = game.Receive();
    ASSERT_EQ(confirm.size(), 37u);
    EXPECT_EQ(U16At(confirm, 11), shard::kDemoPlayer.x);
    EXPECT_EQ(U16At(confirm, 13), shard::kDemoPlayer.y);
    // The facet (extended message, sub-command 8).
    EXPECT_THAT(game.Receive(), ElementsAre(0xBF, 0x00, 0x06, 0x00, 0x08, 0x00));
    EXPECT_THAT(game.Receive(), ElementsAre(0x55));
    // The messages up to this one are read with plain Receive(), so a pulse message among them
    // would fail the test. From here on the slime may come between any two.
    EXPECT_THAT(game.Receive(), ElementsAre(0x4F, shard::kDemoEveningLight));

    // The player dressed, then the items lying about and the creatures, each with what it wears.
    const Bytes dressed = ReceiveBesidesTheSlime(game);
    ASSERT_GE(dressed.size(), 23u);
    EXPECT_EQ(dressed[0], 0x78);
    EXPECT_EQ(U32At(dressed, 3), shard::kDemoPlayer.serial);
    EXPECT_EQ(U16At(dressed, 1), dressed.size());
    // The items must come in the order of the table, one message for an item.
    for (const shard::WorldItemData& item : shard::kDemoItems) {
        const Bytes placed = ReceiveBesidesTheSlime(game);
        ASSERT_GE(placed.size(), 14u);
        EXPECT_EQ(placed[0], 0x1A);
        // The top bit of the serial field is masked off, so an item sent with that bit set still
        // matches its serial.
        EXPECT_EQ(U32At(placed, 3) & 0x7FFFFFFF, item.serial);
    }
    // The signpost and the dye tub, which the demo's questions start from, the chart, the village
    // board and the book.
    for (const uint32_t serial :
         {shard::kDemoSignpost, shard::kDemoDyeTub, shard::kDemoChart, shard::kDemoBoard, shard::kDemoBook}) {
        const Bytes placed = ReceiveBesidesTheSlime(game);
        ASSERT_GE(placed.size(), 14u);
        EXPECT_EQ(placed[0], 0x1A);
        EXPECT_EQ(U32At(placed, 3) & 0x7FFFFFFF, serial);
    }
    for (const shard::DemoMobile& mobile : shard::kDemoMobiles) {
        const Bytes incoming = ReceiveBesidesTheSlime(game);
        // A creature with nothing worn takes 23 bytes and a worn item adds 9, so two items give
        // 41. The last four bytes are a zero serial that closes the list.
        ASSERT_EQ(incoming.size(), 23u + 9 * mobile.worn.size());
        EXPECT_EQ(U32At(incoming, 3), mobile.mobile.serial);
        EXPECT_EQ(U32At(incoming, incoming.size() - 4), 0u);
    }

    // The welcome line and the note on the light, as localised messages of the system.
    for (const uint8_t id : {0xC1, 0xCC}) {
        const Bytes text = ReceiveBesidesTheSlime(game);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0], id);
        EXPECT_EQ(U32At(text, 3), 0xFFFFFFFFu);
    }
    // The meadow's background loop, then its song.
    const Bytes ambient = ReceiveBesidesTheSlime(game);
    ASSERT_EQ(ambient.size(), 12u);
    EXPECT_EQ(ambient[0], 0x54);
    EXPECT_EQ(ambient[1], 0) << "the background mode";
    EXPECT_EQ(U16At(ambient, 2), shard::kDemoMeadowSound);
    EXPECT_THAT(ReceiveBesidesTheSlime(game), ElementsAre(0x6D, 0, shard::kDemoMeadowSong));
    // The quest arrow at the signpost.
    EXPECT_THAT(ReceiveBesidesTheSlime(game),
                ElementsAre(0xBA, 1, 0, shard::kDemoSignpostX, 0, shard::kDemoSignpostY));

    // What a client says after the confirmation is passed over; walks and keep-alives are answered.
    // The villager nearby greets the player after the first walk, once.
    ASSERT_TRUE(game.Send(ClientVersion(12)));
    // Sequences 1 to 3 double as the directions 1 to 3.
    for (uint8_t sequence = 1; sequence <= 3; ++sequence) {
        ASSERT_TRUE(game.Send(Walk(sequence % 8, sequence)));
        EXPECT_THAT(ReceiveBesidesTheSlime(game), ElementsAre(0x22, sequence, shard::kDemoNotoriety));
        // The greeting is read only after the first acknowledgement. A second one would turn up
        // where the next acknowledgement or the keep-alive's answer is expected and fail the test
        // there.
        if (sequence == 1) {
            const Bytes greeting = ReceiveBesidesTheSlime(game);
            ASSERT_GE(greeting.size(), 45u);
            EXPECT_EQ(greeting[0], 0x1C);
            EXPECT_EQ(U32At(greeting, 3), shard::kDemoMobiles[0].mobile.serial);
            EXPECT_EQ(TextAt(greeting, 44, greeting.size() - 44), shard::kDemoGreeting);
        }
    }
    ASSERT_TRUE(game.Send(KeepAlive(0)));
    EXPECT_THAT(ReceiveBesidesTheSlime(game), ElementsAre(0x73, 0));
    // A creature's name comes as its label.
    const shard::DemoMobile& slime = shard::kDemoMobiles[1];
    ASSERT_TRUE(game.Send(SingleClick(slime.mobile.serial)));
    const Bytes name = ReceiveBesidesTheSlime(game);
    ASSERT_GE(name.size(), 45u);
    EXPECT_EQ(name[0], 0x1C);
    EXPECT_EQ(U32At(name, 3), slime.mobile.serial);
    // Byte 9 is the kind of speech, 6 for a label. The name is in the message twice: as the
    // speaker, in the 30 bytes at 14, and as the text from 44 on.
    EXPECT_EQ(name[9], 6);
    EXPECT_EQ(TextAt(name, 14, 30), slime.name);
    EXPECT_EQ(TextAt(name, 44, name.size() - 44), slime.name);
    // The player's speech comes back over the player, plain or sent with its keywords.
    const Bytes plain = {0xAD, 0x00, 0x12, 0x09, 0x02, 0xB2, 0x00, 0x03, 'e',
                         'n',  'u',  0x00, 0x00, 'H',  0x00, 'i',  0x00, 0x00};
    // The bits 0xC0 in the kind mark speech with keywords. The three bytes after the language hold
    // the keywords and must be skipped to reach the text, which is UTF-8 here and not two bytes a
    // character: C3 A9 is the one character 0xE9.
    const Bytes keyworded = {0xAD, 0x00, 0x13, 0xC0, 0x02, 0xB2, 0x00, 0x03, 'e', 'n',
                             'u',  0x00, 0x00, 0x11, 0x55, 'H',  0xC3, 0xA9, 0x00};
    for (const Bytes& said : {plain, keyworded}) {
        ASSERT_TRUE(game.Send(said));
        const Bytes echo = game.Receive();
        // A head of 48 bytes and three units of two: the two characters and the closing zero. Both
        // forms therefore give the same size, though the requests have 18 and 19 bytes.
        ASSERT_EQ(echo.size(), 54u);
        EXPECT_EQ(echo[0], 0xAE);
        EXPECT_EQ(U32At(echo, 3), shard::kDemoPlayer.serial);
        // The mask drops the keyword bits from the kind: 0x09 stays 9 and 0xC0 becomes 0.
        EXPECT_EQ(echo[9], said[3] & 0x3F);
        EXPECT_EQ(U16At(echo, 10), 0x02B2);
        EXPECT_EQ(TextAt(echo, 14, 4), "enu");
        EXPECT_EQ(TextAt(echo, 18, 30), shard::kDemoCharacter);
        EXPECT_EQ(U16At(echo, 48), 'H');
        EXPECT_EQ(U16At(echo, 50), said == plain ? 'i' : 0xE9);
        EXPECT_EQ(U16At(echo, 52), 0);
    }
    game.Close();

    // The client hanging up while the demo serves it is a normal end and not a failure.
    EXPECT_THAT(server.Finish(), IsEmpty());
    EXPECT_THAT(lines, ::testing::Contains("recv 0x80 account log-in, 62 bytes"));
    EXPECT_THAT(lines, ::testing::Contains("send 0x8C relay, 11 bytes"));
    EXPECT_THAT(lines, ::testing::Contains("recv 0x02 walk request, 7 bytes"));
    // Only one of the two lines fits a run. The seed in the first is the key the client took from
    // the relay message.
    EXPECT_THAT(lines, ::testing::Contains(newConnection ? "game connection, seed 0x0D3E0C0D"
                                                         : "the client carries on in game mode"));
}

// A character made on the list plays at its town's place, and the world goes on around it as it
// does for the demo's own: the slime wanders on the script's pulse.
TEST(DemoScenarioCreation, NewCharacterEntersAndTheSlimeWanders) {
    shard::TestShard server;
    ASSERT_TRUE(server.Listen(0));
    server.Start(shard::DemoScenario());
    HandClient game;
    ASSERT_TRUE(game.Connect(server.Port(), kClientAddress));
    ASSERT_TRUE(game.Send(AccountLogin("anyone", "anything")));
    ASSERT_GE(game.Receive().size(), 46u);
    ASSERT_TRUE(game.Send(SelectServer(shard::kDemoShardIndex)));
    const Bytes relay = game.Receive();
    ASSERT_EQ(relay.size(), 11u);
    game.StartGame();
    ASSERT_TRUE(game.Send(GameLogin(U32At(relay, 7), "anyone", "anything")));
    ASSERT_FALSE(game.Receive().empty());
    // The create request: the name, then start location 1 at byte 91; the rest left empty.
    Writer create;
    create.U8(0x00).U32(0xEDEDEDED).U32(0xFFFFFFFF).U8(0).Text("Ayla", 30);
    // The head and the name fill the first 40 bytes, so the loop starts at 40. It appends one byte
    // a turn, which keeps i equal to the offset being written, and stops at 104.
    for (size_t i = create.bytes.size(); i < 104; ++i) create.U8(i == 91 ? 1 : 0);
    ASSERT_TRUE(game.Send(create.bytes));
    const Bytes confirm = game.Receive();
    ASSERT_EQ(confirm.size(), 37u);
    const shard::PlayerStart place = shard::DemoStartPlace(1, 400);
    EXPECT_EQ(U16At(confirm, 11), place.x);
    EXPECT_EQ(U16At(confirm, 13), place.y);
    const uint32_t slime = shard::kDemoMobiles[1].mobile.serial;
    bool wandered = false;
    // The limit of 200 messages ends the test if other messages keep coming and the slime stays
    // still.
    for (int i = 0; i < 200 && !wandered; ++i) {
        const Bytes message = game.Receive();
        ASSERT_FALSE(message.empty()) << "the shard fell silent before the slime moved";
        // The serial is read only from a 0x77, since a shorter message would make U32At throw.
        wandered = message[0] == 0x77 && U32At(message, 1) == slime;
    }
    EXPECT_TRUE(wandered);
    game.Close();
    EXPECT_THAT(server.Finish(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Relay, DemoScenario, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "ToANewConnection" : "OnTheSameConnection";
});

// Served, the demo takes its clients at once: one on Heath, relayed to a new connection, while
// another logs in to the first shard; each gets its own shard's character and start, and a login
// connection whose seed no session was promised starts a session of its own.
TEST(ServedDemo, SessionsRunAtOnceAndTheRelayedConnectionFindsItsSession) {
    shard::TestShard server;
    ASSERT_TRUE(server.Listen(0));
    // The callback below adds to the failures under this lock, as sessions run at once and may end
    // together.
    std::mutex mutex;
    std::vector<std::string> failures;
    std::thread serving([&] {
        // Serve() is given the function and not a finished script, so it can make a script for
        // each session. It runs until Stop(), hence the thread of its own.
        server.Serve(shard::DemoScenario, [&](const std::vector<std::string>& ended) {
            const std::lock_guard lock(mutex);
            failures.insert(failures.end(), ended.begin(), ended.end());
        });
    });

    HandClient heathLogin, demo;
    ASSERT_TRUE(heathLogin.Connect(server.Port(), kClientAddress));
    ASSERT_TRUE(heathLogin.Send(AccountLogin("anyone", "anything")));
    ASSERT_GE(heathLogin.Receive().size(), 84u);
    ASSERT_TRUE(heathLogin.Send(SelectServer(shard::kDemoHeathIndex)));
    const Bytes relay = heathLogin.Receive();
    ASSERT_EQ(relay.size(), 11u);
    // The two shards have keys of their own, and the key is what leads the second connection to
    // the session waiting for it.
    EXPECT_EQ(U32At(relay, 7), shard::kDemoHeathRelayKey);

    // The first shard's client comes while Heath's is between its connections.
    ASSERT_TRUE(demo.Connect(server.Port(), kClientAddress));
    ASSERT_TRUE(demo.Send(AccountLogin("other", "anything")));
    ASSERT_GE(demo.Receive().size(), 84u);
    ASSERT_TRUE(demo.Send(SelectServer(shard::kDemoShardIndex)));
    EXPECT_EQ(U32At(demo.Receive(), 7), shard::kDemoRelayKey);
    // This client stays on its login connection, so both ways of taking the relay run side by
    // side.
    demo.StartGame();
    ASSERT_TRUE(demo.Send(GameLogin(shard::kDemoRelayKey, "other", "anything")));

    HandClient heath;
    heathLogin.Close();
    ASSERT_TRUE(heath.Connect(server.Port(), shard::kDemoHeathRelayKey));
    heath.StartGame();
    ASSERT_TRUE(heath.Send(GameLogin(shard::kDemoHeathRelayKey, "anyone", "anything")));
    // Both log-ins are sent before either answer is read. A mix-up of the sessions would show here
    // as the other shard's character.
    EXPECT_EQ(TextAt(heath.Receive(), 4, 30), shard::kDemoHeathCharacter);
    EXPECT_EQ(TextAt(demo.Receive(), 4, 30), shard::kDemoCharacter);
    ASSERT_TRUE(heath.Send(PlayCharacter(shard::kDemoHeathCharacter, 0)));
    ASSERT_TRUE(demo.Send(PlayCharacter(shard::kDemoCharacter, 0)));
    const Bytes heathConfirm = heath.Receive(), demoConfirm = demo.Receive();
    ASSERT_EQ(heathConfirm.size(), 37u);
    ASSERT_EQ(demoConfirm.size(), 37u);
    EXPECT_EQ(U16At(heathConfirm, 11), shard::kDemoHeathPlayer.x);
    EXPECT_EQ(U16At(demoConfirm, 11), shard::kDemoPlayer.x);
    EXPECT_THAT(heath.Receive(), ElementsAre(0x55));
    EXPECT_THAT(heath.Receive(), ElementsAre(0x4F, shard::kDemoHeathLight));
    heath.Close();
    demo.Close();

    // Stop() has to come before the join, which waits for Serve() to return. Only after the join
    // is the list of failures read without the lock.
    server.Stop();
    serving.join();
    // The test hangs up while the sessions still send the rest of their worlds.
    std::erase_if(failures, [](const std::string& failure) {
        return failure.find("the client closed the connection") != std::string::npos;
    });
    EXPECT_THAT(failures, IsEmpty());
}

// One row of the table of bad messages below; the name goes into the trace of a check that fails.
struct BadInput {
    const char* name;
    bool seed;                        // the client sends its seed first
    Bytes bytes;                      // then these, under the login stream
    shard::Message answer;            // what the script sends after the account log-in
    std::vector<std::string> failure; // all in the one failure expected
};

// The demo's walk: turns and steps inside the rim are acknowledged and followed; a step into the
// rim is refused where the player stands, and the player stays there.
TEST(DemoWalk, AcknowledgedInsideTheAreaAndRefusedIntoTheRim) {
    // Copies the one message's bytes out, since the span points into a message that lives only as
    // long as the answer. The count is checked with EXPECT_EQ because the ASSERT_ forms cannot be
    // used in a function that returns a value.
    const auto wire = [](const std::vector<shard::Message>& answer) {
        EXPECT_EQ(answer.size(), 1u);
        const std::span<const uint8_t> bytes = answer.front().Wire();
        return Bytes(bytes.begin(), bytes.end());
    };
    shard::DemoWalker walker;
    walker.x = 24;
    walker.y = 60;
    walker.facing = 2;
    // Turning west is acknowledged, and only then does west walk.
    EXPECT_THAT(wire(shard::DemoWalk(walker, 6, 0)), ElementsAre(0x22, 0, shard::kDemoNotoriety));
    EXPECT_EQ(walker.x, 24);
    // The bit 0x80 beside the direction does not make this another turn: the walker already faces
    // 6, so it steps from 24 to 23.
    EXPECT_THAT(wire(shard::DemoWalk(walker, 6 | 0x80, 1)), ElementsAre(0x22, 1, shard::kDemoNotoriety));
    EXPECT_EQ(walker.x, 23);
    EXPECT_THAT(wire(shard::DemoWalk(walker, 6, 2)), ElementsAre(0x22, 2, shard::kDemoNotoriety));
    EXPECT_EQ(walker.x, 22);
    // Tile 21 is the forest rim.
    EXPECT_THAT(wire(shard::DemoWalk(walker, 6, 3)), ElementsAre(0x21, 3, 0, 22, 0, 60, 6, 0));
    EXPECT_EQ(walker.x, 22);
    // The far edges: 105 is the last tile inside.
    walker = {105, 105, 0, 3};
    // The walker faces 3 already, so this is a step and not a turn. It would lead to 106 on both
    // axes, and the refusal gives back the place where the player stands.
    EXPECT_THAT(wire(shard::DemoWalk(walker, 3, 4)), ElementsAre(0x21, 4, 0, 105, 0, 105, 3, 0));
    walker.facing = 0;
    // The facing was set by hand just before, so direction 0 walks at once and takes y from 105 to
    // 104.
    EXPECT_THAT(wire(shard::DemoWalk(walker, 0, 5)), ElementsAre(0x22, 5, shard::kDemoNotoriety));
    EXPECT_EQ(walker.y, 104);
}

// Two wanderers that start alike go side by side. The first is checked against the patch and the
// second against the first, so any difference between runs shows at the pulse where it begins.
TEST(DemoWander, TheSlimeKeepsToItsPatchAndOneRunReplaysAnother) {
    shard::DemoWanderer slime, again;
    int moves = 0;
    for (int pulse = 0; pulse < 500; ++pulse) {
        const std::vector<shard::Message> sent = shard::DemoWander(slime);
        ASSERT_EQ(sent.size(), 1u);
        const std::span<const uint8_t> m = sent.front().Wire();
        ASSERT_EQ(m.size(), 17u);
        EXPECT_EQ(m[0], 0x77);
        EXPECT_EQ(U32At(Bytes(m.begin(), m.end()), 1), slime.mobile.serial);
        EXPECT_GE(slime.mobile.x, shard::kSlimeFirstX);
        EXPECT_LE(slime.mobile.x, shard::kSlimeLastX);
        EXPECT_GE(slime.mobile.y, shard::kSlimeFirstY);
        EXPECT_LE(slime.mobile.y, shard::kSlimeLastY);
        const uint16_t x = again.mobile.x, y = again.mobile.y;
        shard::DemoWander(again);
        // Counts only pulses that change the tile; a pulse that merely turns the slime still sends
        // its message. More than 300 of the 500 must be steps, so a slime that only turned would
        // not pass.
        if (again.mobile.x != x || again.mobile.y != y) ++moves;
        EXPECT_EQ(again.mobile.x, slime.mobile.x);
        EXPECT_EQ(again.mobile.y, slime.mobile.y);
    }
    EXPECT_GT(moves, 300);
}

TEST(ShardFailures, EveryBadMessageIsReportedWithItsBytes) {
    // The rows break off at different points: 0xF0 has no length, a length of 2 is less than the
    // id and length word themselves, and three bytes of 0x80 fall short of its 62. The later rows
    // are framed well and fail on the id, on the account name, or on the script's own message.
    const std::vector<BadInput> cases = {
        {"no seed", false, {0x80, 0x74}, shard::LoginComplete(), {"the login connection sent no seed"}},
        {"an id without a length",
         true,
         {0xF0, 0x01, 0x02},
         shard::LoginComplete(),
         {"malformed client stream", "an id without a length: F0 01 02"}},
        {"a length word below 3",
         true,
         {0xBD, 0x00, 0x02, 0x00},
         shard::LoginComplete(),
         {"a length word below 3: BD 00 02 00"}},
        {"the end inside a message",
         true,
         {0x80, 0x74, 0x65},
         shard::LoginComplete(),
         {"the connection closed inside a message: 80 74 65"}},
        {"another message",
         true,
         {0x73, 0x00},
         shard::LoginComplete(),
         {"expected 0x80 account log-in, got 0x73 keep-alive: 73 00"}},
        {"a field that does not hold",
         true,
         AccountLogin("intruder", "secret"),
         shard::LoginComplete(),
         {"0x80 account log-in at 1: text \"intruder\"", "the message: 80 69 6E 74 72 75 64 65 72 00"}},
        {"a script's own bad message",
         true,
         AccountLogin("tester", "secret"),
         shard::Message(0x1B),
         {"script error: 0x1B log-in confirmation built with 1 bytes, its length is 37"}},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        shard::Script script;
        // The script is the same for all rows. Only the last row gets past the account check, so
        // only there is the answer sent.
        script.AcceptLogin()
            .Expect(0x80, [](shard::ClientMessage& m) { m.ExpectText(1, 30, "tester"); })
            .Send(c.answer);
        shard::TestShard server;
        ASSERT_TRUE(server.Listen(0));
        server.Start(script);

        HandClient client;
        ASSERT_TRUE(client.Connect(server.Port(), kClientAddress, c.seed));
        ASSERT_TRUE(c.seed ? client.Send(c.bytes) : client.SendRaw(c.bytes));
        // Closing at once is what turns the three bytes of a 62-byte message into an end inside a
        // message; otherwise the shard could go on waiting for the rest.
        client.Close();

        const std::vector<std::string> failures = server.Finish();
        ASSERT_FALSE(failures.empty());
        // All the parts must be in the first failure, which ties the bytes shown to the error they
        // belong to.
        for (const std::string& part : c.failure) EXPECT_THAT(failures.front(), HasSubstr(part));
    }
}

// Random traffic under both modes: well-framed messages pass, and a tail that cannot be framed is
// the one failure. Under the sanitizers this is the shard's fuzzing.
TEST(ShardFailures, RandomClientTrafficIsFramedOrReported) {
    // The fixed seed gives the same traffic in each run, so a round that fails can be repeated by
    // its number.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Four rounds cover the combinations: 0 is login and clean, 1 game and clean, 2 login with
        // a bad tail, 3 game with a bad tail. Forty rounds give ten of each.
        const bool game = round % 2;
        const bool garbage = round % 4 >= 2;
        Bytes stream;
        for (int n = random() % 30; n > 0; --n) {
            // Ids stay within 0x00 to 0xD4, which the shard is expected to frame; the bad tail
            // starts from 0xD5.
            const uint8_t id = static_cast<uint8_t>(random() % 0xD5);
            const shard::Length length = shard::LengthOf(id);
            // A variable message gets 3 to 402 bytes. Three is the least, for the id and the
            // length word, which counts itself and the id.
            const size_t size = length.framing == shard::Framing::Fixed ? length.bytes : 3 + random() % 400;
            Writer w;
            w.U8(id);
            if (length.framing == shard::Framing::Variable) w.U16(static_cast<uint16_t>(size));
            while (w.bytes.size() < size) w.U8(static_cast<uint8_t>(random()));
            stream.insert(stream.end(), w.bytes.begin(), w.bytes.end());
        }
        if (garbage) {
            // 0xD5 plus 0 to 42 reaches 0xFF and no further, so the tail starts with an id that
            // has no length. The random bytes behind it can then not be framed either, which is
            // why one failure is expected and not several.
            stream.push_back(static_cast<uint8_t>(0xD5 + random() % 43));
            for (int n = random() % 50; n > 0; --n) stream.push_back(static_cast<uint8_t>(random()));
        }

        shard::Script script;
        // The counter is an int because one of eight bits would wrap from 255 to 0 and never reach
        // 256. With all ids ignored, only the framing can fail.
        for (int id = 0; id < 256; ++id) script.Ignore(static_cast<uint8_t>(id));
        script.AcceptLogin();
        // There is no relay here: the shard goes to game mode right after the log-in connection is
        // accepted, and the client must do the same below before it sends.
        if (game) script.GameMode();
        script.ServeUntilClosed();
        shard::TestShard server;
        ASSERT_TRUE(server.Listen(0));
        server.Start(script);
        HandClient client;
        ASSERT_TRUE(client.Connect(server.Port(), static_cast<uint32_t>(random())));
        if (game) client.StartGame();
        // The whole stream goes in one call, so the shard has to cut it into messages by their
        // lengths alone. In a clean round it may also be empty.
        ASSERT_TRUE(client.Send(stream));
        client.Close();

        const std::vector<std::string> failures = server.Finish();
        if (garbage) {
            ASSERT_EQ(failures.size(), 1u) << round;
            EXPECT_THAT(failures[0], AllOf(HasSubstr("malformed"), HasSubstr("an id without a length")));
        } else {
            EXPECT_THAT(failures, IsEmpty()) << round;
        }
    }
}

} // namespace
