/*
 * Walks each player through a constant tree of nodes, keeping in talks_ only the speaker, the
 * tree's index and the node's index. Begin picks the tree by type name and has Say send node 0;
 * Answer looks the same node up again, checks the reply against it, then moves on through Say or
 * closes through End. A deed is only returned by Answer for its caller to act on. Begin drops
 * Say's result, so a tree's first node must not carry a deed.
 */
#include "server/dialogue.h"

#include <array>
#include <span>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/messages.h"

namespace server {
namespace {

// Lies outside the node indexes, which start at 0, so a choice or node that names no next ends the
// talk.
constexpr int kEnd = -1;

struct Choice {
  const char* text = nullptr;  // null: no answer on this line
  int next = kEnd;
};

// Words with up to four answers; words without answers ask for CONTINUE, which leads to next.
struct Node {
  const char* words;
  // The position in this array is the answer number the client sends back.
  std::array<Choice, Dialogue::kAnswers> choices{};
  // Read only when no choice has a text.
  int next = kEnd;
  DialogueDeed deed = DialogueDeed::kNone;
};

struct Tree {
  const char* kind;     // the speaker's type name
  const char* speaker;  // the name the conversation shows
  std::span<const Node> nodes;
};

// The targets are indexes into this array, so a node inserted in the middle shifts those behind
// it. From node 0, answer 0 leads to 1, answer 0 again to 2, then CONTINUE to 3 and CONTINUE once
// more to the end.
constexpr Node kInnkeeper[] = {
    {"Welcome to the Drowsy Gull, traveller! A warm fire, cold ale and a dry bed. What can I do for you?",
     {{{"What news from the road?", 1},
       {"Tell me about this place.", 4},
       {"Show me what you sell.", 5},
       {"Farewell.", kEnd}}}},
    {"They say the snow bears came down early this year, and the north road is lonely at night.",
     {{{"Where should a traveller go?", 2}, {"I had better be going.", kEnd}}}},
    {"South of the town a cave opens under the hills. Folk who go down there come back rich, or not at all.", {}, 3},
    {"Whatever you choose, carry a torch and come back to tell me of it. Safe roads, friend!", {}, kEnd},
    {"My grandmother built the Gull when the harbour was still a fishing beach. The guide on the table by the "
     "hearth tells the rest.",
     {{{"What news from the road?", 1}, {"Farewell.", kEnd}}}},
    // The innkeeper keeps a shop too: this answer hands the player over to it.
    {"Bread fresh from the oven, fish from the harbour and candles for the road. Have a look.",
     {},
     kEnd,
     DialogueDeed::kOpenShop},
};

constexpr Node kFarmer[] = {
    {"Mind the furrows! These fields will not plough themselves. What is it?",
     {{{"That is a fine dog you have.", 1}, {"Nothing, sorry to bother you.", kEnd}}}},
    {"Old Bess? Aye, and she has had six pups this spring, more than I can feed. Would you give one a home?",
     {{{"I would be glad to.", 2}, {"Not today.", kEnd}}}},
    {"Here, this one has taken to you already. Keep it fed and it will follow you anywhere.",
     {},
     kEnd,
     DialogueDeed::kGivePet},
};

constexpr Node kGuard[] = {
    {"Keep the peace within these walls, citizen.", {{{"Any trouble lately?", 1}, {"I will.", kEnd}}}},
    {"Goblins in the western woods and rats by the harbour. Keep your blade close.", {}, kEnd},
};

constexpr Node kVillager[] = {
    {"Good day to you! Have you been to the market? Mirela's bread is still warm.", {}, 1},
    {"Mind the farmer's fields on your way west; he is proud of his furrows.", {}, kEnd},
};

constexpr Tree kTrees[] = {
    {"innkeeper", "Marta the Innkeeper", kInnkeeper},
    {"farmer", "Aldo the Farmer", kFarmer},
    {"guard", "Town Guard", kGuard},
    {"villager", "Villager", kVillager},
};

int TreeOf(std::string_view kind) {
  for (size_t i = 0; i < std::size(kTrees); ++i)
    if (kind == kTrees[i].kind) return static_cast<int>(i);
  return -1;
}

// One text at any position makes the node a question. Say and Answer both decide by this test, so
// what was offered and what is accepted agree.
bool AsksToContinue(const Node& node) {
  for (const Choice& choice : node.choices)
    if (choice.text != nullptr) return false;
  return true;
}

}  // namespace

bool Dialogue::Speaks(std::string_view kind) {
  return TreeOf(kind) >= 0;
}

bool Dialogue::Begin(PacketStream& link, uint32_t player, uint32_t speaker, std::string_view kind) {
  const int tree = TreeOf(kind);
  if (tree < 0) return false;
  // Erased directly and not through End, which would send a close message. An unknown kind has
  // already returned, so it leaves a held talk alone.
  talks_.erase(player);
  SendMessage(link, kMsgConversationOpen, {kTrees[tree].speaker});
  const Talk& talk = talks_[player] = Talk{speaker, tree, 0};
  Say(link, talk);
  return true;
}

DialogueDeed Dialogue::Say(PacketStream& link, const Talk& talk) const {
  const Node& node = kTrees[talk.tree].nodes[static_cast<size_t>(talk.node)];
  SendMessage(link, kMsgConversationText, {node.words});
  if (AsksToContinue(node)) {
    SendMessage(link, kMsgConversationContinue, {});
  } else {
    for (int i = 0; i < kAnswers; ++i) {
      const char* text = node.choices[static_cast<size_t>(i)].text;
      // The index travels with the text, so a gap among the choices does not renumber the answers
      // after it.
      if (text != nullptr) SendMessage(link, kMsgConversationOption, {i, text});
    }
  }
  return node.deed;
}

DialogueDeed Dialogue::Answer(PacketStream& link, uint32_t player, int answer) {
  auto found = talks_.find(player);
  if (found == talks_.end() || answer < 0 || answer >= kAnswers) return DialogueDeed::kNone;
  Talk& talk = found->second;
  const Node& node = kTrees[talk.tree].nodes[static_cast<size_t>(talk.node)];
  int next = kEnd;
  if (AsksToContinue(node)) {
    // Only answer 2 counts here; 0, 1 and 3 leave the talk where it stands.
    if (answer != kContinueAnswer) return DialogueDeed::kNone;
    next = node.next;
  } else {
    const Choice& choice = node.choices[static_cast<size_t>(answer)];
    if (choice.text == nullptr) return DialogueDeed::kNone;
    next = choice.next;
  }
  if (next == kEnd) {
    // This erases the entry that talk refers to, so talk must not be used afterwards.
    End(&link, player);
    return DialogueDeed::kNone;
  }
  // Writes through the reference into talks_, and before Say, which reads the node from there. For
  // the farmer, answer 0 at node 1 sets node 2, and Say returns kGivePet.
  talk.node = next;
  return Say(link, talk);
}

void Dialogue::End(PacketStream* link, uint32_t player) {
  // A second End finds nothing to erase and sends no second close.
  if (talks_.erase(player) == 0) return;
  if (link != nullptr) SendMessage(*link, kMsgConversationClose, {});
}

uint32_t Dialogue::SpeakerOf(uint32_t player) const {
  auto found = talks_.find(player);
  return found != talks_.end() ? found->second.speaker : 0;
}

}  // namespace server
