#pragma once
// The chat channels as the chat command and the chat line message number them, shared by the
// client's chat box, its text view labels and the server's relay.
#include <cstdint>

enum ChatChannel : uint8_t {
  kChannelSystem = 0,  // the server's own lines; a player's line sent here is plain chat
  kChannelNormal = 1,  // everyone in view
  kChannelGuild = 2,
  kChannelGameMaster = 3,
  kChannelWhisper = 4,
  kChannelAlliance = 5,
};
// The highest channel a line may be sent on.
constexpr uint8_t kLastChatChannel = kChannelAlliance;
