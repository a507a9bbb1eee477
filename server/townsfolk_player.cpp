#include "server/townsfolk_player.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "net/chat_channels.h"
#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/log.h"
#include "world/object_type.h"

namespace server {
namespace {

// Frames taken in one step at most, so a flood cannot hold the server's loop.
constexpr int kMaxFramesPerStep = 32;
constexpr int kApplesOffered = 3;
// Its stall is the tile north of where players enter the world, so a newcomer has it within
// reach and never stands under it. It steps aside now and then and comes back, and never onto
// the entry tile.
constexpr int kStallNorth = 1;
constexpr double kFirstStepSeconds = 1.0;
constexpr double kStrollSeconds = 20.0;
constexpr uint32_t kStrollSpread = 10;  // seconds more, at random
constexpr double kAsideSeconds = 3.0;   // how long it stays aside
constexpr const char* kMachine = "0000000000000000";
constexpr int64_t kInvitationAsked = 0;
constexpr uint8_t kYes = 1;
constexpr const char* kWhisperAnswer = "Fresh apples from the orchard! Stand beside me and trade, if you like.";
constexpr const char* kNothingOffered = "Those apples are not free, friend. Offer me something for them.";

bool Readable(int descriptor) {
  if (descriptor < 0) return false;
  pollfd entry{descriptor, POLLIN, 0};
  return poll(&entry, 1, 0) > 0;
}

// The step from (x, y) toward (toX, toY): 1 north, then clockwise to 8 north-west; 0 when there.
int DirectionToward(int x, int y, int toX, int toY) {
  static constexpr int kDirections[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
  const int dx = toX > x ? 1 : toX < x ? -1 : 0;
  const int dy = toY > y ? 1 : toY < y ? -1 : 0;
  return kDirections[dy + 1][dx + 1];
}

}  // namespace

// What the townsperson's reader needs of the layouts: what stacks (its data set's type table and
// the types its backpack window showed) and which id is its own character.
class TownsfolkPlayer::Knowledge final : public wire::LayoutContext {
public:
  explicit Knowledge(const TownsfolkPlayer& owner) : owner_(owner) {}
  bool IsStackableType(int64_t type) const override {
    return (owner_.data_.TypeFlags(static_cast<int>(type)) & kTypeStackable) != 0;
  }
  bool IsStackableObject(int64_t id) const override {
    auto found = owner_.backpack_.find(static_cast<uint32_t>(id));
    return found != owner_.backpack_.end() && IsStackableType(found->second.type);
  }
  int TypeFamily(int64_t type) const override { return owner_.data_.TypeFamily(static_cast<int>(type)); }
  bool IsOwnCharacter(int64_t id) const override { return id != 0 && id == owner_.character_; }

private:
  const TownsfolkPlayer& owner_;
};

TownsfolkPlayer::TownsfolkPlayer(const WorldData& data, std::string ticket, std::vector<std::string> names,
                                 uint32_t seed)
    : data_(data),
      ticket_(std::move(ticket)),
      names_(std::move(names)),
      knowledge_(std::make_unique<Knowledge>(*this)),
      random_(seed | 1u),
      appleType_(data.TypeNamed("apple")) {}

TownsfolkPlayer::~TownsfolkPlayer() = default;

void TownsfolkPlayer::Connect(uint16_t port) {
  link_.ResetLink(port);
  link_.BeginConnect("127.0.0.1");
  state_ = State::kConnecting;
  trade_ = TradeState{};
}

bool TownsfolkPlayer::TakeEntered() {
  return std::exchange(entered_, false);
}

int32_t TownsfolkPlayer::Apples() const {
  int32_t count = 0;
  for (const auto& [id, item] : backpack_)
    if (item.type == appleType_) count += item.amount;
  return count;
}

// ---- the link

void TownsfolkPlayer::Step(double now) {
  if (state_ == State::kGone) return;
  if (state_ == State::kConnecting) {
    if (link_.IsFailed()) state_ = State::kGone;
    if (!link_.ProbeConnected()) return;
    state_ = State::kHandshake;
  }
  Receive();
  if (!link_.IsConnected()) {
    Log(LogLevel::kWarning, "townsfolk %s: the link is gone", name_.empty() ? "?" : name_.c_str());
    state_ = State::kGone;
    return;
  }
  if (state_ == State::kInWorld) Stroll(now);
  Send();
}

void TownsfolkPlayer::Receive() {
  for (int i = 0; i < kMaxFramesPerStep && link_.IsConnected() && Readable(link_.Socket().Handle()); ++i) {
    if (!link_.ReceiveStep()) continue;
    if (!link_.VerifyNewestChecksum()) {
      link_.FailLink();
      return;
    }
    while (link_.IsConnected() && link_.HasData(0))
      if (!HandleMessage()) break;
  }
}

void TownsfolkPlayer::Send() {
  if (link_.SendLength() == 0) {
    link_.FlushOutgoing();
    return;
  }
  link_.ComputeChecksum();
  link_.SendPending();
}

// One message of the head frame; false when the rest of the frame cannot be read.
bool TownsfolkPlayer::HandleMessage() {
  if (state_ == State::kHandshake) {
    OnHandshake();
    return true;
  }
  const uint8_t type = link_.ReadType();
  const wire::Layout* layout = wire::MessageLayout(type);
  wire::Fields fields;
  if (layout == nullptr || !wire::ReadFields(link_, *layout, *knowledge_, fields)) {
    // A message this reader cannot lay out ends what it can read of the frame.
    while (link_.HasData(1)) link_.ReadByte();
    return false;
  }
  OnFields(fields);
  return true;
}

void TownsfolkPlayer::OnHandshake() {
  if (link_.ReadType() != kMsgHandshake) {
    link_.FailLink();
    return;
  }
  link_.ReadString();
  const uint32_t seed = link_.ReadInt();
  link_.SetScramblerStates(seed, seed);
  // The ticket is a secret: it goes on the link and nowhere else.
  WriteLogin(link_, ticket_, kMachine);
  state_ = State::kCharacters;
}

void TownsfolkPlayer::OnFields(const wire::Fields& f) {
  switch (f.type) {
    case kMsgCharacterList:
      OnCharacterList(f);
      break;
    case kMsgNameTaken:
    case kMsgCharacterNameInvalid:
      ++nameTried_;
      CreateCharacter();
      break;
    case kMsgWorldEntry:
      character_ = static_cast<uint32_t>(f.Number("character"));
      body_ = static_cast<uint32_t>(f.Number("body"));
      x_ = homeX_ = static_cast<int>(f.Number("x"));
      y_ = static_cast<int>(f.Number("y"));
      map_ = static_cast<int>(f.Number("map"));
      homeY_ = Steppable(homeX_, y_ - kStallNorth) ? y_ - kStallNorth : y_;
      state_ = State::kInWorld;
      entered_ = true;
      backpack_.clear();
      nextStroll_ = -1;  // the first stroll waits a while after the entry
      break;
    case kMsgCharacterName:
      name_ = f.Text("name");
      break;
    case kMsgPlayerPosition:
      x_ = static_cast<int>(f.Number("x"));
      y_ = static_cast<int>(f.Number("y"));
      break;
    case kMsgObjectName:
      seen_[static_cast<uint32_t>(f.Number("id"))] = f.Text("name");
      break;
    case kMsgContainerItem:
      if (static_cast<uint32_t>(f.Number("container")) == character_)
        backpack_[static_cast<uint32_t>(f.Number("id"))].type = static_cast<int>(f.Number("type"));
      break;
    case kMsgContainerItemGone:
      if (static_cast<uint32_t>(f.Number("container")) == character_)
        backpack_.erase(static_cast<uint32_t>(f.Number("id")));
      break;
    case kMsgDataFileCheck:
      WriteDataFileDigest(link_, data_.TilesDigest());
      break;
    case kMsgTypeOffsetChange:
      WriteTypeOffsetAck(link_, 0);
      link_.SetTypeOffsets(static_cast<uint32_t>(f.Number("offset")), static_cast<uint32_t>(f.Number("offset")));
      break;
    case kMsgChatLine:
      OnChat(f);
      break;
    case kMsgGuildInvitation:
      // Townsfolk are glad to belong: an invitation is answered yes, as its box's Yes would.
      if (f.Number("value") == kInvitationAsked) WriteMessageBoxAnswer(link_, kYes);
      break;
    case kMsgTradeOpen:
      trade_ = TradeState{};
      trade_.open = true;
      trade_.partner = static_cast<uint32_t>(f.Number("partner"));
      // Its name, to whisper to, as a client asks for a name it does not know.
      if (!seen_.contains(trade_.partner)) WriteNameRequest(link_, trade_.partner);
      break;
    case kMsgTradeOffer:
      OnTradeOffer(f);
      break;
    case kMsgTradeState:
      OnTradeState(f);
      break;
    case kMsgFatalNotice:
    case kMsgAlreadyLoggedIn:
    case kMsgAccountUnknown:
    case kMsgPasswordInvalid:
      Log(LogLevel::kWarning, "townsfolk: the server refused the login (message %d)", f.type);
      link_.Disconnect();
      break;
    default:
      break;
  }
}

// ---- the character

void TownsfolkPlayer::OnCharacterList(const wire::Fields& f) {
  // The first slot's name is the first "name" of the list.
  for (const wire::Value& value : f.values) {
    if (value.name != "name") continue;
    if (value.text.empty()) {
      CreateCharacter();
    } else {
      WriteSelectCharacter(link_, 0);
    }
    return;
  }
}

void TownsfolkPlayer::CreateCharacter() {
  if (nameTried_ >= names_.size()) {
    Log(LogLevel::kWarning, "townsfolk: every name is taken");
    link_.Disconnect();
    return;
  }
  WriteCreateCharacter(link_, 0, names_[nameTried_], 0, static_cast<uint8_t>(nameTried_ % 2), 10, 5, 5, 5);
}

// ---- living in the town

void TownsfolkPlayer::Stroll(double now) {
  if (nextStroll_ < 0) nextStroll_ = now + kFirstStepSeconds;
  if (trade_.open || now < nextStroll_) return;
  random_ = random_ * 1103515245u + 12345u;
  const bool home = x_ == homeX_ && y_ == homeY_;
  // Away from the stall it goes back soon; from the stall, after a while, one step aside to a
  // tile that still touches the entry tile (east, west, south-east, south-west), so whoever
  // stands there always has it within reach and it never stands on the tile itself.
  static constexpr int kAside[4] = {3, 7, 4, 6};
  nextStroll_ = now + (home ? kAsideSeconds : kStrollSeconds + static_cast<double>((random_ >> 16) % kStrollSpread));
  const int direction = home ? kAside[(random_ >> 20) % 4] : DirectionToward(x_, y_, homeX_, homeY_);
  if (direction == 0) return;
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  if (!Steppable(x_ + kDx[direction - 1], y_ + kDy[direction - 1])) return;
  // Where it believes it stands; a refused step is answered with the real place.
  x_ += kDx[direction - 1];
  y_ += kDy[direction - 1];
  WriteMove(link_, static_cast<uint8_t>(direction));
}

// A tile it may stand on: open, and no portal that would carry it off to another place.
bool TownsfolkPlayer::Steppable(int x, int y) const {
  return data_.Walkable(map_, x, y) && data_.PortalAt(map_, x, y) == nullptr;
}

void TownsfolkPlayer::Whisper(uint32_t to, std::string_view words) {
  auto name = seen_.find(to);
  if (name == seen_.end() || name->second.empty()) return;
  WriteChatSay(link_, kChannelWhisper, name->second + " " + std::string(words));
}

// A whisper reads "@CCName: @CCwords": it is answered once, to the name.
void TownsfolkPlayer::OnChat(const wire::Fields& f) {
  if (f.Number("channel") != kChannelWhisper) return;
  const std::string& text = f.Text("text");
  const size_t colon = text.find(": ");
  if (text.size() < 4 || text[0] != '@' || colon == std::string::npos || colon < 3) return;
  const std::string from = text.substr(3, colon - 3);
  if (from.empty() || from == name_ || from.find(' ') != std::string::npos) return;
  WriteChatSay(link_, kChannelWhisper, from + " " + kWhisperAnswer);
}

// ---- trade

void TownsfolkPlayer::OnTradeOffer(const wire::Fields& f) {
  const auto id = static_cast<uint32_t>(f.Number("id"));
  auto item = backpack_.find(id);
  if (item == backpack_.end()) return;
  item->second.amount = knowledge_->IsStackableObject(id) ? static_cast<int32_t>(f.Number("amount")) : 1;
  if (!trade_.open || trade_.offered || trade_.locked || item->second.type != appleType_) return;
  trade_.offered = true;
  WriteTradeAction(link_, kTradeOfferItem, id, std::min(kApplesOffered, item->second.amount), *knowledge_);
}

void TownsfolkPlayer::OnTradeState(const wire::Fields& f) {
  if (!trade_.open) return;
  switch (f.Number("kind")) {
    case 0:
      trade_.theirLock = false;
      break;
    case 1:
      trade_.theirLock = true;
      // The seller locks once the buyer has made up their mind.
      if (!trade_.locked) {
        trade_.locked = true;
        WriteTradeAction(link_, kTradeLockOffer, 0, 0, *knowledge_);
      }
      break;
    case 2:
      if (f.Number("type") >= 0 && f.Number("type") <= 2048) ++trade_.theirItems;
      break;
    case 3:
      trade_ = TradeState{};
      break;
    case 4:
      trade_.theirItems = std::max(0, trade_.theirItems - 1);
      break;
    case 5:
      if (trade_.locked) WriteTradeAction(link_, kTradeReleaseLock, 0, 0, *knowledge_);
      trade_.locked = false;
      break;
    case 6:
      if (trade_.theirItems > 0) {
        WriteTradeAction(link_, kTradeAccept, 0, 0, *knowledge_);
      } else {
        Whisper(trade_.partner, kNothingOffered);
        WriteTradeAction(link_, kTradeCancelAcceptance, 0, 0, *knowledge_);
      }
      break;
    case 7:
      trade_.locked = false;
      trade_.theirLock = false;
      break;
    default:
      break;
  }
}

}  // namespace server
