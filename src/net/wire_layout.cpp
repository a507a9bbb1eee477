/*
 * Parses short layout texts, one per message type, into node trees, and walks those trees to read
 * or write messages without separate code for each type. Each table is parsed on first use and
 * indexed by type byte. A reader walks the nodes over a link or a byte span, a writer over a list
 * of values. Both remember the named numbers met so far, which decide later conditions, so a field
 * must stand before the condition naming it. Questions the message cannot answer go to the
 * caller's context, and both ends must answer alike or they disagree on where fields lie.
 */
#include "net/wire_layout.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "shell/system_services.h"

namespace wire {
namespace {

// One row of a table, its layout in a small language. Letters are fields: b a byte, w an unsigned
// and s a signed 16-bit number, i a signed 32-bit number, d a three-byte id, f a double, z
// zero-terminated text; a colon adds a name. N* repeats the next field or braced group N times, #
// repeats a group as often as a 32-bit count in front of it says, @ repeats a key field and a
// group until the key is 0, and ? keeps a group only when its condition holds.
struct Entry {
  uint8_t type;
  std::string_view name;
  std::string_view layout;
};

// The server's messages. Where a message's layout depends on what only the reader knows (is the
// type stackable, is the mobile the reader's own character), the condition says so and each end
// answers it from its own knowledge.
constexpr Entry kMessages[] = {
    // handshake, login, characters, server notices
    {kMsgHandshake, "Handshake", "z:check i:seed"},
    {kMsgAccountUnknown, "AccountUnknown", ""},
    {kMsgPasswordInvalid, "PasswordInvalid", ""},
    {kMsgNameTaken, "NameTaken", ""},
    {kMsgCharacterNameInvalid, "CharacterNameInvalid", "z:name"},
    {kMsgAlreadyLoggedIn, "AlreadyLoggedIn", ""},
    {kMsgFatalNotice, "FatalNotice", "z:text"},
    {kMsgServerNotice, "ServerNotice", "b:kind ?kind==0{z:text}"},
    {kMsgWorldEntry, "WorldEntry", "d:character d:body b:lock b:map s:x s:y"},
    {kMsgCharacterList, "CharacterList", "b:marker f:interval 4*{z:name b:level z:line s:type}"},
    {kMsgTypeOffsetChange, "TypeOffsetChange", "b:offset"},
    {kMsgServerInfo, "ServerInfo", "z:server i:tokens"},
    {kMsgPickUpInterval, "PickUpInterval", "f:seconds"},
    {kMsgCharacterName, "CharacterName", "z:name"},
    {kMsgDataFileCheck, "DataFileCheck", ""},
    // world, objects, the player
    {kMsgMusic, "Music", "w:value"},
    {kMsgChunkBlock, "ChunkBlock", "9*s:chunk"},
    {kMsgTitleValue, "TitleValue", "d:id b:value"},
    {kMsgObjectNewName, "ObjectNewName", "d:id z:name"},
    {kMsgMobileInView, "MobileInView", "d:id w:typeword s:place ?place&0x4000&&notself(id){z:title i:titlevalue}"},
    {kMsgObjectName, "ObjectName", "d:id z:name"},
    {kMsgMapChange, "MapChange", "s:map"},
    {kMsgObjectMoved, "ObjectMoved", "d:id s:place"},
    {kMsgObjectType, "ObjectType", "d:id s:type"},
    {kMsgObjectAlignment, "ObjectAlignment", "d:id b:alignment"},
    {kMsgBodyChanged, "BodyChanged", "d:id"},
    {kMsgProjectile, "Projectile", "s:x1 s:y1 s:x2 s:y2"},
    {kMsgPlayerDied, "PlayerDied", ""},
    {kMsgPlayerRevived, "PlayerRevived", ""},
    {kMsgTileEffect, "TileEffect", "b:kind s:place"},
    {kMsgLineEffect, "LineEffect", "b:kind s:x1 s:y1 s:x2 s:y2"},
    {kMsgPlayerStatus, "PlayerStatus",
     "s:mask ?mask&0x1{s:health s:health2} ?mask&0x2{s:weight} ?mask&0x4{b:level i:experience i:pool} "
     "?mask&0x8{10*b:attribute} ?mask&0x20{s:armour} "
     "?mask&0x40{d:worn ?worn!=0{s:worntype}} ?mask&0x80{d:worn ?worn!=0{s:worntype}} "
     "?mask&0x100{d:worn ?worn!=0{s:worntype}} ?mask&0x200{d:worn ?worn!=0{s:worntype}} "
     "?mask&0x400{d:worn ?worn!=0{s:worntype}} ?mask&0x800{d:worn ?worn!=0{s:worntype}} "
     "?mask&0x1000{d:second ?second!=0{s:secondtype}} ?mask&0x2000{b:alignment} ?mask&0x4000{z:guild}"},
    {kMsgPlayerPosition, "PlayerPosition", "s:x s:y"},
    {kMsgCancelDrag, "CancelDrag", ""},
    {kMsgItemOnGround, "ItemOnGround", "d:id s:type s:place"},
    {kMsgTargetCursor, "TargetCursor", "b:kind"},
    {kMsgObjectRemoved, "ObjectRemoved", "d:id"},
    {kMsgObjectShown, "ObjectShown", "d:id"},
    {kMsgTimeOfDay, "TimeOfDay", "b:hour"},
    {kMsgTargetHealth, "TargetHealth", "s:health s:maximum"},
    {kMsgSkillState, "SkillState", "b:skill b:level b:value i:experience"},
    {kMsgSkillExperience, "SkillExperience", "b:skill s:amount"},
    {kMsgTargetCursorCancel, "TargetCursorCancel", ""},
    {kMsgKillCount, "KillCount", "i:kills i:deaths"},
    {kMsgRevealRow, "RevealRow", "s:map s:row 256*s:chunk"},
    {kMsgRevealDone, "RevealDone", "s:map"},
    {kMsgMapMarker, "MapMarker", "i:x i:y i:value"},
    // chat, text, dialogue, books
    {kMsgConversationOpen, "ConversationOpen", "z:speaker"},
    {kMsgConversationClose, "ConversationClose", ""},
    {kMsgConversationContinue, "ConversationContinue", ""},
    {kMsgConversationText, "ConversationText", "z:text"},
    {kMsgConversationOption, "ConversationOption", "b:index z:text"},
    {kMsgGuildInvitation, "GuildInvitation", "b:value"},
    {kMsgServerQuestion, "ServerQuestion", "z:text"},
    {kMsgServerMessage, "ServerMessage", "z:text"},
    {kMsgOverBurdened, "OverBurdened", ""},
    {kMsgCombatText, "CombatText", "d:subject s:value"},
    {kMsgChatLine, "ChatLine", "b:channel z:text"},
    {kMsgBookText, "BookText", "b:kind ?kind<2{z:text}"},
    // containers, items, trade, shops; a type above 2048 is the wire's sign that no more follows
    {kMsgShopOpen, "ShopOpen", "z:title i:money d:merchant b:mode"},
    {kMsgShopChoice, "ShopChoice", ""},
    {kMsgShopItem, "ShopItem", "s:typeword d:id i:quantity i:price"},
    {kMsgShopClose, "ShopClose", ""},
    {kMsgRecipeMenu, "RecipeMenu", "z:skill s:icon"},
    {kMsgRecipeList, "RecipeList", "@b:value{s:type}"},
    {kMsgContainerOpen, "ContainerOpen", "d:container"},
    {kMsgContainerItem, "ContainerItem", "d:id d:container s:type s:x s:y"},
    {kMsgContainerItemGone, "ContainerItemGone", "d:id d:container"},
    {kMsgAmountRequest, "AmountRequest", "i:maximum"},
    {kMsgTradeOpen, "TradeOpen", "d:partner"},
    {kMsgTradeOffer, "TradeOffer", "d:id ?stackobj(id){i:amount}"},
    {kMsgTradeState, "TradeState",
     "b:kind ?kind==2{s:type ?type<=2048{b:slot ?stack(type){i:amount}}} ?kind==4{b:slot}"},
    {kMsgInspectItem, "InspectItem",
     "s:type z:owner z:taker ?type<=2048&&family(type)==5{6*b:resistance} ?type<=2048&&family(type)==4{b:damage}"},
    // guild, store, pets, other players
    {kMsgStoreCatalogue, "StoreCatalogue",
     "b:enabled @i:id{b:kind z:name z:description i:price i:maximum b:usable i:category i:owned i:expiry "
     "i:value6 b:recurringallowed i:icon #{i:bundled} #{i:required}}"},
    {kMsgPurchaseResult, "PurchaseResult", "b:kind i:balance i:product ?product!=0{i:owned i:recurring i:expiry}"},
    {kMsgStoreOpen, "StoreOpen", ""},
    {kMsgStoreClose, "StoreClose", ""},
    {kMsgTokenBalance, "TokenBalance", "b:kind i:balance"},
    {kMsgGuildWindow, "GuildWindow", "z:name z:tag"},
    {kMsgGuildMember, "GuildMember", "z:name d:player"},
    {kMsgGuildTexts, "GuildTexts", "z:name z:tag"},
    {kMsgGuildNotice, "GuildNotice", "b:value z:text"},
    {kMsgGuildClose, "GuildClose", ""},
    {kMsgOtherPlayers, "OtherPlayers", "z:name z:text b:value i:kills i:deaths 6*{d:player s:type}"},
    {kMsgPetNotice, "PetNotice", "b:value"},
    {kMsgPetEntry, "PetEntry", "b:row d:pet b:mode b:value2 b:value3"},
    // valid, no fields, nothing to do
    {kMsgNoOperation, "NoOperation", ""},
    {kMsgNoOperationToo, "NoOperationToo", ""},
};

// The client's commands. Two numbers carry two commands each, told apart by their first field
// (15) or by whether the frame goes on (178: both leave at once, so each ends its frame).
constexpr Entry kCommands[] = {
    // login and characters
    {kCmdLogin, "Login", "b:sub ?sub==253{z z:ticket z z z:machine}"},
    {kCmdSelectCharacter, "SelectCharacter", "b:slot"},
    {kCmdCreateCharacter, "CreateCharacter",
     "b:slot z:name b:profession b:figure b:strength b:intelligence b:dexterity b:constitution"},
    {kCmdDeleteCharacter, "DeleteCharacter", "b:slot"},
    {kCmdCancelCreation, "CancelCreation", "?more{b:saved}"},
    {kCmdTypeOffsetAck, "TypeOffsetAck", "i:seconds"},
    {kCmdDataFileDigest, "DataFileDigest", "z:digest"},
    // world, movement and objects
    {kCmdMove, "Move", "b:direction"},
    {kCmdTargetObject, "TargetObject", "d:object"},
    {kCmdTargetPlace, "TargetPlace", "s:x s:y"},
    {kCmdTargetCancel, "TargetCancel", ""},
    {kCmdChoosePlayer, "ChoosePlayer", "d:player"},
    {kCmdSetTarget, "SetTarget", "d:mobile"},
    {kCmdTileMobile, "TileMobile", "d:mobile"},
    {kCmdUseObject, "UseObject", "d:object"},
    {kCmdPickUp, "PickUp", "b:whole d:object"},
    {kCmdDrop, "Drop", "b:mode ?mode==1{d:target s:x s:y} ?mode==2{s:x s:y}"},
    {kCmdTakeOff, "TakeOff", "b:slot"},
    {kCmdRaiseAttribute, "RaiseAttribute", "b:attribute"},
    {kCmdSpendExperience, "SpendExperience", "b:skill i:amount"},
    {kCmdLookAtPlayer, "LookAtPlayer", "d:player"},
    {kCmdNameRequest, "NameRequest", "d:object"},
    {kCmdRevealRowRequest, "RevealRowRequest", "s:map s:row"},
    {kCmdBoard, "Board", "d:object"},
    {kCmdDock, "Dock", "d:object"},
    {kCmdOpenBody, "OpenBody", ""},
    {kCmdAttackModeOn, "AttackModeOn", ""},
    {kCmdAttackModeOff, "AttackModeOff", ""},
    {kCmdPlayerAction, "PlayerAction", "b:value"},
    {kCmdAlignmentLock, "AlignmentLock", "b:locked"},
    {kCmdMessageBoxAnswer, "MessageBoxAnswer", "b:value"},
    {kCmdAmountAnswer, "AmountAnswer", "i:amount"},
    {kCmdPageGameMaster, "PageGameMaster", "i:x i:y z:message"},
    // chat, dialogue and books
    {kCmdChatSay, "ChatSay", "b:channel z:text"},
    {kCmdConversationAnswer, "ConversationAnswer", "b:answer"},
    {kCmdBookClosed, "BookClosed", ""},
    // containers, recipes, trade and shops
    {kCmdMakeRecipe, "MakeRecipe", "s:type"},
    {kCmdTradeAction, "TradeAction", "b:sub ?sub==2{d:object ?stackobj(object){i:amount}} ?sub==4{d:object}"},
    {kCmdShopBuy, "ShopBuy", "d:object s:quantity"},
    {kCmdShopSell, "ShopSell", "d:object s:quantity"},
    {kCmdShopLeave, "ShopLeave", ""},
    {kCmdShopBuyList, "ShopBuyList", ""},
    {kCmdShopSellList, "ShopSellList", ""},
    // guild, pets and store
    {kCmdGuildRequest, "GuildRequest", ""},
    {kCmdGuildSetName, "GuildSetName", "z:name"},
    {kCmdGuildSetTag, "GuildSetTag", "z:tag"},
    {kCmdGuildRemoveMember, "GuildRemoveMember", "d:member"},
    {kCmdGuildTransfer, "GuildTransfer", "d:member"},
    {kCmdGuildDisband, "GuildDisband", ""},
    {kCmdGuildLeave, "GuildLeave", ""},
    {kCmdPetControlRequest, "PetControlRequest", ""},
    {kCmdPetCommand, "PetCommand", "b:row b:mode"},
    {kCmdStoreRequest, "StoreRequest", ""},
    {kCmdStorePurchase, "StorePurchase", "i:product"},
    {kCmdStoreRecurring, "StoreRecurring", "i:product b:recurring"},
    {kCmdStoreUse, "StoreUse", "i:product b:action ?product==2011&&action==0{z:name}"},
    {kCmdTokenTransfer, "TokenTransfer", "b:kind z:recipient i:amount"},
};

// A layout text can only spell the number out, so the constant and the StoreUse row have to change
// together.
static_assert(kRenameProduct == 2011, "the store-use layout names the rename product");

// ---- parsing

class Parser {
public:
  // Keeps a view, not a copy, so the source text must outlive the parser.
  explicit Parser(std::string_view source) : text_(source) {}

  // On failure the error gets the reason, the offset where parsing stopped and the whole layout
  // text, enough to find the bad row from one trace line. Nodes finished before the failure stay
  // in the vector.
  bool ParseAll(std::vector<Node>& nodes, std::string& error) {
    if (!ParseSequence(nodes, false) || (SkipSpace(), position_ != text_.size())) {
      error = error_.empty() ? "unexpected '" + std::string(1, text_[position_]) + "'" : error_;
      error += " at " + std::to_string(position_) + " in \"" + std::string(text_) + "\"";
      return false;
    }
    return true;
  }

private:
  // Collects items until the text ends or a closing brace appears. The brace is left unread for
  // ParseBody, which steps over it. Spaces are skipped only here, between items, so
  // "?kind==0{z:text}" parses while a space inside the condition makes it fail.
  bool ParseSequence(std::vector<Node>& nodes, bool inBraces) {
    for (;;) {
      SkipSpace();
      // The end of the text is the normal finish at top level and an error inside a group; for a
      // closing brace it is the other way round.
      if (position_ == text_.size()) return !inBraces || Fail("missing '}'");
      if (text_[position_] == '}') return inBraces || Fail("unbalanced '}'");
      Node node;
      if (!ParseItem(node)) return false;
      nodes.push_back(std::move(node));
    }
  }

  // The first character alone decides the form, so no form needs backtracking. ParseSequence has
  // already made sure that a character is there.
  bool ParseItem(Node& node) {
    const char c = text_[position_];
    if (c == '?') {
      ++position_;
      node.op = Node::Op::kWhen;
      return ParseCondition(node.terms) && ParseBody(node.body);
    }
    if (c == '#') {
      ++position_;
      node.op = Node::Op::kCounted;
      return ParseBody(node.body);
    }
    // The key's kind and name go into the loop node itself and only the group goes into its body.
    // "@b:value{s:type}" thus matches 5, type, 7, type, 0: the key is tested before each group and
    // the closing 0 has no group after it.
    if (c == '@') {
      ++position_;
      node.op = Node::Op::kUntilZero;
      return ParseField(node) && ParseBody(node.body);
    }
    if (c >= '0' && c <= '9') {
      int64_t count = 0;
      // A repeat of 0 is refused as well as one above 4096; the longest in the tables is the 256
      // of RevealRow. Digits too large for 64 bits fail inside ParseNumber and end up here too.
      if (!ParseNumber(count) || count < 1 || count > 4096 || !Expect('*')) return Fail("bad repeat");
      node.op = Node::Op::kRepeat;
      node.count = static_cast<int>(count);
      // "9*s:chunk" becomes a body of one field node, the same shape "9*{s:chunk}" would give, so
      // the walkers need no special case for the short form.
      if (Peek() == '{') return ParseBody(node.body);
      Node field;
      if (!ParseField(field)) return false;
      node.body.push_back(std::move(field));
      return true;
    }
    return ParseField(node);
  }

  // Letters and kinds are matched by position: 's' is the third letter and kSignedShort the third
  // kind. A new field letter needs an entry at the same place in both arrays, and a size in
  // FieldSize.
  bool ParseField(Node& node) {
    static constexpr std::string_view kLetters = "bwsidfz";
    static constexpr std::array<Kind, 7> kKinds = {Kind::kByte, Kind::kShort,  Kind::kSignedShort, Kind::kInt,
                                                   Kind::kId,   Kind::kDouble, Kind::kString};
    const size_t letter = position_ < text_.size() ? kLetters.find(text_[position_]) : std::string_view::npos;
    if (letter == std::string_view::npos) return Fail("a field letter expected");
    ++position_;
    node.kind = kKinds[letter];
    if (Peek() == ':') {
      ++position_;
      node.name = ParseName();
      if (node.name.empty()) return Fail("a name expected");
    }
    return true;
  }

  // ParseSequence succeeds inside braces only when it stands on the closing brace, so stepping one
  // character on is enough. Groups nest through this call, as in "?kind==2{s:type
  // ?type<=2048{...}}".
  bool ParseBody(std::vector<Node>& body) {
    if (!Expect('{')) return Fail("'{' expected");
    if (!ParseSequence(body, true)) return false;
    ++position_;  // the closing brace ParseSequence stopped at
    return true;
  }

  // Terms are joined by "&&" only; there is no "or". Their order is kept, because the walkers stop
  // at the first term that fails and so never ask the context about the later ones.
  bool ParseCondition(std::vector<Term>& terms) {
    for (;;) {
      Term term;
      if (!ParseTerm(term)) return false;
      terms.push_back(term);
      if (text_.substr(position_, 2) != "&&") return true;
      position_ += 2;
    }
  }

  // The words more, stack, stackobj, family and notself are taken before field names are
  // considered, so a field with one of these names could not be compared in a condition.
  bool ParseTerm(Term& term) {
    const std::string_view word = ParseName();
    if (word == "more") {
      term.test = Term::Test::kMore;
      return true;
    }
    if (word == "stack" || word == "stackobj" || word == "family" || word == "notself") {
      if (!Expect('(')) return Fail("'(' expected");
      term.name = ParseName();
      if (term.name.empty() || !Expect(')')) return Fail("a name in brackets expected");
      if (word == "stack") term.test = Term::Test::kStackable;
      if (word == "stackobj") term.test = Term::Test::kStackableObject;
      if (word == "notself") term.test = Term::Test::kNotSelf;
      if (word != "family") return true;
      term.test = Term::Test::kFamily;
      return Expect('=') && Expect('=') && ParseNumber(term.value) ? true : Fail("family(...)==N expected");
    }
    if (word.empty()) return Fail("a condition expected");
    // The name is not checked against the fields of the layout. A misspelt one parses and then
    // reads as 0 when the condition is decided.
    term.name = word;
    return ParseComparison(term);
  }

  bool ParseComparison(Term& term) {
    // Tried in order, so an operator must come before any shorter one it starts with. With "<"
    // ahead of "<=", the text "type<=2048" would match "<" and then fail on "=2048".
    static constexpr std::array<std::pair<std::string_view, Term::Test>, 7> kOperators = {{
        {"==", Term::Test::kEqual},
        {"!=", Term::Test::kNotEqual},
        {"<=", Term::Test::kLessEqual},
        {">=", Term::Test::kGreaterEqual},
        {"<", Term::Test::kLess},
        {">", Term::Test::kGreater},
        {"&", Term::Test::kBit},
    }};
    for (const auto& [symbol, test] : kOperators) {
      if (text_.substr(position_, symbol.size()) != symbol) continue;
      // "&&" joins terms; a lone "&" is a bit test.
      if (symbol == "&" && text_.substr(position_, 2) == "&&") break;
      position_ += symbol.size();
      term.test = test;
      return ParseNumber(term.value) ? true : Fail("a number expected");
    }
    return Fail("a comparison expected");
  }

  // Takes decimal, or hexadecimal after "0x", which from_chars does not accept itself and which is
  // therefore stepped over first: "0x4000" gives 16384. False when no digits follow or the number
  // does not fit 64 bits.
  bool ParseNumber(int64_t& value) {
    int base = 10;
    if (text_.substr(position_, 2) == "0x") {
      base = 16;
      position_ += 2;
    }
    const char* first = text_.data() + position_;
    const char* last = text_.data() + text_.size();
    const auto [end, result] = std::from_chars(first, last, value, base);
    if (result != std::errc() || end == first) return false;
    position_ += static_cast<size_t>(end - first);
    return true;
  }

  // The longest run of lower-case letters and digits, empty when there is none. Any other
  // character ends the name, so "z:playerName" would stop at the capital and fail there as an
  // unknown field letter.
  std::string_view ParseName() {
    const size_t start = position_;
    while (position_ < text_.size() && ((text_[position_] >= 'a' && text_[position_] <= 'z') ||
                                        (text_[position_] >= '0' && text_[position_] <= '9')))
      ++position_;
    return text_.substr(start, position_ - start);
  }

  bool Expect(char c) {
    if (Peek() != c) return false;
    ++position_;
    return true;
  }
  // The zero returned at the end of the text matches no character of the language, so callers can
  // compare without testing the position first.
  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  void SkipSpace() {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
  }
  // Returns false so that callers can fail in one statement. The first reason is kept, as it comes
  // from the innermost and most exact place; outer calls cannot overwrite it.
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  std::string_view text_;
  size_t position_ = 0;
  std::string error_;
};

// Bytes of a field on the wire. The sizes are indexed by the enumerator's value and must follow
// the order in which Kind declares them. For a string it is 1, the terminator that even an empty
// text has.
int FieldSize(Kind kind) {
  static constexpr std::array<int, 7> kSizes = {1, 2, 2, 4, 3, 8, 1};
  return kSizes[static_cast<size_t>(kind)];
}

// The fewest bytes a message with these nodes can take. CharacterList gives 1 + 8 + 4 * (1 + 1 + 1
// + 2) = 29: every text empty, all four rows present.
int MinimumSize(const std::vector<Node>& nodes) {
  int size = 0;
  for (const Node& node : nodes) {
    switch (node.op) {
      case Node::Op::kField:
        size += FieldSize(node.kind);
        break;
      case Node::Op::kRepeat:
        size += node.count * MinimumSize(node.body);
        break;
      // With a count of 0 only the count itself is sent, and an until-zero loop may likewise
      // consist of nothing but its closing key.
      case Node::Op::kCounted:
        size += FieldSize(Kind::kInt);
        break;
      case Node::Op::kUntilZero:
        size += FieldSize(node.kind);
        break;
      // A conditional group may be absent, so it adds nothing to the minimum.
      case Node::Op::kWhen:
        break;
    }
  }
  return size;
}

// Both tables parsed once, indexed by type; a malformed entry is a programming error caught by the
// table test, and stays out of the index so it reads as an unknown type rather than as garbage.
struct Table {
  // Owns the layouts. The two members below point into this vector, so it must not grow once they
  // are filled, and a copied Table would still point into the original.
  std::vector<Layout> layouts;
  std::array<const Layout*, 256> byType{};
  std::vector<const Layout*> ordered;

  explicit Table(std::span<const Entry> entries) {
    layouts.reserve(entries.size());
    for (const Entry& entry : entries) {
      Layout layout;
      layout.type = entry.type;
      layout.name = entry.name;
      layout.source = entry.layout;
      std::string error;
      if (!ParseLayout(entry.layout, layout.nodes, error)) {
        Trace("wire layout of %s: %s", std::string(entry.name).c_str(), error.c_str());
        continue;
      }
      layout.minimumSize = MinimumSize(layout.nodes);
      layouts.push_back(std::move(layout));
    }
    // Pointers are taken only now, after the last push_back. Were a type listed twice in a table,
    // the later row would win.
    for (const Layout& layout : layouts) byType[layout.type] = &layout;
    // Walking the index rather than the table gives ascending type numbers, whatever order the
    // rows are written in.
    for (const Layout* layout : byType)
      if (layout != nullptr) ordered.push_back(layout);
  }
};

// Built at the first call, which the language makes safe even when several threads arrive
// together, and constant from then on. Pointers into it stay valid until the program exits.
const Table& Messages() {
  static const Table table(kMessages);
  return table;
}

const Table& Commands() {
  static const Table table(kCommands);
  return table;
}

// ---- walking a layout: the values seen so far by name, for the conditions

// The named values of one message. A message names a few fields, and the server writes hundreds
// of thousands of messages a second in a crowd: the first names live in the scope itself, left
// unset until used, so a message costs neither an allocation nor clearing; only a message naming
// more spills into the heap.
class Scope {
public:
  // A repeated name overwrites its old value. PlayerStatus relies on this: it reads "worn" up to
  // six times, and each "?worn!=0" has to test the one just read. Fields without a name are not
  // remembered.
  void Set(std::string_view name, int64_t value) {
    if (name.empty()) return;
    if (int64_t* known = Find(name)) {
      *known = value;
    } else if (inline_ < kInline) {
      // Only the name's address and length are stored, so the characters must outlive the scope;
      // they belong to the layout's nodes.
      first_[inline_++] = {name.data(), name.size(), value};
    } else {
      more_.emplace_back(name, value);
    }
  }
  // An unseen name reads as 0. A bit test on a field that was skipped is therefore false, but
  // "==0" on it is true.
  int64_t Get(std::string_view name) const {
    const int64_t* known = const_cast<Scope*>(this)->Find(name);
    return known != nullptr ? *known : 0;
  }

private:
  static constexpr size_t kInline = 8;
  struct Named {
    const char* name;
    size_t length;
    int64_t value;
  };
  // Looks at the first inline_ entries only, as the rest of the array is uninitialised. A plain
  // linear search does for the few names a message has.
  int64_t* Find(std::string_view name) {
    for (size_t i = 0; i < inline_; ++i)
      if (std::string_view(first_[i].name, first_[i].length) == name) return &first_[i].value;
    for (auto& [known, number] : more_)
      if (known == name) return &number;
    return nullptr;
  }
  std::array<Named, kInline> first_;
  size_t inline_ = 0;
  std::vector<std::pair<std::string_view, int64_t>> more_;
};

// Decides one term for reader and writer alike, which keeps both ends in step on which groups are
// present. The value is the latest one of the named field; frameGoesOn matters to "more" alone.
bool Holds(const Term& term, const Scope& scope, const LayoutContext& context, bool frameGoesOn) {
  const int64_t value = scope.Get(term.name);
  switch (term.test) {
    case Term::Test::kEqual:
      return value == term.value;
    case Term::Test::kNotEqual:
      return value != term.value;
    case Term::Test::kLess:
      return value < term.value;
    case Term::Test::kLessEqual:
      return value <= term.value;
    case Term::Test::kGreater:
      return value > term.value;
    case Term::Test::kGreaterEqual:
      return value >= term.value;
    case Term::Test::kBit:
      return (value & term.value) != 0;
    case Term::Test::kStackable:
      return context.IsStackableType(value);
    case Term::Test::kStackableObject:
      return context.IsStackableObject(value);
    case Term::Test::kFamily:
      return context.TypeFamily(value) == term.value;
    case Term::Test::kNotSelf:
      return !context.IsOwnCharacter(value);
    case Term::Test::kMore:
      return frameGoesOn;
  }
  return false;
}

// ---- reading, from a link or from plain bytes

class Source {
public:
  // What Reader needs from its input, so that one walk serves both a live link and a plain byte
  // span.
  virtual ~Source() = default;
  // True when count more bytes can be read from the message's frame.
  virtual bool Has(int count) = 0;
  virtual bool ReadField(Kind kind, Value& value) = 0;
};

class LinkSource final : public Source {
public:
  explicit LinkSource(PacketStream& link) : link_(link) {}
  // Only the message's own frame counts: HasData looks into the next frame once the head is read
  // through, and that frame belongs to other messages.
  bool Has(int count) override {
    const size_t frames = link_.BacklogCount();
    return link_.HasData(count) && link_.BacklogCount() == frames;
  }
  bool ReadField(Kind kind, Value& value) override {
    switch (kind) {
      case Kind::kByte:
        value.number = link_.ReadByte();
        break;
      case Kind::kShort:
        value.number = link_.ReadShort();
        break;
      case Kind::kSignedShort:
        // The cast brings back the sign: 0xFFFF on the wire becomes -1 here, while a kShort stays
        // 65535.
        value.number = static_cast<int16_t>(link_.ReadShort());
        break;
      case Kind::kInt:
        value.number = static_cast<int32_t>(link_.ReadInt());
        break;
      case Kind::kId:
        value.number = link_.ReadId();
        break;
      case Kind::kDouble:
        value.real = link_.ReadDouble();
        break;
      case Kind::kString:
        value.text = link_.ReadString();
        break;
    }
    // The stream's read calls give a value but no status, so a link that is no longer connected is
    // what marks the read as failed, and the value is then dropped.
    return link_.IsConnected();
  }

private:
  PacketStream& link_;
};

// Reads from memory. The offset is the caller's own variable and moves past each field as it is
// read; a field that fails leaves it where that field began.
class ByteSource final : public Source {
public:
  ByteSource(std::span<const uint8_t> bytes, size_t& offset) : bytes_(bytes), offset_(offset) {}
  bool Has(int count) override { return count >= 0 && offset_ + static_cast<size_t>(count) <= bytes_.size(); }
  bool ReadField(Kind kind, Value& value) override {
    if (kind == Kind::kString) return ReadText(value.text);
    const int size = FieldSize(kind);
    if (!Has(size)) return false;
    uint64_t bits = 0;
    // Assembled lowest byte first whatever the machine's own order: the bytes 34 12 (hexadecimal)
    // give 0x1234. An id takes three rounds of this loop.
    for (int i = 0; i < size; ++i) bits |= static_cast<uint64_t>(bytes_[offset_ + static_cast<size_t>(i)]) << (8 * i);
    offset_ += static_cast<size_t>(size);
    switch (kind) {
      case Kind::kSignedShort:
        value.number = static_cast<int16_t>(bits);
        break;
      case Kind::kInt:
        value.number = static_cast<int32_t>(bits);
        break;
      case Kind::kDouble:
        value.real = std::bit_cast<double>(bits);
        break;
      // Bytes, unsigned shorts and ids stay zero-extended, so an id of FF FF FF is 16777215 and
      // not negative.
      default:
        value.number = static_cast<int64_t>(bits);
        break;
    }
    return true;
  }

private:
  // The text must end with a zero byte within the span; without one nothing is consumed. The
  // subtraction relies on the offset not being past the end, which ReadFields checks before it
  // makes this source.
  bool ReadText(std::string& text) {
    const auto* start = bytes_.data() + offset_;
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, bytes_.size() - offset_));
    if (end == nullptr) return false;
    text.assign(reinterpret_cast<const char*>(start), static_cast<size_t>(end - start));
    // One more than the text, to step over the terminator, so an empty text still consumes one
    // byte.
    offset_ += text.size() + 1;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t& offset_;
};

// Walks a layout over a source and appends each field to out in wire order. It stops at the first
// failure and keeps what it has read so far.
class Reader {
public:
  Reader(Source& source, const LayoutContext& context, Fields& out) : source_(source), context_(context), out_(out) {}

  bool Read(const std::vector<Node>& nodes) {
    for (const Node& node : nodes)
      if (!ReadNode(node)) return false;
    return true;
  }

private:
  bool ReadNode(const Node& node) {
    switch (node.op) {
      case Node::Op::kField:
        return ReadOne(node.kind, node.name);
      case Node::Op::kRepeat:
        for (int i = 0; i < node.count; ++i)
          if (!Read(node.body)) return false;
        return true;
      case Node::Op::kCounted: {
        // The count is stored in out as a nameless value of its own, so code that picks values by
        // index must allow for it.
        if (!ReadOne(Kind::kInt, {})) return false;
        const int64_t count = out_.values.back().number;
        // Each element takes at least a byte, so a count past the bytes left is a lie, refused
        // before it can make the reader loop over nothing.
        const int element = std::max(1, MinimumSize(node.body));
        // For "#{i:bundled}" a count of 3 asks for 12 bytes. The product is computed in 64 bits
        // and capped at 1 << 20 so that it fits the int Has takes; no frame of the link is that
        // long, so the cap still refuses there. A count of 0 skips the question.
        if (count < 0 || (count > 0 && !source_.Has(static_cast<int>(std::min<int64_t>(count * element, 1 << 20)))))
          return false;
        for (int64_t i = 0; i < count; ++i)
          if (!Read(node.body)) return false;
        return true;
      }
      case Node::Op::kUntilZero:
        // Each round reads at least the key's bytes, so the loop ends with the input at the
        // latest. The closing 0 is stored like any other key and becomes the latest value under
        // that name.
        for (;;) {
          if (!ReadOne(node.kind, node.name)) return false;
          if (out_.values.back().number == 0) return true;
          if (!Read(node.body)) return false;
        }
      case Node::Op::kWhen:
        // A term that does not hold skips the group and still returns true, since an absent group
        // is no error. Stopping at the first such term means "type<=2048&&family(type)==5" asks
        // for the family of types up to 2048 only. The source is asked for more bytes only for a
        // "more" term.
        for (const Term& term : node.terms)
          if (!Holds(term, scope_, context_, term.test == Term::Test::kMore && source_.Has(1))) return true;
        return Read(node.body);
    }
    return false;
  }

  // The value enters the scope before the next node is looked at, so a condition directly after a
  // field can already use it.
  bool ReadOne(Kind kind, std::string_view name) {
    Value value;
    value.kind = kind;
    value.name = name;
    if (!source_.ReadField(kind, value)) return false;
    scope_.Set(name, value.number);
    out_.values.push_back(std::move(value));
    return true;
  }

  Source& source_;
  const LayoutContext& context_;
  Fields& out_;
  Scope scope_;
};

// ---- writing: a first pass checks that the values fit, the second writes them

// Whether a value may be written as a field of the kind.
bool Fits(Kind kind, const Arg& value) {
  // Text goes only into a string field and a real number only into a double field; a whole number
  // may go into a double field, where Put converts it. The range is not checked here.
  return value.isText == (kind == Kind::kString) && (!value.isReal || kind == Kind::kDouble);
}

// Numbers are cut to the width of the field, so 300 given for a byte goes out as 44. Keeping them
// in range is up to the caller.
void Put(PacketStream& link, Kind kind, const Arg& value) {
  switch (kind) {
    case Kind::kByte:
      link.WriteByte(static_cast<uint8_t>(value.number));
      break;
    case Kind::kShort:
    case Kind::kSignedShort:
      link.WriteShort(static_cast<uint16_t>(value.number));
      break;
    case Kind::kInt:
      link.WriteInt(static_cast<uint32_t>(value.number));
      break;
    case Kind::kId:
      link.WriteId(static_cast<uint32_t>(value.number));
      break;
    case Kind::kDouble: {
      const uint64_t bits = std::bit_cast<uint64_t>(value.isReal ? value.real : static_cast<double>(value.number));
      // Lowest byte first, the order in which ByteSource puts a double together again.
      for (int i = 0; i < 8; ++i) link.WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
      break;
    }
    case Kind::kString:
      link.WriteString(value.text);
      break;
  }
}

// A layout of plain fields only (most messages): nothing in it depends on the values, so the
// values fit when each fits its field, and they are written in one pass.
bool IsFlat(const std::vector<Node>& nodes) {
  // An empty layout counts as flat: it takes no values, and only its type is written.
  for (const Node& node : nodes)
    if (node.op != Node::Op::kField) return false;
  return true;
}

// In a flat layout value i belongs to node i, so the counts must match exactly, with neither a
// missing nor a surplus value.
bool FitsFlat(const std::vector<Node>& nodes, std::span<const Arg> values) {
  if (values.size() != nodes.size()) return false;
  for (size_t i = 0; i < nodes.size(); ++i)
    if (!Fits(nodes[i].kind, values[i])) return false;
  return true;
}

// Walks a layout over the caller's values, mirroring Reader. With a null link it writes nothing
// and only finds out whether the values match; next_ is the next value to use, and both passes
// start with their own position and scope.
class Writer {
public:
  Writer(PacketStream* link, std::span<const Arg> values, const LayoutContext& context)
      : link_(link), values_(values), context_(context) {}

  bool Write(const std::vector<Node>& nodes) {
    for (const Node& node : nodes)
      if (!WriteNode(node)) return false;
    return true;
  }
  // Asked after the checking pass, because Write is content with leftover values. One value too
  // many usually means that a condition came out differently from what the caller expected.
  bool UsedAll() const { return next_ == values_.size(); }

private:
  bool WriteNode(const Node& node) {
    switch (node.op) {
      case Node::Op::kField:
        return WriteOne(node.kind, node.name);
      case Node::Op::kRepeat:
        for (int i = 0; i < node.count; ++i)
          if (!Write(node.body)) return false;
        return true;
      case Node::Op::kCounted: {
        if (next_ >= values_.size() || !WriteOne(Kind::kInt, {})) return false;
        // WriteOne has already moved on, so the count is the value just behind next_. The caller
        // supplies it as an ordinary value in front of the elements.
        const int64_t count = values_[next_ - 1].number;
        if (count < 0) return false;
        for (int64_t i = 0; i < count; ++i)
          if (!Write(node.body)) return false;
        return true;
      }
      case Node::Op::kUntilZero:
        for (;;) {
          if (next_ >= values_.size()) return false;
          // Looked at before WriteOne moves past the key. The closing 0 must be among the caller's
          // values; when they run out without one, the write is refused.
          const bool last = values_[next_].number == 0;
          if (!WriteOne(node.kind, node.name)) return false;
          if (last) return true;
          if (!Write(node.body)) return false;
        }
      case Node::Op::kWhen:
        // "The frame goes on" is the writer's to decide: it holds when values are left to write.
        for (const Term& term : node.terms)
          if (!Holds(term, scope_, context_, next_ < values_.size())) return true;
        return Write(node.body);
    }
    return false;
  }

  // Both passes come through here and set the scope from the same values, so the second takes the
  // same branches as the first as long as the context gives the same answers.
  bool WriteOne(Kind kind, std::string_view name) {
    if (next_ >= values_.size()) return false;
    const Arg& value = values_[next_++];
    if (!Fits(kind, value)) return false;
    scope_.Set(name, value.number);
    if (link_ != nullptr) Put(*link_, kind, value);
    return true;
  }

  PacketStream* link_;
  std::span<const Arg> values_;
  const LayoutContext& context_;
  size_t next_ = 0;
  Scope scope_;
};

}  // namespace

// One shared default-constructed context, made at the first call, so callers may keep the
// reference.
const LayoutContext& NoContext() {
  static const LayoutContext context;
  return context;
}

// Searches from the end, so a repeated name gives its last value; after a RecipeList, "value" is
// the closing 0. Earlier ones have to be taken from values directly. A missing name gives 0 too,
// which cannot be told from a field that held 0.
int64_t Fields::Number(std::string_view name) const {
  for (auto value = values.rbegin(); value != values.rend(); ++value)
    if (value->name == name) return value->number;
  return 0;
}

// Also the last occurrence. The reference points into values, or to a shared empty string when the
// name is missing, so it must not be kept once values changes.
const std::string& Fields::Text(std::string_view name) const {
  static const std::string kEmpty;
  for (auto value = values.rbegin(); value != values.rend(); ++value)
    if (value->name == name) return value->text;
  return kEmpty;
}

const std::string& Fields::TextAt(size_t index) const {
  static const std::string kEmpty;
  return index < values.size() ? values[index].text : kEmpty;
}

// Null when the type has no row or its row failed to parse. The index has 256 places, so no type
// byte can fall outside it.
const Layout* MessageLayout(uint8_t type) {
  return Messages().byType[type];
}

const Layout* CommandLayout(uint8_t type) {
  return Commands().byType[type];
}

// In ascending order of type. The span views the static table and stays valid until the program
// exits.
std::span<const Layout* const> MessageLayouts() {
  return Messages().ordered;
}

std::span<const Layout* const> CommandLayouts() {
  return Commands().ordered;
}

// Old contents of nodes are dropped first. After a failure nodes may hold the items in front of
// the error, so use it only when this returns true.
bool ParseLayout(std::string_view source, std::vector<Node>& nodes, std::string& error) {
  nodes.clear();
  return Parser(source).ParseAll(nodes, error);
}

// Expects the type byte to be read already, since the layout was chosen by it. Values are appended
// to out without clearing it, so pass an empty one. After a false the link stands somewhere inside
// the message, and the fields read are not put back.
bool ReadFields(PacketStream& link, const Layout& layout, const LayoutContext& context, Fields& out) {
  out.type = layout.type;
  LinkSource source(link);
  return Reader(source, context, out).Read(layout.nodes);
}

// Offset must point at the first field, behind the type byte, and on success ends just after the
// message, ready for the next one in the same bytes. On failure it stays where the failing field
// began or the walk stopped, so a caller who wants to retry should keep a copy.
bool ReadFields(std::span<const uint8_t> bytes, size_t& offset, const Layout& layout, const LayoutContext& context,
                Fields& out) {
  out.type = layout.type;
  if (offset > bytes.size()) return false;
  ByteSource source(bytes, offset);
  return Reader(source, context, out).Read(layout.nodes);
}

// The values are checked in full before WriteType, so a false return has put nothing on the link
// and other messages around it stay intact.
bool Write(PacketStream& link, const Layout& layout, std::span<const Arg> values, const LayoutContext& context) {
  if (IsFlat(layout.nodes)) {
    if (!FitsFlat(layout.nodes, values)) {
      Trace("wire: the values given for %s do not fit its layout", std::string(layout.name).c_str());
      return false;
    }
    link.WriteType(layout.type);
    for (size_t i = 0; i < values.size(); ++i) Put(link, layout.nodes[i].kind, values[i]);
    return true;
  }
  // Conditions and counts make the number of values depend on the values themselves, so a trial
  // run without a link is the check. TradeOffer, for example, needs two values when the context
  // calls the object stackable and one otherwise.
  Writer check(nullptr, values, context);
  if (!check.Write(layout.nodes) || !check.UsedAll()) {
    Trace("wire: the values given for %s do not fit its layout", std::string(layout.name).c_str());
    return false;
  }
  link.WriteType(layout.type);
  // The result can be ignored because the trial run has just succeeded with the same values and
  // context. The context must not change its answers between the two runs.
  Writer(&link, values, context).Write(layout.nodes);
  return true;
}

// A type without a layout gives false with no trace line, unlike values that do not fit.
bool WriteMessage(PacketStream& link, uint8_t type, std::span<const Arg> values, const LayoutContext& context) {
  const Layout* layout = MessageLayout(type);
  return layout != nullptr && Write(link, *layout, values, context);
}

// The list's values live until the caller's full expression ends, which covers the whole write, so
// a view of them is enough.
bool WriteMessage(PacketStream& link, uint8_t type, std::initializer_list<Arg> values, const LayoutContext& context) {
  return WriteMessage(link, type, std::span<const Arg>(values.begin(), values.size()), context);
}

// Uses the command table. The same number can mean something else among the messages, such as 41
// or 173, so the two writers are not interchangeable.
bool WriteCommand(PacketStream& link, uint8_t type, std::initializer_list<Arg> values, const LayoutContext& context) {
  const Layout* layout = CommandLayout(type);
  return layout != nullptr && Write(link, *layout, std::span<const Arg>(values.begin(), values.size()), context);
}

}  // namespace wire
