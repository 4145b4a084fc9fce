/*
 * Runs the PacketManager builders and compares each message byte for byte with a literal
 * expectation. A table pairs a build function with its wire bytes, and one loop runs every row
 * through the same MessageBuffer, checking Failed, Complete and the content in turn. Small helpers
 * assemble the expected bytes field by field, so padding and field widths stay visible. The party
 * accept stands apart because it fills two buffers.
 */
#include "net/packet_send.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given, which lets a long message be written as one line per field
// or group of fields.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Zeros(size_t n) {
    // The parentheses matter: Bytes{n, 0} would be a list of two elements instead of n zeros.
    return Bytes(n, 0);
}

// The text's bytes, then zeros up to the field's width.
Bytes Text(const std::string& text, size_t width) {
    Bytes field(text.begin(), text.end());
    // resize also cuts, so a text longer than the width would lose its tail here without notice.
    field.resize(width, 0);
    return field;
}

// A map block whose bytes all differ from their neighbours, so a shifted copy shows.
std::array<uint8_t, kMapBlockBytes> MapBlock() {
    std::array<uint8_t, kMapBlockBytes> block{};
    // The values start 1, 8, 15 and wrap modulo 256. Because 7 is odd, a value comes back only
    // after 256 positions, so a shift by any smaller distance changes every byte.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
    return block;
}

// Sample input for the two create-character rows. The values differ from one another, so two
// fields swapped on the wire would break the comparison; only the flag is left to the caller.
CreationValues Creation(uint8_t flag) {
    CreationValues v;
    v.flag = flag;
    v.attributes = {45, 35, 10};
    v.skills = {{{0x19, 50}, {0x2B, 30}, {0x00, 20}}};
    // The appearance values do not travel together: the first five follow the skills, while 0x6006
    // and 0x7007 close the message after the address.
    v.appearance = {0x1001, 0x2002, 0x3003, 0x4004, 0x5005, 0x6006, 0x7007};
    // The server index is sent as a single byte, so 0x0102 appears as 02 on the wire. The nonzero
    // high byte here shows that it is dropped.
    v.serverIndex = 0x0102;
    v.startLocation = 3;
    v.slot = 2;
    v.localAddress = 0xC0A80102; // 192.168.1.2
    return v;
}

// Both constants describe the same 30 bytes, once as input and once as wire content, and have to
// be changed together.
const LoginBlock kPlayerBlock = {0x0103, 0x00000107, false};
// The block mixes byte orders. The first value, 0x0103, goes out low byte first as 03 01, while
// 0x00000107 goes out high byte first. Zeros fill the 5 bytes before, the 3 between and the 16
// after: 5 + 2 + 3 + 4 + 16 = 30.
const Bytes kPlayerBlockBytes = Cat({Zeros(5), {0x03, 0x01}, Zeros(3), {0x00, 0x00, 0x01, 0x07}, Zeros(16)});

struct Row {
    const char* what;
    // A std::function is needed because some rows capture locals of the test, which a plain
    // function pointer cannot hold.
    std::function<void(MessageBuffer&)> build;
    Bytes wire;
};

// To add a builder, add a row with its complete wire bytes, including the length word of a
// variable message. Fixed messages have no such word, and their size is checked against the length
// table through Complete.
TEST(PacketSend, EveryBuilderFillsItsMessage) {
    // Twenty-six letters and four digits fill a 30-byte field exactly. That is the boundary case:
    // no byte is left for a terminator, and one more character has to be cut.
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // The block, the profile and the text above are captured by reference, so they have to outlive
    // the rows that use them.
    const std::array<uint8_t, kMapBlockBytes> block = MapBlock();
    // The empty fifth member still takes its full 32-byte field, all zeros. 450 travels as 01 C2,
    // and the negative last value as a 32-bit two's complement number: -60 becomes FF FF FF C4.
    const SystemInfoFields profile = {3,     450,    2,  "Display One", "", "Modem Maker", "Modem Model 56k",
                                      0x200, 0x1F40, -60};

    // The expected bytes are spelled out instead of computed with the Packet writers, so a mistake
    // in a writer cannot cancel itself out on both sides.
    const Row rows[] = {
        {"0x00 create character",
         [](MessageBuffer& b) { PacketManager::SendCreateCharacter(b, "Alia", kPlayerBlock, Creation(0)); },
         Cat({{0x00, 0xED, 0xED, 0xED, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
              Text("Alia", 30),
              kPlayerBlockBytes,
              {0x00, 45, 35, 10, 0x19, 50, 0x2B, 30, 0x00, 20},
              {0x10, 0x01, 0x20, 0x02, 0x30, 0x03, 0x40, 0x04, 0x50, 0x05},
              {0x02, 0x03},
              {0x00, 0x00, 0x00, 0x02},
              {0xC0, 0xA8, 0x01, 0x02},
              {0x60, 0x06, 0x70, 0x07}})},
        {"0x00 with flag F: appearance value 4 is zero, no start-location list",
         [](MessageBuffer& b) {
             // With flag 1 the fourth appearance value, 0x4004 in the sample, goes out as 00 00.
             // Its two bytes stay in the message, so the fields behind it do not move.
             CreationValues v = Creation(1);
             // 0xFF is passed through unchanged as the start location byte, which is how the case
             // without a list looks on the wire.
             v.startLocation = 0xFF;
             v.serverIndex = 0;
             PacketManager::SendCreateCharacter(b, "Alia", kPlayerBlock, v);
         },
         Cat({{0x00, 0xED, 0xED, 0xED, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0x00},
              Text("Alia", 30),
              kPlayerBlockBytes,
              {0x01, 45, 35, 10, 0x19, 50, 0x2B, 30, 0x00, 20},
              {0x10, 0x01, 0x20, 0x02, 0x30, 0x03, 0x00, 0x00, 0x50, 0x05},
              {0x00, 0xFF},
              {0x00, 0x00, 0x00, 0x02},
              {0xC0, 0xA8, 0x01, 0x02},
              {0x60, 0x06, 0x70, 0x07}})},
        {"0x01 log out",
         [](MessageBuffer& b) { PacketManager::SendLogOut(b); },
         {0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"0x02 walk: running north-east",
         [](MessageBuffer& b) { PacketManager::SendWalkRequest(b, 0x82, 7, 0xA1B2C3D4); },
         {0x02, 0x82, 0x07, 0xA1, 0xB2, 0xC3, 0xD4}},
        {"0x05 attack",
         [](MessageBuffer& b) { PacketManager::SendAttack(b, 0x00001F2E); },
         {0x05, 0x00, 0x00, 0x1F, 0x2E}},
        {"0x06 use",
         [](MessageBuffer& b) { PacketManager::SendDoubleClick(b, 0x40A0B0C0); },
         {0x06, 0x40, 0xA0, 0xB0, 0xC0}},
        {"0x07 pick up",
         [](MessageBuffer& b) { PacketManager::SendPickUpItem(b, 0x40001234, 258); },
         {0x07, 0x40, 0x00, 0x12, 0x34, 0x01, 0x02}},
        {"0x08 drop on the ground below zero",
         [](MessageBuffer& b) { PacketManager::SendDropItem(b, 0x40001234, 1500, 1600, -3, 0xFFFFFFFF); },
         {0x08, 0x40, 0x00, 0x12, 0x34, 0x05, 0xDC, 0x06, 0x40, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"0x08 drop into a container",
         [](MessageBuffer& b) { PacketManager::SendDropItem(b, 0x40001234, 0x30, 0x41, 0, 0x40005678); },
         {0x08, 0x40, 0x00, 0x12, 0x34, 0x00, 0x30, 0x00, 0x41, 0x00, 0x40, 0x00, 0x56, 0x78}},
        {"0x09 single click",
         [](MessageBuffer& b) { PacketManager::SendSingleClick(b, 0x00000001); },
         {0x09, 0x00, 0x00, 0x00, 0x01}},
        {"0x12 text command",
         [](MessageBuffer& b) { PacketManager::SendTextCommand(b, 0xDA, "abc"); },
         {0x12, 0x00, 0x08, 0xDA, 0x61, 0x62, 0x63, 0x00}},
        {"0x12 with an empty text: the terminator alone",
         [](MessageBuffer& b) { PacketManager::SendTextCommand(b, 0x43, ""); },
         {0x12, 0x00, 0x05, 0x43, 0x00}},
        {"0x13 equip",
         [](MessageBuffer& b) { PacketManager::SendEquipItem(b, 0x40001234, 0x0B, 0x00000ABC); },
         {0x13, 0x40, 0x00, 0x12, 0x34, 0x0B, 0x00, 0x00, 0x0A, 0xBC}},
        {"0x22 resync", [](MessageBuffer& b) { PacketManager::SendResyncRequest(b); }, {0x22, 0x00, 0x00}},
        {"0x2C death action", [](MessageBuffer& b) { PacketManager::SendDeathAction(b, 2); }, {0x2C, 0x02}},
        {"0x34 mobile query",
         [](MessageBuffer& b) { PacketManager::SendMobileQuery(b, 4, 0x00000ABC); },
         {0x34, 0xED, 0xED, 0xED, 0xED, 0x04, 0x00, 0x00, 0x0A, 0xBC}},
        {"0x5D play character",
         [](MessageBuffer& b) {
             // The parts add up to 5 + 30 + 30 + 4 + 4 = 73 bytes, the send count that the login
             // tests expect after an automatic play request.
             PacketManager::SendPlayCharacter(b, "Brannoch", kPlayerBlock, 4, 0x7F000001);
         },
         Cat({{0x5D, 0xED, 0xED, 0xED, 0xED},
              Text("Brannoch", 30),
              kPlayerBlockBytes,
              {0x00, 0x00, 0x00, 0x04},
              {0x7F, 0x00, 0x00, 0x01}})},
        {"0x5D automatic play of a shard: no log-in counter",
         [](MessageBuffer& b) {
             // The true in the third member suppresses the second one: 0x12345678 is replaced by
             // four zero bytes, while 0xFFFF is still sent. The zeros keep the block at 30 bytes.
             PacketManager::SendPlayCharacter(b, "Brannoch", {0xFFFF, 0x12345678, true}, 0, 0x0A000002);
         },
         Cat({{0x5D, 0xED, 0xED, 0xED, 0xED},
              Text("Brannoch", 30),
              Zeros(5),
              {0xFF, 0xFF},
              Zeros(3 + 4 + 16),
              {0x00, 0x00, 0x00, 0x00},
              {0x0A, 0x00, 0x00, 0x02}})},
        {"0x72 war mode",
         [](MessageBuffer& b) {
             // The bool becomes 01, and the three bytes behind it are copied in order without
             // being interpreted.
             PacketManager::SendWarMode(b, true, {1, 2, 3});
         },
         {0x72, 0x01, 0x01, 0x02, 0x03}},
        {"0x72 peace",
         [](MessageBuffer& b) {
             // The three extra bytes are sent with peace too, not only with war: the 9 still
             // arrives in last place.
             PacketManager::SendWarMode(b, false, {0, 0, 9});
         },
         {0x72, 0x00, 0x00, 0x00, 0x09}},
        {"0x73 keep-alive", [](MessageBuffer& b) { PacketManager::SendPing(b, 0x00); }, {0x73, 0x00}},
        {"0x80 account log-in: a full account field has no terminator",
         [&](MessageBuffer& b) { PacketManager::SendAccountLogin(b, thirty, "sesame", 0x2A); },
         Cat({{0x80}, Text(thirty, 30), Text("sesame", 30), {0x2A}})},
        {"0x80 longer texts are cut at the field's end",
         [&](MessageBuffer& b) { PacketManager::SendAccountLogin(b, thirty + "45", thirty + "!", 0); },
         Cat({{0x80}, Text(thirty, 30), Text(thirty, 30), {0x00}})},
        {"0x83 delete character",
         [](MessageBuffer& b) { PacketManager::SendDeleteCharacter(b, 1, "sesame", 0x7F000001); },
         Cat({{0x83}, Text("sesame", 30), {0x00, 0x00, 0x00, 0x01}, {0x7F, 0x00, 0x00, 0x01}})},
        {"0x91 game server log-in",
         [](MessageBuffer& b) { PacketManager::SendGameServerLogin(b, 0x0A0B0C0D, "tester", "sesame"); },
         Cat({{0x91, 0x0A, 0x0B, 0x0C, 0x0D}, Text("tester", 30), Text("sesame", 30)})},
        {"0xA0 select server",
         [](MessageBuffer& b) { PacketManager::SendSelectServer(b, 0x0102); },
         {0xA0, 0x01, 0x02}},
        {"0xA4 system information", [&](MessageBuffer& b) { PacketManager::SendSystemInfo(b, profile); },
         Cat({{0xA4, 0x03, 0x01, 0xC2, 0x02},
              Text("Display One", 32),
              Zeros(32),
              Text("Modem Maker", 32),
              Text("Modem Model 56k", 32),
              {0x02, 0x00, 0x1F, 0x40},
              {0xFF, 0xFF, 0xFF, 0xC4},
              Zeros(8)})},
        {"0xAD plain speech: big-endian units and a zero unit",
         [](MessageBuffer& b) { PacketManager::SendUnicodeSpeechPlain(b, 0, 0x02B2, 3, "enu", u"H\u00E9"); },
         {0xAD, 0x00, 0x12, 0x00, 0x02, 0xB2, 0x00, 0x03, 'e', 'n', 'u', 0x00, 0x00, 'H', 0x00, 0xE9, 0x00,
          0x00}},
        {"0xAD a language code longer than three letters is cut",
         [](MessageBuffer& b) { PacketManager::SendUnicodeSpeechPlain(b, 2, 0x0225, 1, "engb", u""); },
         {0xAD, 0x00, 0x0E, 0x02, 0x02, 0x25, 0x00, 0x01, 'e', 'n', 'g', 0x00, 0x00, 0x00}},
        {"0x98 mobile name request",
         [](MessageBuffer& b) { PacketManager::SendMobileNameRequest(b, 0x00012345); },
         {0x98, 0x00, 0x07, 0x00, 0x01, 0x23, 0x45}},
        {"0xB6 object help: a short language code is padded",
         [](MessageBuffer& b) { PacketManager::SendObjectHelpRequest(b, 0x40001234, 0, "de"); },
         {0xB6, 0x40, 0x00, 0x12, 0x34, 0x00, 'd', 'e', 0x00}},
        {"0x3B buy: layer, serial and amount per entry, in list order",
         [](MessageBuffer& b) {
             // Each entry takes 1 + 4 + 2 = 7 bytes. With 3 header bytes, the vendor's serial and
             // one more byte the message is 8 + 2 * 7 = 22 long, the 0x16 in its length word.
             const PacketManager::BuyEntry items[] = {{0x1A, 0x40000001, 2}, {0x1B, 0x40000002, 0x0100}};
             PacketManager::SendBuyItems(b, 0x00000BEE, 2, items);
         },
         {0x3B, 0x00, 0x16, 0x00, 0x00, 0x0B, 0xEE, 0x02, 0x1A, 0x40, 0x00, 0x00, 0x01, 0x00, 0x02, 0x1B, 0x40, 0x00,
          0x00, 0x02, 0x01, 0x00}},
        {"0x56 map pin at window position (10, 20) wraps below the map's corner",
         [](MessageBuffer& b) { PacketManager::SendMapPinEdit(b, 0x40000A0B, 1, 3, 10, 20); },
         {0x56, 0x40, 0x00, 0x0A, 0x0B, 0x01, 0x03, 0xFF, 0xF2, 0xFF, 0xF5}},
        {"0x66 book page request: no lines",
         [](MessageBuffer& b) { PacketManager::SendBookPageRequest(b, 0x40000777, 5); },
         {0x66, 0x00, 0x0D, 0x40, 0x00, 0x07, 0x77, 0x00, 0x01, 0x00, 0x05, 0xFF, 0xFF}},
        {"0x66 book page without lines",
         [](MessageBuffer& b) { PacketManager::SendBookPage(b, 0x40000777, 2, {}); },
         {0x66, 0x00, 0x0D, 0x40, 0x00, 0x07, 0x77, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00}},
        {"0x66 book page: lines narrowed and terminated, a long one cut at 80 units",
         [](MessageBuffer& b) {
             // Narrowing keeps the low byte of each unit: 0x00E9 stays E9, but 0x0141 turns into
             // 41, the letter A. The third line has 90 units and keeps 80, with its terminator
             // coming after them. The length is 13 + 3 + 3 + 81 = 100, or 0x64.
             const std::u16string lines[] = {u"Hi", u"\u00E9\u0141", std::u16string(90, u'x')};
             PacketManager::SendBookPage(b, 0x40000777, 1, lines);
         },
         Cat({{0x66, 0x00, 0x64, 0x40, 0x00, 0x07, 0x77, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03},
              {'H', 'i', 0x00, 0xE9, 0x41, 0x00},
              Bytes(80, 'x'),
              {0x00}})},
        {"0x6C target answer with the request's cursor id and flags",
         [](MessageBuffer& b) {
             // The members go out in the order listed, with widths of 1, 4, 1, 4, 2, 2, 2 and 2
             // bytes after the id, 19 bytes in all. 0xFFFB is the 16-bit form of -5, so a height
             // below zero needs no special case.
             PacketManager::SendTargetResponse(b, {1, 0x00C0FFEE, 2, 0, 0x0550, 0x0660, 0xFFFB, 0x0E3B});
         },
         {0x6C, 0x01, 0x00, 0xC0, 0xFF, 0xEE, 0x02, 0x00, 0x00, 0x00, 0x00, 0x05, 0x50, 0x06, 0x60, 0xFF, 0xFB,
          0x0E, 0x3B}},
        {"0x6F secure trade",
         [](MessageBuffer& b) { PacketManager::SendSecureTrade(b, 2, 0x40000100, 1, 0xA0B0C0D0); },
         {0x6F, 0x00, 0x11, 0x02, 0x40, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xA0, 0xB0, 0xC0, 0xD0, 0x00}},
        {"0x71 board request",
         [](MessageBuffer& b) { PacketManager::SendBulletinRequest(b, 3, 0x40000900, 0x40000901); },
         {0x71, 0x00, 0x0C, 0x03, 0x40, 0x00, 0x09, 0x00, 0x40, 0x00, 0x09, 0x01}},
        {"0x71 board post: lengths count the terminator; a 300-unit line is cut at 254",
         [](MessageBuffer& b) {
             // Each text is preceded by a one-byte length that includes its terminator, which
             // leaves room for at most 254 characters: 254 + 1 = 255, or 0xFF. The 300-unit line
             // reaches that limit. The total is 12 bytes of head, 6 for the subject, 1 for the
             // line count, 3 for the short line and 256 for the long one, 278 or 0x0116.
             const std::u16string lines[] = {u"a", std::u16string(300, u'z')};
             PacketManager::SendBulletinPost(b, 5, 0x40000900, 0, u"Sale", lines);
         },
         Cat({{0x71, 0x01, 0x16, 0x05, 0x40, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00},
              {0x05, 'S', 'a', 'l', 'e', 0x00},
              {0x02},
              {0x02, 'a', 0x00},
              {0xFF},
              Bytes(254, 'z'),
              {0x00}})},
        {"0x75 rename",
         [](MessageBuffer& b) { PacketManager::SendRenameMobile(b, 0x00000123, "Rex"); },
         Cat({{0x75, 0x00, 0x00, 0x01, 0x23}, Text("Rex", 30)})},
        {"0x7D menu answer",
         [](MessageBuffer& b) { PacketManager::SendItemMenuResponse(b, 0x40000042, 0x0102, 3, 0x0EED, 0x0021); },
         {0x7D, 0x40, 0x00, 0x00, 0x42, 0x01, 0x02, 0x00, 0x03, 0x0E, 0xED, 0x00, 0x21}},
        {"0x93 book header: title and author in their fields",
         [](MessageBuffer& b) { PacketManager::SendBookHeader(b, 0x40000777, u"Tales", u"Ann"); },
         Cat({{0x93, 0x40, 0x00, 0x07, 0x77, 0x00, 0x00, 0x00, 0x00}, Text("Tales", 60), Text("Ann", 30)})},
        {"0x95 hue chosen",
         [](MessageBuffer& b) { PacketManager::SendHuePickerResponse(b, 0x40000055, 0x0FAB, 0x0480); },
         {0x95, 0x40, 0x00, 0x00, 0x55, 0x0F, 0xAB, 0x04, 0x80}},
        {"0x9A prompt answer",
         [](MessageBuffer& b) { PacketManager::SendPromptReply(b, 0x00000100, 0x00000007, 1, "yes"); },
         {0x9A, 0x00, 0x13, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 'y', 'e', 's',
          0x00}},
        {"0x9F sell",
         [](MessageBuffer& b) {
             // Unlike the buy message, the sell message has a two-byte entry count and no layer,
             // so an entry takes 6 bytes: 3 + 4 + 2 + 6 = 15, or 0x0F.
             const PacketManager::SellEntry items[] = {{0x40000003, 7}};
             PacketManager::SendSellItems(b, 0x00000BEE, items);
         },
         {0x9F, 0x00, 0x0F, 0x00, 0x00, 0x0B, 0xEE, 0x00, 0x01, 0x40, 0x00, 0x00, 0x03, 0x00, 0x07}},
        {"0xA7 tip request", [](MessageBuffer& b) { PacketManager::SendTipRequest(b, 0x0102, 1); },
         {0xA7, 0x01, 0x02, 0x01}},
        {"0xAC string query answer",
         [](MessageBuffer& b) { PacketManager::SendStringQueryResponse(b, 0x40000066, 0x0201, 1, "42"); },
         {0xAC, 0x00, 0x0F, 0x40, 0x00, 0x00, 0x66, 0x02, 0x01, 0x01, 0x00, 0x03, '4', '2', 0x00}},
        {"0xAD keyword form: two ids packed 12 bits each after their count, then UTF-8",
         [](MessageBuffer& b) {
             // The count is a 12-bit value as well, so the digits 002 010 123 run together and are
             // cut into the bytes 00 20 10 12 3-. An odd number of 12-bit values ends in half a
             // byte, which is filled with a zero to give 30. The text then starts on a whole byte.
             const uint16_t ids[] = {0x010, 0x123};
             // The speech type is combined with 0xC0 to mark the keyword form, so type 0 is sent
             // as C0. The text is passed as UTF-8 and its bytes are copied as they are, with one
             // zero byte behind them.
             PacketManager::SendUnicodeSpeechKeywords(b, 0, 0x02B2, 3, "enu", ids, "hi \xC3\xA9");
         },
         {0xAD, 0x00, 0x17, 0xC0, 0x02, 0xB2, 0x00, 0x03, 'e', 'n', 'u', 0x00, 0x00, 0x20, 0x10, 0x12, 0x30, 'h',
          'i', ' ', 0xC3, 0xA9, 0x00}},
        {"0xAD keyword form: one id fills a byte and a half",
         [](MessageBuffer& b) {
             // The count and one id make 24 bits, 001 155, which are exactly the bytes 00 11 55,
             // so no filler is needed here. Type 9 becomes C9.
             const uint16_t ids[] = {0x155};
             PacketManager::SendUnicodeSpeechKeywords(b, 9, 0x0021, 3, "enu", ids, "a");
         },
         {0xAD, 0x00, 0x11, 0xC9, 0x00, 0x21, 0x00, 0x03, 'e', 'n', 'u', 0x00, 0x00, 0x11, 0x55, 'a', 0x00}},
        {"0xBB messenger target: the serial twice",
         [](MessageBuffer& b) { PacketManager::SendMessengerTarget(b, 0x00000456); },
         {0xBB, 0x00, 0x00, 0x04, 0x56, 0x00, 0x00, 0x04, 0x56}},
        {"0xBF party add member by target",
         [](MessageBuffer& b) { PacketManager::SendPartyAddMember(b, 0); },
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {"0xBF party remove member",
         [](MessageBuffer& b) { PacketManager::SendPartyRemoveMember(b, 0x00000100); },
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x02, 0x00, 0x00, 0x01, 0x00}},
        {"0xBF party private message",
         [](MessageBuffer& b) { PacketManager::SendPartyPrivateMessage(b, 0x00000200, u"hi"); },
         {0xBF, 0x00, 0x10, 0x00, 0x06, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 'h', 0x00, 'i', 0x00, 0x00}},
        {"0xBF party message",
         [](MessageBuffer& b) { PacketManager::SendPartyMessage(b, u"\u0141a"); },
         {0xBF, 0x00, 0x0C, 0x00, 0x06, 0x04, 0x01, 0x41, 0x00, 'a', 0x00, 0x00}},
        {"0xBF party message: a long text is cut to fit 256 bytes",
         [](MessageBuffer& b) { PacketManager::SendPartyMessage(b, std::u16string(200, u'w')); },
         [] {
             // The limit of 256 bytes covers the whole message. Six bytes go to the head and two
             // to the terminator, leaving 248 bytes, or 124 of the 200 units. The length word is
             // then 0x0100.
             Bytes m = {0xBF, 0x01, 0x00, 0x00, 0x06, 0x04};
             for (int i = 0; i < 124; ++i) m.insert(m.end(), {0x00, 'w'});
             // The terminator is a full zero unit of two bytes and is kept even when the text is
             // cut.
             m.insert(m.end(), {0x00, 0x00});
             return m;
         }()},
        {"0xBF party decline",
         [](MessageBuffer& b) { PacketManager::SendPartyDecline(b, 0x00000300); },
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x09, 0x00, 0x00, 0x03, 0x00}},
        {"0xBF quest arrow, right button",
         [](MessageBuffer& b) { PacketManager::SendQuestArrowClick(b, 1); },
         {0xBF, 0x00, 0x06, 0x00, 0x07, 0x01}},
        {"0xBF wrestling disarm", [](MessageBuffer& b) { PacketManager::SendWresDisarm(b); },
         {0xBF, 0x00, 0x05, 0x00, 0x09}},
        {"0xBF wrestling stun", [](MessageBuffer& b) { PacketManager::SendWresStun(b); },
         {0xBF, 0x00, 0x05, 0x00, 0x0A}},
        {"0xBF status bar closed",
         [](MessageBuffer& b) { PacketManager::SendCloseStatusGump(b, 0x00012345); },
         {0xBF, 0x00, 0x09, 0x00, 0x0C, 0x00, 0x01, 0x23, 0x45}},
        {"0xC2 unicode prompt answer: the language, then the units unswapped, no terminator",
         [](MessageBuffer& b) {
             // Here the units keep the host's byte order, so 0x0141 appears as 41 01 on a
             // little-endian machine, while the party messages send it as 01 41. The text's end
             // follows from the length word: 19 bytes of head and language plus 4 of text make 23,
             // or 0x17.
             PacketManager::SendUnicodePromptReply(b, 0x00000100, 0x00000007, 1, "enu", u"\u0141k");
         },
         {0xC2, 0x00, 0x17, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 'e', 'n', 'u',
          0x00, 0x41, 0x01, 'k', 0x00}},
        {"0xD4 book header, long form: an empty author is its terminator alone",
         [](MessageBuffer& b) { PacketManager::SendBookHeaderNew(b, 0x40000777, u"Tales", u""); },
         {0xD4, 0x00, 0x16, 0x40, 0x00, 0x07, 0x77, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 'T', 'a', 'l', 'e', 's',
          0x00, 0x00, 0x01, 0x00}},
        {"0xC5 map block report",
         [&](MessageBuffer& b) { PacketManager::SendBlockChecksumMismatch(b, 0x00012345, 0, block); },
         Cat({{0xC5, 0x00, 0x01, 0x23, 0x45, 0x00, 0x00}, Bytes(block.begin(), block.end())})},
    };

    // One buffer for every row: a message begun over a longer one must not show any of it.
    auto buffer = std::make_unique<MessageBuffer>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // No reset is needed between rows, because beginning a message discards the previous one
        // along with any failure it left.
        row.build(*buffer);
        EXPECT_FALSE(buffer->Failed());
        // A fixed message of the wrong size does not count as failed, so this check is the one
        // that catches a builder that writes too few or too many fields. The size is printed to
        // show by how much.
        EXPECT_TRUE(buffer->Complete()) << "not the length-table length: " << buffer->Bytes().size();
        // The bytes are copied out because the buffer hands back a view, which does not compare
        // directly with a vector.
        EXPECT_EQ(Bytes(buffer->Bytes().begin(), buffer->Bytes().end()), row.wire);
    }
}

// The accept is the one builder of two messages: the inviter's serial first, then the can-loot flag.
TEST(PacketSend, PartyAcceptIsFollowedByTheCanLootFlag) {
    // A MessageBuffer holds one message at a time, so the caller supplies two and each must be
    // sent on its own.
    auto accept = std::make_unique<MessageBuffer>();
    auto canLoot = std::make_unique<MessageBuffer>();
    PacketManager::SendPartyAccept(*accept, *canLoot, 0x00000300, 1);
    EXPECT_EQ(Bytes(accept->Bytes().begin(), accept->Bytes().end()),
              (Bytes{0xBF, 0x00, 0x0A, 0x00, 0x06, 0x08, 0x00, 0x00, 0x03, 0x00}));
    // The second message carries subcommand 6 and only the flag byte, not the inviter's serial, so
    // it is 7 bytes long where the accept is 10.
    EXPECT_EQ(Bytes(canLoot->Bytes().begin(), canLoot->Bytes().end()),
              (Bytes{0xBF, 0x00, 0x07, 0x00, 0x06, 0x06, 0x01}));
}

} // namespace
