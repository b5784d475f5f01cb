/*
 * Checks how LeftViewCore routes command ids. Sixteen ids must reach the preview peer as a named
 * call. The shared table from TreeCommands must give each of them its message number. Two
 * game-folder ids are handled by the tree itself, and any other id is declined without touching a
 * peer.
 */
#include "workbench/core/left_view_commands.h"

#include <gtest/gtest.h>

#include "tests/support/recording_message_sink.h"
#include "tests/workbench/recording_left_view_peers.h"

namespace {

using Lines = std::vector<std::string>;

// Each case pairs a command id with the 16-bit message the table must hold for it and the call
// name the preview peer records.
TEST(LeftViewCommands, SixteenCommandsReachThePreviewAsItsMessages) {
    const struct {
        std::uint32_t command;
        std::uint16_t message;
        const char* call;
    } cases[] = {
        {32780, 0x1805, "PrevPack"},      {32777, 0x1807, "NextPack"},    {32808, 0x181B, "PrevFrame"},
        {32809, 0x181A, "NextFrame"},     {32783, 0x1806, "FirstPack"},   {32784, 0x1808, "LastPack"},
        {32790, 0x1810, "Import"},        {32792, 0x1811, "Export"},      {32789, 0x1812, "Save"},
        {32795, 0x1813, "Revert"},        {32797, 0x1814, "GoToPack"},    {32811, 0x181E, "GoToFrame"},
        {32802, 0x1816, "BatchImport"},   {32803, 0x1817, "BatchExport"}, {32817, 0x181F, "BatchG1lToOgg"},
        {32818, 0x1820, "BatchOggToG1l"},
    };
    testsupport::RecordingLeftViewPeers peers;
    workbench::LeftViewCore tree{peers.Peers()};
    const auto& table = workbench::TreeCommands();
    // The table must hold exactly as many forwarded entries as there are cases, so a forwarded
    // command missing from this list fails the test.
    ASSERT_EQ(std::count_if(table.begin(), table.end(),
                            [](const auto& entry) { return entry.message.has_value(); }),
              std::ssize(cases));
    for (const auto& entry : cases) {
        // The log is cleared first so it holds only the call made for this one command.
        peers.log.clear();
        EXPECT_TRUE(tree.OnCommand(entry.command));
        EXPECT_EQ(peers.log, (Lines{entry.call})) << entry.command;
        const auto found = std::find_if(table.begin(), table.end(), [&](const auto& forwarded) {
            return forwarded.command == entry.command;
        });
        ASSERT_NE(found, table.end());
        ASSERT_TRUE(found->message.has_value()) << entry.command;
        // The stored message is cast before comparing, so the test checks its 16-bit number and
        // not its type.
        EXPECT_EQ(static_cast<std::uint16_t>(*found->message), entry.message) << entry.command;
    }
}

TEST(LeftViewCommands, TheGameFolderCommandsRunInTheTreeAndOthersAreNotHandled) {
    testsupport::RecordingLeftViewPeers peers;
    testsupport::RecordingMessageSink sink;
    workbench::LeftViewCore tree{peers.Peers()};
    // Both ids reset the view as their second logged step, the same step that follows
    // ShowSplashOnReset in the open and change flows.
    for (const std::uint32_t command : {32773u, 32776u}) {
        peers.log.clear();
        EXPECT_TRUE(tree.OnCommand(command));
        EXPECT_EQ(peers.log.at(1), "ResetView") << command;
    }
    peers.log.clear();
    // OnCommand returns false for each of these ids, and the empty log afterwards shows that none
    // of them reached a peer.
    for (const std::uint32_t command : {32815u, 32801u, 32823u, 57664u})
        EXPECT_FALSE(tree.OnCommand(command));
    EXPECT_TRUE(peers.log.empty());
}

}  // namespace
