#pragma once
// The chat channels as the text view and the chat log name them, and the way out for the
// player's own line: echoed into the text view and the chat log, then sent as the chat command on
// the current channel.
#include <cstdint>

// How the player's own line on a channel is labelled in the log and coloured in the echo (the
// colour codes of the name and of the text).
struct OwnChatStyle {
  const char* label;
  const char* nameColour;
  const char* textColour;
};

// The label of a line received on channel: "System", "Chat", "Guild Chat", "GM Chat",
// "Whisper Chat", and "Chat" for every channel from 5 on.
const char* ReceivedChatLabel(int32_t channel);
OwnChatStyle OwnChatStyleOf(int32_t channel);
// An empty line is ignored; otherwise the log line "(label) name: text", the echo
// "@nnname: @tttext" and the chat command with the connection's channel.
void SendChatLine(const char* text);
