// The command line: each option's value checked, one clear line for anything wrong.
#include "server/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace server_test {
namespace {

// Each call starts from a fresh Options, so nothing carries over from an earlier command line. The
// words begin with the first real argument; no program name stands in front.
server::Options Parse(std::vector<const char*> words, std::string& error) {
  server::Options options;
  error = server::ParseOptions(static_cast<int>(words.size()), words.data(), options);
  return options;
}

TEST(OptionsTest, GoodCommandLines) {
  std::string error;
  server::Options o = Parse({"--data", "g", "--listen", "127.0.0.1:9000", "--accounts", "closed", "--seed0",
                             "--start-hour", "22", "--max-connections", "50"},
                            error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.gameFolder, "g");
  EXPECT_EQ(o.port, 9000);
  EXPECT_FALSE(o.openAccounts);
  EXPECT_TRUE(o.seedZero);
  EXPECT_EQ(o.startHour, 22.0);
  EXPECT_EQ(o.maxConnections, 50.0);
  o = Parse({"account", "add", "alice", "--data", "g"}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(o.command, server::Command::kAccountAdd);
  EXPECT_EQ(o.accountName, "alice");
}

TEST(OptionsTest, BadCommandLinesGiveOneLine) {
  struct Case {
    std::vector<const char*> words;
    const char* complaint;
  };
  // Some values sit just past a limit: 70000 is above 65535, the highest port, and hour 24 is
  // refused where the test above takes 22. A count of 2.5 must fail even though maxConnections is
  // compared as a floating-point number.
  const std::vector<Case> cases = {
      {{"--listen", "localhost:7777"}, "--listen"},
      {{"--listen", "127.0.0.1:70000"}, "--listen"},
      {{"--accounts", "maybe"}, "--accounts"},
      {{"--frobnicate"}, "unknown option"},
      {{"--data"}, "wants a value"},
      {{"account", "rename", "x"}, "usage"},
      {{"stray"}, "unexpected"},
      {{"--save-interval", "0"}, "--save-interval"},
      {{"--start-hour", "24"}, "--start-hour"},
      {{"--max-connections", "0"}, "--max-connections"},
      {{"--max-connections", "2.5"}, "--max-connections"},
  };
  for (const Case& c : cases) {
    std::string error;
    Parse(c.words, error);
    // Only a part of the message is compared, so its wording may change as long as this part stays
    // in it.
    EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace server_test
