/*
 * Compares the table of incoming messages with a separate expected list, then checks that
 * installing it gives each of the 256 id bytes the right handler. The first test goes row by row,
 * in order, and asks the length table about the same ids. The second changes the installed
 * handlers, which are shared, and so resets them at its end.
 */
#include "handlers_catalogue_expected.h"
#include "net/client_sock.h"
#include "net/length_table.h"
#include "session/handlers_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(IncomingCatalogue, EveryRowHasTheProtocolsIdLengthAndHandler) {
    const auto rows = IncomingCatalogue();
    // This must stop the test: with more rows than expected entries the loop would read past the
    // array.
    ASSERT_EQ(rows.size(), std::size(kExpectedCatalogue));
    for (size_t i = 0; i < rows.size(); ++i) {
        const ExpectedCatalogueRow& expected = kExpectedCatalogue[i];
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << int(expected.id));
        EXPECT_EQ(rows[i].id, expected.id);
        EXPECT_EQ(rows[i].length, expected.length);
        EXPECT_EQ(rows[i].handler, expected.handler);
        // The length table frames what the catalogue says.
        const MessageLength framing = LookupMessageLength(expected.id);
        if (expected.length == 0) {
            EXPECT_EQ(framing.kind, LengthKind::Variable);
        } else {
            EXPECT_EQ(framing.kind, LengthKind::Fixed);
            EXPECT_EQ(framing.length, expected.length);
        }
    }
}

TEST(IncomingCatalogue, InstalledTableRoutesEachIdToItsRowAndNothingElse) {
    InstallIncomingHandlers();
    // The handler found at 0x12 serves as the sample for ids without a named one. The loop also
    // checks that no row names it.
    const PacketHandler consume = GetPacketHandler(0x12);
    std::set<IncomingHandler> named;
    for (const CatalogueRow& row : IncomingCatalogue()) {
        if (row.handler != nullptr) named.insert(row.handler);
    }
    for (int id = 0; id < 256; ++id) {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << id);
        const CatalogueRow* row = FindCatalogueRow(static_cast<uint8_t>(id));
        const PacketHandler installed = GetPacketHandler(static_cast<uint8_t>(id));
        if (row != nullptr && row->handler != nullptr) {
            EXPECT_EQ(installed, row->handler);
        } else {
            EXPECT_EQ(installed, consume);
            EXPECT_EQ(named.count(installed), 0u);
        }
    }
    // 0xC9 and 0xCA share their handler.
    EXPECT_EQ(GetPacketHandler(0xC9), GetPacketHandler(0xCA));
    ResetPacketHandlers();
}

} // namespace
