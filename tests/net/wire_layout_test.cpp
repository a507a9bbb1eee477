// The wire layout table: every entry parses, values go out and come back through it unchanged,
// values that do not fit are refused whole, and every one of the client's command writers lays
// its command exactly as the table says.
#include "net/wire_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "support/wire_samples.h"

namespace {

// The payload a writer left in a link's send buffer (a link that is not connected keeps it).
std::vector<uint8_t> Payload(const PacketStream& link) {
  // The type byte comes first in the copy, still shifted by the link's type offset, and the field
  // bytes follow it.
  return {link.SendPayload(), link.SendPayload() + link.SendLength()};
}

// Decodes one message or command from bytes as written by a link with the given type offset.
bool Decode(const std::vector<uint8_t>& bytes, uint32_t offset, bool command, const wire::LayoutContext& context,
            wire::Fields& out, size_t& end) {
  // Empty input has to be turned away before the type byte is read from index 0.
  if (bytes.empty()) return false;
  // The cast makes the subtraction wrap modulo 256, so a type that passed 255 when the offset was
  // added still comes back: byte 3 with offset 5 gives type 254.
  const auto type = static_cast<uint8_t>(bytes[0] - offset);
  const wire::Layout* layout = command ? wire::CommandLayout(type) : wire::MessageLayout(type);
  if (layout == nullptr) return false;
  // Reading starts after the type byte. On success the end shows how far the layout reached, and
  // callers compare it with the size of the payload, since leftover bytes do not make this
  // function fail.
  end = 1;
  return wire::ReadFields(bytes, end, *layout, context, out);
}

// Values are compared in order and by the kind the expected argument has. A text is held against
// the text, a real against the real with no tolerance, and anything else against the whole number.
// The sizes must agree first, or the loop would index past the shorter list.
bool SameValues(const wire::Fields& fields, const std::vector<wire::Arg>& args) {
  if (fields.values.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const wire::Value& got = fields.values[i];
    const wire::Arg& want = args[i];
    if (want.isText ? got.text != want.text : want.isReal ? got.real != want.real : got.number != want.number)
      return false;
  }
  return true;
}

// Every type the client's dispatcher knows, in both directions, has its layout.
TEST(WireLayoutTest, EveryMessageAndCommandOfTheCatalogueHasALayout) {
  const std::set<int> messages = {
      1,   2,   3,   4,   5,   6,   8,   9,   10,  11,  12,  14,  20,  48,  184, 23,  31,  47,  49,  100, 101, 102,
      103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 114, 115, 127, 129, 137, 138, 140, 141, 144, 145, 170, 179,
      182, 183, 185, 81,  82,  83,  84,  85,  130, 131, 132, 139, 143, 173, 174, 67,  69,  70,  71,  78,  79,  97,
      98,  99,  116, 164, 165, 166, 169, 40,  41,  44,  45,  46,  51,  52,  53,  54,  66,  168, 175, 176, 38,  126};
  const std::set<int> commands = {15,  16,  17,  18,  178, 13,  184, 72,  34, 35, 36, 56, 117, 146, 76,
                                  121, 122, 87,  74,  120, 125, 95,  182, 88, 89, 90, 77, 92,  119, 96,
                                  93,  123, 181, 173, 86,  174, 80,  167, 24, 26, 25, 27, 28,  50,  59,
                                  60,  55,  64,  65,  58,  175, 177, 39,  41, 42, 43, 46};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  // Comparing for equality catches both a listed type without a layout and a layout whose type is
  // not listed.
  for (int type = 0; type < 256; ++type) {
    EXPECT_EQ(wire::MessageLayout(static_cast<uint8_t>(type)) != nullptr, messages.contains(type)) << type;
    EXPECT_EQ(wire::CommandLayout(static_cast<uint8_t>(type)) != nullptr, commands.contains(type)) << type;
  }
  // The lookups above go by type and would not show a second table entry for the same type. The
  // sets hold each type once, so an extra entry makes the sizes differ.
  EXPECT_EQ(wire::MessageLayouts().size(), messages.size());
  EXPECT_EQ(wire::CommandLayouts().size(), commands.size());
}

TEST(WireLayoutTest, MalformedLayoutTextsAreRefused) {
  // Among these are a name left empty after its colon, a repeat with nothing to repeat, a repeat
  // of zero, braces missing on one side, a condition with a single equals sign and a hexadecimal
  // number with a bad digit.
  const char* const bad[] = {"q",  "b:",  "3*",          "0*b",           "?{b}",    "?x==1",    "?x==1{b",       "b}",
                             "#b", "@b{", "?stack(){b}", "?family(t){b}", "?x=1{b}", "?x&&y{b}", "b:x ?x==0xZ{b}"};
  for (const char* text : bad) {
    // The error starts out empty for each text, so a message found afterwards must come from this
    // parse and not from the one before.
    std::vector<wire::Node> nodes;
    std::string error;
    EXPECT_FALSE(wire::ParseLayout(text, nodes, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::vector<wire::Node> nodes;
  std::string error;
  EXPECT_TRUE(wire::ParseLayout("b:k ?k==0x10&&k<20{2*{s d} #{z}} @i:id{f}", nodes, error)) << error;
  // Only the top level is counted: the field k, the condition and the @i:id part. The repeat and
  // the counted list sit inside the condition's braces and do not add to the 3.
  EXPECT_EQ(nodes.size(), 3u);
}

// What goes out comes back: every layout, every variant of its samples (which between them take
// each branch of its conditions), through the writer and then the reader of plain bytes.
TEST(WireLayoutTest, SamplesOfEveryLayoutComeBackUnchanged) {
  // Layout conditions can ask about types, objects and characters, which the payload does not
  // answer by itself. This context gives fixed answers, and the hints below hold ids that fall on
  // both sides of them.
  class Stacks final : public wire::LayoutContext {
  public:
    // Of the hinted types only 301 is odd and so stackable; 300, 302 and 3000 are not.
    bool IsStackableType(int64_t type) const override { return type % 2 == 1; }
    bool IsStackableObject(int64_t id) const override { return id == 41; }
    // The hinted types yield three different answers: 5 for 300, 4 for 301, and 0 for the other
    // two.
    int TypeFamily(int64_t type) const override { return type == 300 ? 5 : type == 301 ? 4 : 0; }
    bool IsOwnCharacter(int64_t id) const override { return id == 9; }
  } context;
  SampleHints hints;
  // These ids belong with the answers of the context above. Object 41 is stackable and 42 is not,
  // and character 9 is the player's own while 10 is not. If either side is changed alone, samples
  // may stop reaching one branch of a condition.
  hints.types = {300, 301, 302, 3000};
  hints.objects = {41, 42};
  hints.characters = {9, 10};
  for (bool command : {false, true}) {
    for (const wire::Layout* layout : command ? wire::CommandLayouts() : wire::MessageLayouts()) {
      for (int variant = 0; variant < SampleVariants(*layout, hints); ++variant) {
        // The same context picks the sample values, writes them and reads them back. With
        // different answers the writer and the reader could take different branches and disagree
        // about which fields follow.
        const std::vector<wire::Arg> values = SampleValues(*layout, variant, hints, context);
        PacketStream link(0, 0);
        ASSERT_TRUE(wire::Write(link, *layout, values, context)) << layout->name << " variant " << variant;
        const std::vector<uint8_t> bytes = Payload(link);
        wire::Fields fields;
        size_t end = 0;
        // Offset 0 is passed because this link was made with zeros, so its type byte is expected
        // to be the plain layout type.
        ASSERT_TRUE(Decode(bytes, 0, command, context, fields, end)) << layout->name << " variant " << variant;
        // Decoding can succeed and still leave bytes over, so the end is compared with the payload
        // size. A field written but not read would show up here.
        EXPECT_EQ(end, bytes.size()) << layout->name << " variant " << variant;
        EXPECT_TRUE(SameValues(fields, values)) << layout->name << " variant " << variant;
      }
    }
  }
}

TEST(WireLayoutTest, ConditionsDecideWhichFieldsFollow) {
  struct Case {
    uint8_t type;
    std::vector<wire::Arg> values;
    // The type byte is left out of this count, and the check below adds 1 for it.
    size_t bytes;  // payload bytes after the type
  };
  // The sums follow the fields in order. The notice text "saving" takes 7 bytes, its 6 letters and
  // one more to end it, and "page" takes 5 in the same way. The recipe list {3, 1500, 1, 1501, 0}
  // is a kind byte, then a 2-byte recipe and a 1-byte flag twice over. Flag 1 means another recipe
  // follows and flag 0 ends the list, so 7 bytes follow the type.
  const std::vector<Case> cases = {
      {kMsgServerNotice, {0, "saving"}, 1 + 7},
      {kMsgServerNotice, {3}, 1},
      {kMsgPlayerStatus, {0}, 2},
      {kMsgPlayerStatus, {0x0040, 0}, 2 + 3},             // an empty worn slot carries no type
      {kMsgPlayerStatus, {0x0040, 12, 1500}, 2 + 3 + 2},  // a worn object carries its type
      {kMsgTradeState, {2, 3000}, 1 + 2},                 // an invalid type ends the message
      {kMsgTradeState, {2, 2048, 4}, 1 + 2 + 1},          // 2048 reads on, not stackable here
      {kMsgTradeState, {4, 15}, 1 + 1},
      {kMsgRecipeList, {0}, 1},
      {kMsgRecipeList, {3, 1500, 1, 1501, 0}, 1 + 2 + 1 + 2 + 1},
      {kMsgPurchaseResult, {2, 100, 0}, 1 + 4 + 4},
      {kMsgPurchaseResult, {2, 100, 7, 1, 0, 3600}, 1 + 4 + 4 + 12},
      {kMsgStoreCatalogue, {1, 0}, 1 + 4},
      {kMsgBookText, {2}, 1},
      {kMsgBookText, {1, "page"}, 1 + 5},
  };
  for (const Case& c : cases) {
    PacketStream link(0, 0);
    ASSERT_TRUE(wire::WriteMessage(link, c.type, std::span<const wire::Arg>(c.values))) << int(c.type);
    // Only the length is checked here. That is enough to tell whether a condition let its fields
    // in; the values themselves are compared in the round trip over the samples.
    EXPECT_EQ(static_cast<size_t>(link.SendLength()), 1 + c.bytes) << int(c.type);
  }
}

TEST(WireLayoutTest, ValuesThatDoNotFitWriteNothing) {
  // One link takes every refused write in this test, so the single length check at the end shows
  // that none of them left a type byte or a first few fields behind.
  PacketStream link(0, 0);
  EXPECT_FALSE(wire::WriteMessage(link, kMsgChatLine, {1}));            // too few
  EXPECT_FALSE(wire::WriteMessage(link, kMsgChatLine, {1, "hi", 3}));   // too many
  EXPECT_FALSE(wire::WriteMessage(link, kMsgChatLine, {"1", "hi"}));    // a text for a number
  EXPECT_FALSE(wire::WriteMessage(link, kMsgChatLine, {1, 2}));         // a number for a text
  EXPECT_FALSE(wire::WriteMessage(link, kMsgServerNotice, {0}));        // kind 0 needs its text
  EXPECT_FALSE(wire::WriteMessage(link, kMsgRecipeList, {3, 1500}));    // a list without its end
  EXPECT_FALSE(wire::WriteMessage(link, static_cast<uint8_t>(0), {}));  // not a message
  EXPECT_EQ(link.SendLength(), 0);
}

TEST(WireLayoutTest, ANegativeOrOverlongCountIsRefused) {
  // A catalogue record whose bundle list claims a negative count, then a billion entries, in a
  // short frame: neither may read as a list at all.
  PacketStream link(0, 0);
  // This record is well formed and has to be accepted, because the test needs valid bytes to
  // damage. Its last three values are the list's single element 11, the required count 0 and the
  // closing id 0.
  ASSERT_TRUE(
      wire::WriteMessage(link, kMsgStoreCatalogue, {1, 5, 0, "n", "d", 1, 1, 0, 6, 0, 0, 0, 0, 1000, 1, 11, 0, 0}));
  std::vector<uint8_t> bytes = Payload(link);
  // The first count (bundle contents) sits 12 bytes before the end: one element, then the
  // required count, then the id 0 that ends the list.
  const size_t count = bytes.size() - 16;
  // The 16 bytes from the end are the 4-byte count and the 12 bytes after it. Finding 1 here
  // confirms the position, so a change to the layout stops the test before it alters some other
  // field.
  ASSERT_EQ(bytes[count], 1);
  for (const uint8_t top : {0xFF, 0x40}) {
    // The count is stored low byte first, so its fourth byte is the top one. With the low byte
    // still 1, top byte 0xFF makes the count 0xFF000001, or -16,777,215 as a signed number, and
    // 0x40 makes it 1,073,741,825. The second pass overwrites the same byte, so the two cases do
    // not mix.
    bytes[count + 3] = top;
    wire::Fields fields;
    size_t end = 0;
    EXPECT_FALSE(Decode(bytes, 0, false, wire::NoContext(), fields, end)) << int(top);
  }
}

// ---- the client's writers against the table

struct WriterCase {
  // The name serves only to label a failure. The write function runs on a fresh link, and the type
  // and values are what decoding that link's payload by the table must give.
  const char* name;
  std::function<void(PacketStream&)> write;
  uint8_t type;
  std::vector<wire::Arg> values;
};

// Only the question about objects is answered here, with yes for 41; the others keep the answers
// of the base class. A trade offer depends on it, since an amount goes out for a stackable object
// and is left off otherwise.
class Stackable41 final : public wire::LayoutContext {
public:
  bool IsStackableObject(int64_t id) const override { return id == 41; }
};
// The writer cases use lambdas that capture nothing, so the context they pass has to live at
// namespace scope.
const Stackable41 kKnows41;

TEST(WireLayoutTest, EveryClientWriterLaysItsCommandAsTheTableSays) {
  // Some cases hand a writer more than it may send, and their expected values show what must be
  // dropped. DropCancel gets 1, 2 and 3 but sends only its kind 0, DropOntoTile leaves out object
  // 81, and StoreUse with item 5 leaves out the name that item 2011 carries. Offering object 41
  // sends the amount 30, while object 42 goes without one.
  const std::vector<WriterCase> cases = {
      {"Login",
       [](PacketStream& l) { WriteLogin(l, "ticket", "00112233"); },
       kCmdLogin,
       {253, "", "ticket", "", "", "00112233"}},
      {"VersionRefused", [](PacketStream& l) { WriteVersionRefused(l); }, kCmdLogin, {251}},
      {"SelectCharacter", [](PacketStream& l) { WriteSelectCharacter(l, 2); }, kCmdSelectCharacter, {2}},
      {"CreateCharacter",
       [](PacketStream& l) { WriteCreateCharacter(l, 1, "Ann", 2, 3, 10, 11, 12, 13); },
       kCmdCreateCharacter,
       {1, "Ann", 2, 3, 10, 11, 12, 13}},
      {"DeleteCharacter", [](PacketStream& l) { WriteDeleteCharacter(l, 3); }, kCmdDeleteCharacter, {3}},
      {"CancelCreation", [](PacketStream& l) { WriteCancelCreation(l); }, kCmdCancelCreation, {}},
      {"SaveAcknowledge", [](PacketStream& l) { WriteSaveAcknowledge(l); }, kCmdCancelCreation, {1}},
      {"TypeOffsetAck", [](PacketStream& l) { WriteTypeOffsetAck(l, -5); }, kCmdTypeOffsetAck, {-5}},
      {"DataFileDigest", [](PacketStream& l) { WriteDataFileDigest(l, "abc"); }, kCmdDataFileDigest, {"abc"}},
      {"Move", [](PacketStream& l) { WriteMove(l, 8); }, kCmdMove, {8}},
      {"TargetObject", [](PacketStream& l) { WriteTargetObject(l, 0xABCDEF); }, kCmdTargetObject, {0xABCDEF}},
      {"TargetPlace", [](PacketStream& l) { WriteTargetPlace(l, -1, 4000); }, kCmdTargetPlace, {-1, 4000}},
      {"TargetCancel", [](PacketStream& l) { WriteTargetCancel(l); }, kCmdTargetCancel, {}},
      {"ChoosePlayer", [](PacketStream& l) { WriteChoosePlayer(l, 77); }, kCmdChoosePlayer, {77}},
      {"SetTarget", [](PacketStream& l) { WriteSetTarget(l, 0); }, kCmdSetTarget, {0}},
      {"TileMobile", [](PacketStream& l) { WriteTileMobile(l, 78); }, kCmdTileMobile, {78}},
      {"UseObject", [](PacketStream& l) { WriteUseObject(l, 79); }, kCmdUseObject, {79}},
      {"PickUp", [](PacketStream& l) { WritePickUp(l, true, 80); }, kCmdPickUp, {1, 80}},
      {"DropCancel", [](PacketStream& l) { WriteDrop(l, kDropCancel, 1, 2, 3); }, kCmdDrop, {0}},
      {"DropOntoObject", [](PacketStream& l) { WriteDrop(l, kDropOntoObject, 81, -1, -1); }, kCmdDrop, {1, 81, -1, -1}},
      {"DropOntoTile", [](PacketStream& l) { WriteDrop(l, kDropOntoTile, 81, 10, 12); }, kCmdDrop, {2, 10, 12}},
      {"DropFurther", [](PacketStream& l) { WriteDrop(l, kDropFurther, 81, 10, 12); }, kCmdDrop, {3}},
      {"TakeOff", [](PacketStream& l) { WriteTakeOff(l, 5); }, kCmdTakeOff, {5}},
      {"RaiseAttribute", [](PacketStream& l) { WriteRaiseAttribute(l, 3); }, kCmdRaiseAttribute, {3}},
      {"SpendExperience", [](PacketStream& l) { WriteSpendExperience(l, 9, 1000); }, kCmdSpendExperience, {9, 1000}},
      {"LookAtPlayer", [](PacketStream& l) { WriteLookAtPlayer(l, 82); }, kCmdLookAtPlayer, {82}},
      {"NameRequest", [](PacketStream& l) { WriteNameRequest(l, 83); }, kCmdNameRequest, {83}},
      {"RevealRowRequest", [](PacketStream& l) { WriteRevealRowRequest(l, 1, 7); }, kCmdRevealRowRequest, {1, 7}},
      {"Board", [](PacketStream& l) { WriteBoard(l, 84); }, kCmdBoard, {84}},
      {"Dock", [](PacketStream& l) { WriteDock(l, 85); }, kCmdDock, {85}},
      {"OpenBody", [](PacketStream& l) { WriteOpenBody(l); }, kCmdOpenBody, {}},
      {"AttackModeOn", [](PacketStream& l) { WriteAttackModeOn(l); }, kCmdAttackModeOn, {}},
      {"AttackModeOff", [](PacketStream& l) { WriteAttackModeOff(l); }, kCmdAttackModeOff, {}},
      {"PlayerAction", [](PacketStream& l) { WritePlayerAction(l, 4); }, kCmdPlayerAction, {4}},
      {"AlignmentLock", [](PacketStream& l) { WriteAlignmentLock(l, true); }, kCmdAlignmentLock, {1}},
      {"MessageBoxAnswer", [](PacketStream& l) { WriteMessageBoxAnswer(l, 0); }, kCmdMessageBoxAnswer, {0}},
      {"AmountAnswer", [](PacketStream& l) { WriteAmountAnswer(l, 30); }, kCmdAmountAnswer, {30}},
      {"PageGameMaster",
       [](PacketStream& l) { WritePageGameMaster(l, 100, 200, "help"); },
       kCmdPageGameMaster,
       {100, 200, "help"}},
      {"ChatSay", [](PacketStream& l) { WriteChatSay(l, 5, "hello %s"); }, kCmdChatSay, {5, "hello %s"}},
      {"ConversationAnswer", [](PacketStream& l) { WriteConversationAnswer(l, 2); }, kCmdConversationAnswer, {2}},
      {"BookClosed", [](PacketStream& l) { WriteBookClosed(l); }, kCmdBookClosed, {}},
      {"MakeRecipe", [](PacketStream& l) { WriteMakeRecipe(l, 1500); }, kCmdMakeRecipe, {1500}},
      {"TradeLock",
       [](PacketStream& l) { WriteTradeAction(l, kTradeLockOffer, 0, 0, kKnows41); },
       kCmdTradeAction,
       {1}},
      {"TradeOfferOne",
       [](PacketStream& l) { WriteTradeAction(l, kTradeOfferItem, 42, 0, kKnows41); },
       kCmdTradeAction,
       {2, 42}},
      {"TradeOfferStack",
       [](PacketStream& l) { WriteTradeAction(l, kTradeOfferItem, 41, 30, kKnows41); },
       kCmdTradeAction,
       {2, 41, 30}},
      // A non-stackable item offered once carries no amount, whatever amount the caller holds.
      {"TradeOfferOneOfOne",
       [](PacketStream& l) { WriteTradeAction(l, kTradeOfferItem, 42, 1, kKnows41); },
       kCmdTradeAction,
       {2, 42}},
      {"TradeTakeBack",
       [](PacketStream& l) { WriteTradeAction(l, kTradeTakeBack, 43, 0, kKnows41); },
       kCmdTradeAction,
       {4, 43}},
      {"ShopBuy", [](PacketStream& l) { WriteShopBuy(l, 86, 12); }, kCmdShopBuy, {86, 12}},
      {"ShopSell", [](PacketStream& l) { WriteShopSell(l, 87, 1); }, kCmdShopSell, {87, 1}},
      {"ShopLeave", [](PacketStream& l) { WriteShopLeave(l); }, kCmdShopLeave, {}},
      {"ShopSellList", [](PacketStream& l) { WriteShopSellList(l); }, kCmdShopSellList, {}},
      {"ShopBuyList", [](PacketStream& l) { WriteShopBuyList(l); }, kCmdShopBuyList, {}},
      {"GuildRequest", [](PacketStream& l) { WriteGuildRequest(l); }, kCmdGuildRequest, {}},
      {"GuildSetName", [](PacketStream& l) { WriteGuildSetName(l, "Knights"); }, kCmdGuildSetName, {"Knights"}},
      {"GuildSetTag", [](PacketStream& l) { WriteGuildSetTag(l, "KN"); }, kCmdGuildSetTag, {"KN"}},
      {"GuildRemoveMember", [](PacketStream& l) { WriteGuildRemoveMember(l, 88); }, kCmdGuildRemoveMember, {88}},
      {"GuildTransfer", [](PacketStream& l) { WriteGuildTransfer(l, 89); }, kCmdGuildTransfer, {89}},
      {"GuildDisband", [](PacketStream& l) { WriteGuildDisband(l); }, kCmdGuildDisband, {}},
      {"GuildLeave", [](PacketStream& l) { WriteGuildLeave(l); }, kCmdGuildLeave, {}},
      {"PetControlRequest", [](PacketStream& l) { WritePetControlRequest(l); }, kCmdPetControlRequest, {}},
      {"PetCommand", [](PacketStream& l) { WritePetCommand(l, 9, 2); }, kCmdPetCommand, {9, 2}},
      {"StoreRequest", [](PacketStream& l) { WriteStoreRequest(l); }, kCmdStoreRequest, {}},
      {"StorePurchase", [](PacketStream& l) { WriteStorePurchase(l, 2011); }, kCmdStorePurchase, {2011}},
      {"StoreRecurring", [](PacketStream& l) { WriteStoreRecurring(l, 5, true); }, kCmdStoreRecurring, {5, 1}},
      {"StoreUseRename",
       [](PacketStream& l) { WriteStoreUse(l, 2011, 0, "Newname"); },
       kCmdStoreUse,
       {2011, 0, "Newname"}},
      {"StoreUseOther", [](PacketStream& l) { WriteStoreUse(l, 5, 0, "ignored"); }, kCmdStoreUse, {5, 0}},
      {"TokenTransfer", [](PacketStream& l) { WriteTokenTransfer(l, "Bob", 25); }, kCmdTokenTransfer, {1, "Bob", 25}},
  };
  // Reading needs the same answers as the kKnows41 the trade writers were given. Without them the
  // amount 30 of object 41 would not be expected, and the end would fall short of the payload.
  const Stackable41 context;
  std::set<int> covered;
  for (const WriterCase& c : cases) {
    // A new link for each case keeps its buffer down to one command. This one is made without
    // arguments, so its type offset is asked of the link and taken off when decoding, rather than
    // assumed to be 0.
    PacketStream link;
    c.write(link);
    const std::vector<uint8_t> bytes = Payload(link);
    wire::Fields fields;
    size_t end = 0;
    ASSERT_TRUE(Decode(bytes, link.OutgoingTypeOffset(), true, context, fields, end)) << c.name;
    EXPECT_EQ(fields.type, c.type) << c.name;
    EXPECT_EQ(end, bytes.size()) << c.name << ": the writer wrote more than the table lays out";
    EXPECT_TRUE(SameValues(fields, c.values)) << c.name;
    // The decoded type is recorded, not the expected one, so the check after the loop counts only
    // commands that a writer really produced.
    covered.insert(fields.type);
  }
  // Every command of the table has a writer in the cases above.
  for (const wire::Layout* layout : wire::CommandLayouts()) EXPECT_TRUE(covered.contains(layout->type)) << layout->name;
}

}  // namespace
