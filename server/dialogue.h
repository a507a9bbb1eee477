#pragma once
// The townsfolk's words: a small tree of what each kind of townsperson says and the answers the
// player may give, and where each player stands in the conversation being held. Opening one sends
// the speaker's name, the first words and the answers (or CONTINUE); each answer leads to the next
// words or ends the conversation. Some words come with a deed the game carries out (a farmer
// handing over a pup).
#include <cstdint>
#include <string_view>
#include <unordered_map>

class PacketStream;

namespace server {

enum class DialogueDeed { kNone, kGivePet, kOpenShop };

class Dialogue {
public:
  // The answer that stands for CONTINUE: the client offers it on its third answer line.
  static constexpr int kContinueAnswer = 2;
  static constexpr int kAnswers = 4;

  // True when townsfolk of this kind (their type's name) have something to say.
  static bool Speaks(std::string_view kind);
  // Opens the kind's conversation with the player (any held before ends silently): the speaker's
  // name, the first words and its answers. False, and nothing sent, for a kind without words.
  bool Begin(PacketStream& link, uint32_t player, uint32_t speaker, std::string_view kind);
  // The player's answer: the next words, or the end of the conversation (82). An answer that was
  // not offered, or one from a player who holds no conversation, changes nothing.
  DialogueDeed Answer(PacketStream& link, uint32_t player, int answer);
  // Ends the player's conversation, telling the client when a link is given.
  void End(PacketStream* link, uint32_t player);
  // The one the player is talking with, or 0.
  uint32_t SpeakerOf(uint32_t player) const;

private:
  struct Talk {
    uint32_t speaker = 0;
    int tree = 0;
    int node = 0;
  };
  // Sends a node's words and its answers; the node's deed.
  DialogueDeed Say(PacketStream& link, const Talk& talk) const;

  std::unordered_map<uint32_t, Talk> talks_;
};

}  // namespace server
