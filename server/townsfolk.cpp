// The game server's side of talking with townsfolk, reading books and keeping pets: the commands
// of the conversation, book and pet windows, checked and handed to their modules, and the use of
// a townsperson or a book in the world.
#include <algorithm>
#include <cstdlib>

#include "net/chat_channels.h"
#include "net/wire_constants.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/messages.h"

namespace server {
namespace {

// Townsfolk are talked to from a few tiles away (as far as the client offers the use), books
// read within reach; a conversation ends when the player walks off.
constexpr int kTalkReach = 3;
constexpr int kLeaveDistance = 5;
constexpr int kReadReach = 1;
constexpr int kHighestAnswer = Dialogue::kAnswers - 1;
constexpr int kHighestMode = Followers::kRelease;
// What the farmer hands over.
constexpr char kPupType[] = "dog";

int Distance(const Mobile& a, int map, int x, int y) {
  if (a.map != map) return kLeaveDistance + 1;
  return std::max(std::abs(a.x - x), std::abs(a.y - y));
}

}  // namespace

bool GameServer::HandleTownsfolkCommand(Session& session, const wire::Fields& fields, double now) {
  switch (fields.type) {
    case kCmdUseObject: {
      const auto id = static_cast<uint32_t>(fields.Number("object"));
      Log(LogLevel::kDebug, "session %d: uses object %06x", session.number, id);
      return UseTownsfolkOrBook(session, id);
    }
    case kCmdConversationAnswer:
      OnConversationAnswer(session, fields, now);
      return true;
    case kCmdBookClosed:
      OnBookClosed(session, fields);
      return true;
    case kCmdPetControlRequest:
      OnPetControlRequest(session, fields);
      return true;
    case kCmdPetCommand:
      OnPetCommand(session, fields);
      return true;
    default:
      return false;
  }
}

// A townsperson with words is talked to from a few tiles away; a book is read within reach. True
// when the object is one of them, whether or not it was near enough: other uses are for others.
bool GameServer::UseTownsfolkOrBook(Session& session, uint32_t id) {
  const Mobile* body = world_.Find(session.bodyId);
  const Mobile* other = world_.Find(id);
  if (body == nullptr) return false;
  if (other != nullptr && !other->player && id < kFirstCompanionId) {
    const std::string kind = data_.TypeName(other->type);
    if (!Dialogue::Speaks(kind)) return false;
    if (Distance(*body, other->map, other->x, other->y) <= kTalkReach)
      dialogue_.Begin(*session.link, session.bodyId, id, kind);
    return true;
  }
  const BookText* book = library_.BookOf(id);
  if (book == nullptr) return false;
  const Placement& place = data_.Objects()[book->object];
  // One book at a time: the client shows the pages of a second in the first.
  if (Distance(*body, place.map, place.x, place.y) <= kReadReach && library_.Reading(session.bodyId) == 0)
    library_.Open(*session.link, session.bodyId, id);
  return true;
}

void GameServer::OnConversationAnswer(Session& session, const wire::Fields& fields, double now) {
  const int answer = static_cast<int>(fields.Number("answer"));
  if (answer > kHighestAnswer) {
    Drop(session, "conversation answer " + std::to_string(answer));
    return;
  }
  const Mobile* speaker = world_.Find(dialogue_.SpeakerOf(session.bodyId));
  const Mobile* body = world_.Find(session.bodyId);
  if (speaker == nullptr || body == nullptr) return;
  if (Distance(*body, speaker->map, speaker->x, speaker->y) > kLeaveDistance) {
    dialogue_.End(session.link.get(), session.bodyId);
    return;
  }
  const uint32_t speakerId = speaker->id;
  const DialogueDeed deed = dialogue_.Answer(*session.link, session.bodyId, answer);
  if (deed == DialogueDeed::kOpenShop) {
    // The words stay said; the conversation gives way to the shop's "Buy or Sell?".
    dialogue_.End(session.link.get(), session.bodyId);
    shops_.Use(session, speakerId, now);
    return;
  }
  if (deed != DialogueDeed::kGivePet) return;
  const bool adopted = followers_.Adopt(session.bodyId, kPupType);
  WriteChatLine(
      *session.link, kChannelSystem,
      adopted ? "A pup now follows you. Press C to command your pets." : "You cannot look after another pet just now.");
}

void GameServer::OnBookClosed(Session& session, const wire::Fields&) {
  library_.Close(session.bodyId);
}

void GameServer::OnPetControlRequest(Session& session, const wire::Fields&) {
  followers_.SendList(*session.link, session.bodyId);
}

void GameServer::OnPetCommand(Session& session, const wire::Fields& fields) {
  const int row = static_cast<int>(fields.Number("row"));
  const int mode = static_cast<int>(fields.Number("mode"));
  if (row >= Followers::kSlots || mode > kHighestMode) {
    Drop(session, "pet command " + std::to_string(row) + " " + std::to_string(mode));
    return;
  }
  // A row the pet has left since the window was filled is no fault of the client's.
  if (!followers_.Command(*session.link, session.bodyId, row, mode))
    Log(LogLevel::kDebug, "session %d: no pet in row %d", session.number, row);
}

void GameServer::LeaveTownsfolk(Session& session) {
  dialogue_.End(nullptr, session.bodyId);
  library_.Close(session.bodyId);
  followers_.Leave(session.bodyId);
}

}  // namespace server
