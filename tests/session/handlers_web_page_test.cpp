// Which server-supplied addresses may be offered to the system browser at all.
#include "session/handlers_catalogue.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of addresses through PacketManager::IsWebAddress; the refused rows cover other
// schemes, a bare path, a missing host, an empty string, and a space or line break inside or
// before the address.
TEST(WebPageAddress, OnlyPrintableHttpAndHttpsAddressesWithAHostAreOffered) {
    const struct {
        const char* address;
        bool offered;
    } cases[] = {
        {"http://demo.example/news", true},
        {"https://demo.example/", true},
        {"HTTPS://demo.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:gm@demo.example", false},
        {"/usr/bin/xterm", false},
        {"http://", false},
        {"", false},
        {"http://demo.example/a b", false},
        {"http://demo.example/\n--flag", false},
        {" http://demo.example", false},
    };
    // An EXPECT lets the remaining rows run after a mismatch, and the streamed address tells which
    // row it was.
    for (const auto& c : cases) EXPECT_EQ(PacketManager::IsWebAddress(c.address), c.offered) << c.address;
}

} // namespace
