/*
 * Plays the client's end of a shard connection over a loopback socket. Connect opens it and
 * derives the login registers from the seed; Send enciphers its message and SendRaw writes the
 * bytes out. On the way back Fill reads the socket and appends plain bytes to decoded_, from which
 * Receive cuts one whole message at a time. StartGame must come after Connect, since it builds its
 * keys from seed_, and it switches both directions at once: sending to a Twofish keystream,
 * receiving to an MD5-derived xor followed by the bit-by-bit decoder.
 */
#include "shard_client.h"

#include <nettle/md5.h>
#include <nettle/twofish.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

namespace handclient {
namespace {

// Each symbol's code written out in bits, most significant first: the bytes 00..FF, then the end.
// clang-format off
const char* const kCodeBits[257] = {
    "00", "11111", "100010", "0110100", "1110101", "101000", "111011", "0110010",  // 00
    "11100000", "01100010", "1010110", "01111001", "110011101", "10010111", "101010", "1010111",  // 08
    "01110001", "01011011", "111001100", "10100111", "0100101", "1001111", "01100110", "01111101",  // 10
    "110010001", "111001110", "0111111", "010010000", "01011001", "01111011", "10010001", "11000110",  // 18
    "101101", "110000110", "01101111", "010010011", "0111001100", "01011010", "0110101110", "0111000000",  // 20
    "101001000", "101001010", "010000010", "0110011111", "101110001", "100100000", "011100111", "0111110011",  // 28
    "101001011", "100000000", "110010000", "010011", "101100001", "100100101", "100110011", "110010101",  // 30
    "101110011", "111001010", "010000110", "111101001", "011011011", "111101100", "010001011", "010000101",  // 38
    "01010", "10010110", "10011100", "111000011", "110011100", "010001111", "110001111", "010010001",  // 40
    "010000111", "011000110", "101110111", "010001001", "011010110", "010001100", "111101110", "111101011",  // 48
    "010000100", "101100100", "101110101", "111001101", "01011110", "010001000", "100101011", "101110010",  // 50
    "100001010", "010001101", "100111010", "100011100", "0111100001", "0111100000", "110000111", "0111011100",  // 58
    "0111011111", "1110100", "110011111", "10001101", "11100100", "1111001", "011101010", "011100001",  // 60
    "01000000", "1000001", "100001011", "010110000", "01101010", "11000001", "1110001", "1111000",  // 68
    "10110001", "101001100", "1000011", "01110110", "1100110", "1001101", "010001010", "101111",  // 70
    "11001001", "011001110", "101001001", "101100000", "0110111010", "0110011110", "1110011111", "011100101",  // 78
    "110010100", "110000100", "100100110", "0110000", "01101100", "100100001", "111101000", "0111000001",  // 80
    "0100011101", "0101100011", "1110000101", "1111011011", "0101111101", "0100000110", "1110010111", "1001001110",  // 88
    "0101110", "10011000", "1100111100", "1100101110", "0111101001", "010111111", "1111011111", "0111011101",  // 90
    "1100101101", "1011101101", "1100001011", "0100000111", "1011101000", "1111011110", "0100100101", "0111101000",  // 98
    "011101001", "0111001101", "0110110101", "101100101", "1000110010", "1011100001", "01110101110", "01111000110",  // A0
    "01111100010", "1000000101", "1010011010", "1001001000", "1011001101", "1000111011", "01111000101", "1001010001",  // A8
    "1011101001", "1001010010", "111101010", "01110100000", "01110010001", "1000111100", "01110010010", "01111010101",  // B0
    "1000110011", "1011001100", "01110010000", "0110111011", "01110100001", "01111000100", "1000010001", "1000000011",  // B8
    "100101010", "1000110001", "01111100000", "1010011011", "01111010111", "1000000010", "01110101101", "1000010011",  // C0
    "1001010011", "1100101100", "1000111101", "1000111111", "1100101111", "0100011100", "1110000100", "1100011100",  // C8
    "0101111100", "1100001010", "1011100000", "1001110110", "1001010000", "01111100011", "1110010110", "0110001111",  // D0
    "1000000100", "1000000110", "1000110000", "1001100101", "1000010010", "1000111110", "01110101100", "01110010011",  // D8
    "01111100001", "0111011110", "01111010110", "1100011101", "01111100101", "01111100100", "1000000111", "01111000111",  // E0
    "1001110111", "01111010100", "11000000", "0101100010", "1111011010", "0100100100", "0110110100", "1001100100",  // E8
    "1100111101", "0111010001", "0110101111", "1110011110", "1001001111", "01101110011", "1001001001", "01101110010",  // F0
    "101100111", "1000010000", "1000111010", "0110111000", "01110101111", "0110001110", "1011101100", "1100010",  // F8
    "1101",  // end
};
// clang-format on

constexpr int kEnd = 256;

// Built on the first call and shared by later ones. Two symbols with the same code would land on
// one key and leave fewer than 257 entries, which Complete checks for.
const std::map<std::string, int>& Codes() {
    static const std::map<std::string, int> codes = [] {
        std::map<std::string, int> m;
        for (int symbol = 0; symbol < 257; ++symbol) m[kCodeBits[symbol]] = symbol;
        return m;
    }();
    return codes;
}

// What the shard sends in these tests; 0 marks a length word.
size_t ServerLength(uint8_t id) {
    switch (id) {
    case 0x1B:
        return 37;
    case 0x21:
        return 8;
    case 0x22:
        return 3;
    case 0x4F:
        return 2;
    case 0x54:
        return 12;
    case 0x55:
        return 1;
    case 0x6D:
        return 3;
    case 0x73:
        return 2;
    case 0x77:
        return 17;
    case 0x82:
        return 2;
    case 0x8C:
        return 11;
    case 0xBA:
        return 6;
    // These carry their own length in bytes 1 and 2, which Receive reads once three bytes are
    // there.
    case 0x1A:
    case 0x1C:
    case 0x78:
    case 0xA8:
    case 0xA9:
    case 0xAE:
    case 0xBF:
    case 0xC1:
    case 0xCC:
        return 0;
    // Without a length the start of the following message cannot be found, so Receive gives up on
    // this value.
    default:
        return SIZE_MAX;
    }
}

// Milliseconds for a single poll; a Receive that needs several Fills can wait longer in total.
constexpr int kWaitMs = 10000;

} // namespace

ReferenceDecoder::ReferenceDecoder() = default;

bool ReferenceDecoder::Complete() const {
    // In units of 2^-11, the longest code.
    uint32_t sum = 0;
    // A code of n bits adds 2^(11-n): "00" adds 512, an 11-bit code adds 1, and a full tree comes
    // to 2048.
    for (const char* bits : kCodeBits) sum += 1u << (11 - std::string(bits).size());
    // The sum alone would not notice a code used twice, so the number of distinct codes is checked
    // too.
    return sum == 1u << 11 && Codes().size() == 257;
}

// Bits gather in pending_ until they spell a code, and pending_ outlives the call, so a code may
// straddle two pieces. The byte 0x34 is 00110100: "00" gives symbol 0, "1101" is the end, and the
// last "00" is dropped as padding instead of decoding as another 0.
bool ReferenceDecoder::Feed(std::span<const uint8_t> bytes, Bytes& out) {
    for (const uint8_t byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            pending_ += (byte >> bit) & 1 ? '1' : '0';
            const auto code = Codes().find(pending_);
            if (code != Codes().end()) {
                pending_.clear();
                // Leaves only the bit loop, so the next unit starts at the top bit of the next
                // byte.
                if (code->second == kEnd) break; // the rest of the byte is padding
                out.push_back(static_cast<uint8_t>(code->second));
            } else if (pending_.size() > 11) {
                // No code is longer than 11 bits, so more bits cannot help. pending_ keeps them,
                // and later calls with more bytes fail as well.
                return false;
            }
        }
    }
    return true;
}

Writer& Writer::U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
}

Writer& Writer::U16(uint16_t v) {
    return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v));
}

Writer& Writer::U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v >> 16)).U16(static_cast<uint16_t>(v));
}

// Takes exactly width bytes: shorter text is padded with zeros, longer text is cut and then has no
// terminating zero.
Writer& Writer::Text(const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
}

// Overwrites bytes 1 and 2, so the id and two placeholder bytes must already be written, and the
// call belongs last, when the size is final.
Writer& Writer::Length() {
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return *this;
}

HandClient::HandClient(ProtocolProfile profile) : profile_(profile) {}

HandClient::~HandClient() {
    Close();
}

void HandClient::Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless; the old number could by then belong to another descriptor.
    fd_ = -1;
}

bool HandClient::Connect(uint16_t port, uint32_t seed, bool sendSeed) {
    Close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    // Small messages go out at once instead of being held back to be joined with later ones.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    seed_ = seed;
    game_ = false;
    a_ = seed ^ profile_.loginSeedA;
    b_ = seed ^ profile_.loginSeedB;
    // Bytes left from an earlier connection must not be read as this one's first message.
    decoded_.clear();
    // Most significant byte first: the seed 0x01020304 goes out as 01 02 03 04.
    const uint8_t wire[4] = {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                             static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed)};
    // Without sending, the cipher state is still set from the seed, so a caller can write the seed
    // bytes itself with SendRaw.
    return !sendSeed || SendRaw(wire);
}

void HandClient::StartGame() {
    game_ = true;
    for (int i = 0; i < 16; ++i) {
        // The seed's four bytes, most significant first, repeat four times across the 16-byte key:
        // i = 0, 4, 8 and 12 all take the top byte.
        twofishKey_[i] = static_cast<uint8_t>(seed_ >> (8 * (3 - i % 4))) ^ profile_.gameKey[i];
    }
    twofish_ctx ctx;
    twofish128_set_key(&ctx, twofishKey_);
    for (int i = 0; i < 256; ++i) block_[i] = static_cast<uint8_t>(i);
    // Encrypts the bytes 0 to 255 in place, as sixteen separate 16-byte blocks; the result is the
    // first 256 bytes of the send keystream.
    twofish_encrypt(&ctx, sizeof block_, block_, block_);
    position_ = 0;
    md5_ctx md5;
    md5_init(&md5);
    // The receive key is the digest of this first keystream block, so it must be taken before Send
    // encrypts block_ again.
    md5_update(&md5, sizeof block_, block_);
    md5_digest(&md5, sizeof receiveKey_, receiveKey_);
    receiveIndex_ = 0;
}

// The message is taken by value, so enciphering in place leaves the caller's bytes plain.
// Keystream position and registers carry on from one message to the next, so messages must go out
// in the order they were enciphered.
bool HandClient::Send(Bytes message) {
    for (uint8_t& byte : message) {
        if (game_) {
            // After 256 bytes the used-up block is encrypted once more to give the next 256; it is
            // not rebuilt from the counting bytes.
            if (position_ == sizeof block_) {
                twofish_ctx ctx;
                twofish128_set_key(&ctx, twofishKey_);
                twofish_encrypt(&ctx, sizeof block_, block_, block_);
                position_ = 0;
            }
            byte ^= block_[position_++];
        } else {
            byte ^= static_cast<uint8_t>(a_);
            // Both low bits are saved before either register shifts, because each register takes
            // the other's old low bit as its new top bit.
            const uint32_t a0 = a_ & 1;
            const uint32_t b0 = b_ & 1;
            b_ = ((b_ >> 1) | a0 << 31) ^ profile_.loginKey1;
            // The second step of b_ reuses the same a0; a_ steps once per byte.
            b_ = ((b_ >> 1) | a0 << 31) ^ profile_.loginKey2;
            a_ = ((a_ >> 1) | b0 << 31) ^ profile_.loginKey3;
        }
    }
    return SendRaw(message);
}

bool HandClient::SendRaw(std::span<const uint8_t> bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error return instead of a SIGPIPE that would end the test
        // program.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool HandClient::Fill() {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&p, 1, kWaitMs) != 1) return false;
    uint8_t chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    // Zero means the shard closed the connection, a negative value an error; both end the wait.
    if (n <= 0) return false;
    const std::span<uint8_t> got(chunk, static_cast<size_t>(n));
    if (!game_) {
        decoded_.insert(decoded_.end(), got.begin(), got.end());
        return true;
    }
    // The index runs on across reads, since a read may stop anywhere in the 16-byte key cycle. The
    // xor comes off before decoding because the shard compresses first and enciphers after.
    for (uint8_t& byte : got) byte ^= receiveKey_[receiveIndex_++ % 16];
    return decoder_.Feed(got, decoded_);
}

Bytes HandClient::Receive() {
    for (;;) {
        if (!decoded_.empty()) {
            size_t length = ServerLength(decoded_[0]);
            if (length == SIZE_MAX) return {};
            // With fewer than three bytes the length stays 0, which the next test treats as
            // incomplete. Length bytes 01 04 mean 260, the id and length word included.
            if (length == 0 && decoded_.size() >= 3)
                length = static_cast<size_t>(decoded_[1]) << 8 | decoded_[2];
            if (length >= 1 && decoded_.size() >= length) {
                Bytes message(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(length));
                // One read may bring several messages; what follows this one stays for the next
                // call.
                decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(length));
                return message;
            }
        }
        if (!Fill()) return {};
    }
}

bool HandClient::ClosedByPeer() {
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || ::poll(&p, 1, kWaitMs) != 1) return false;
    uint8_t byte;
    // Only an orderly close reads as 0. A byte that does arrive is consumed and gives false, and
    // bytes already waiting in decoded_ are not looked at.
    return ::recv(fd_, &byte, 1, 0) == 0;
}

} // namespace handclient
