// The scheduled messages: the save announced and completed, the type offsets moved and
// acknowledged, time of day, the map reveal, and a silent client first asked, then dropped.
#include <gtest/gtest.h>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server_harness.h"

namespace server_test {
namespace {

std::vector<int64_t> NoticeKinds(const TestPlayer& player) {
  std::vector<int64_t> kinds;
  for (const ServerMessage& m : player.inbox)
    if (m.type == kMsgServerNotice) kinds.push_back(m.values[0]);
  return kinds;
}

TEST(HousekeepingTest, TheSaveIsAnnouncedThenCompletedAndAcknowledged) {
  ServerHarness harness;
  harness.options.saveInterval = 40;  // room for the 30-second warning only
  harness.Restart();
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  harness.Advance(41);
  ann.Collect();
  EXPECT_EQ(NoticeKinds(ann), (std::vector<int64_t>{3, 4, 5}));
  WriteSaveAcknowledge(ann.Link());
  ann.Collect();
  EXPECT_TRUE(ann.Link().IsConnected());
}

TEST(HousekeepingTest, CommandsAfterATypeOffsetChangeAreReadWithTheNewOffset) {
  ServerHarness harness;
  harness.options.offsetInterval = 5;
  harness.Restart();
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  harness.Advance(5.1);
  ann.Collect();
  const ServerMessage* change = ann.Last(kMsgTypeOffsetChange);
  ASSERT_NE(change, nullptr);
  const auto offset = static_cast<uint32_t>(change->values[0]);
  ann.inbox.clear();
  // A move still under the old offset, the acknowledgement, then a move under the new one.
  WriteMove(ann.Link(), 5);
  WriteTypeOffsetAck(ann.Link(), 12);
  ann.Link().SetTypeOffsets(ann.Link().IncomingTypeOffset(), offset);
  WriteMove(ann.Link(), 5);
  ann.Send();
  ann.Collect();
  ASSERT_TRUE(ann.Link().IsConnected());
  ASSERT_EQ(ann.Count(kMsgPlayerPosition), 2u);
  EXPECT_EQ(ann.Last(kMsgPlayerPosition)->values[1], kStartY + 2);
}

TEST(HousekeepingTest, TheRevealSendsEveryRowOnRequestThenDone) {
  ServerHarness harness;
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  WriteChatSay(ann.Link(), 1, "/reveal");
  ann.Send();
  for (int row = 0; row < server::kMapChunks; ++row) {
    ann.Collect();
    const ServerMessage* last = ann.Last(kMsgRevealRow);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->values[1], row);
    EXPECT_EQ(last->values[2 + 7], (7 + row * 7) % 2048);
    if (row + 1 < server::kMapChunks) WriteRevealRowRequest(ann.Link(), 0, static_cast<int16_t>(row + 1));
    harness.now += 0.05;  // the client asks once per received frame, at most 20 times a second
    ann.Send();
  }
  ann.Collect();
  EXPECT_EQ(ann.Count(kMsgRevealDone), 1u);
}

TEST(HousekeepingTest, ASilentClientIsAskedOnceThenDropped) {
  ServerHarness harness;
  harness.options.idleTimeout = 20;
  harness.Restart();
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  size_t checks = ann.Count(kMsgDataFileCheck);
  harness.Advance(12);
  ann.Collect();
  EXPECT_EQ(ann.Count(kMsgDataFileCheck), checks + 1);
  harness.Advance(10);
  EXPECT_TRUE(ann.Closed());
}

}  // namespace
}  // namespace server_test
