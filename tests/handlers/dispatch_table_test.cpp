// The dispatch table: the no-operation types go on to the next message; a type outside the
// catalogue cannot be skipped and drops the link.
#include "handlers/dispatch_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/packet_stream.h"
#include "support/headless_test.h"

namespace {

// Reinstalls the table before each test, so a handler registered by one test does not reach the
// next.
class DispatchTableTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InstallDispatchTable();
  }
  std::unique_ptr<PacketStream> link = std::make_unique<PacketStream>();
};

TEST_F(DispatchTableTest, NoOperationTypesReadNothingAndContinue) {
  for (const uint8_t type : {kMsgNoOperation, kMsgNoOperationToo}) {
    EXPECT_EQ(DispatchMessage(type, *link), DispatchStep::kContinue) << int(type);
    EXPECT_FALSE(link->IsFailed());
  }
}

TEST_F(DispatchTableTest, TypesOutsideTheCatalogueEndTheDispatchAndFailTheLink) {
  for (const int type : {0, 7, 13, 186, 255}) {
    // Clears the failure and the traces left by the previous type; without this the checks below
    // could pass on an earlier round's result.
    link->ResetLink(0);
    platform.traces.clear();
    EXPECT_EQ(DispatchMessage(static_cast<uint8_t>(type), *link), DispatchStep::kEnd) << type;
    EXPECT_TRUE(link->IsFailed());
    EXPECT_GE(platform.FindTrace("ClientServices - unknown message type " + std::to_string(type)), 0);
  }
}

TEST_F(DispatchTableTest, ARegisteredHandlerRunsAndReinstallingForgetsIt) {
  static int calls = 0;
  // The counter is static, so it keeps its value if the test is run again in one process and has
  // to start from 0 here.
  calls = 0;
  RegisterHandler(kMsgNoOperation, [](PacketStream&) {
    ++calls;
    return DispatchStep::kEnd;
  });
  EXPECT_EQ(DispatchMessage(kMsgNoOperation, *link), DispatchStep::kEnd);
  EXPECT_EQ(calls, 1);
  // Installing again puts the built-in handler back: the same type now continues, and the count
  // stays at 1.
  InstallDispatchTable();
  EXPECT_EQ(DispatchMessage(kMsgNoOperation, *link), DispatchStep::kContinue);
  EXPECT_EQ(calls, 1);
}

}  // namespace
