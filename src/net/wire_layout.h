#pragma once
// The layouts of every message on the link, both directions, written once as data: the server's
// messages and the client's commands, type -> fields in order, conditional fields included. The
// server's writers and readers and the test peers encode and decode through these tables; the
// client's own writers and handlers are checked against them by a test, so no layout is written
// twice and none can drift.
//
// A layout is a short text, read once when first asked for:
//   b byte   w short   s signed short   i signed int   d id (3 bytes)   f double   z string
//   k:name             a field whose value later conditions refer to
//   N*k  N*{...}       N times in a row
//   #{...}             an int count n, then n times
//   @k:name{...}       records led by a field k that is not 0; a lead of 0 ends the list
//   ?cond{...}         the fields inside only when cond holds; cond is one or more terms joined
//                      with &&: name==N, name!=N, name<N, name<=N, name>N, name>=N, name&N (a bit
//                      of a mask), stack(name) (the type is stackable), stackobj(name) (the
//                      object's type is stackable), family(name)==N, notself(name) (the id is not
//                      the reader's own character), more (the frame holds another byte)
// Numbers may be written in decimal or 0x hexadecimal.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PacketStream;

namespace wire {

enum class Kind : uint8_t { kByte, kShort, kSignedShort, kInt, kId, kDouble, kString };

struct Node;

// One parsed layout; built once, never freed (the tables live as long as the program).
struct Layout {
  uint8_t type = 0;
  std::string_view name;    // the message's or command's name, for traces and tests
  std::string_view source;  // the layout text it was read from
  std::vector<Node> nodes;
  int minimumSize = 0;  // bytes of the fields that are always present
};

// What a layout's conditions need to know beyond the message's own bytes. Each end answers from
// its own knowledge: the client from its type table and object database, the server from its
// world, a test peer from what its test told it.
class LayoutContext {
public:
  virtual ~LayoutContext() = default;
  virtual bool IsStackableType(int64_t /*type*/) const { return false; }
  virtual bool IsStackableObject(int64_t /*id*/) const { return false; }
  virtual int TypeFamily(int64_t /*type*/) const { return 0; }
  virtual bool IsOwnCharacter(int64_t /*id*/) const { return false; }
};

// The context that knows nothing: nothing is stackable, no family, nobody is the reader.
const LayoutContext& NoContext();

// A field value as written: a number (every integer kind and ids), a double, or a text.
struct Arg {
  Arg(std::integral auto value) : number(static_cast<int64_t>(value)) {}
  Arg(double value) : real(value), isReal(true) {}
  Arg(std::string_view value) : text(value), isText(true) {}
  Arg(const char* value) : text(value), isText(true) {}
  Arg(const std::string& value) : text(value), isText(true) {}

  int64_t number = 0;
  double real = 0;
  std::string_view text;
  bool isReal = false;
  bool isText = false;
};

// A field value as read, with the name its layout gave it (empty when unnamed).
struct Value {
  Kind kind = Kind::kByte;
  std::string_view name;
  int64_t number = 0;  // bytes, shorts (signed shorts sign-extended), ints (signed), ids
  double real = 0;
  std::string text;
};

// The fields of one decoded message or command, in wire order.
struct Fields {
  uint8_t type = 0;
  std::vector<Value> values;

  // The last field of that name (0 / empty when there is none).
  int64_t Number(std::string_view name) const;
  const std::string& Text(std::string_view name) const;
  // By position among all fields.
  int64_t NumberAt(size_t index) const { return index < values.size() ? values[index].number : 0; }
  const std::string& TextAt(size_t index) const;
};

// The layout of a server message or a client command; null when the type is not one.
const Layout* MessageLayout(uint8_t type);
const Layout* CommandLayout(uint8_t type);
// Every layout of the table, in type order.
std::span<const Layout* const> MessageLayouts();
std::span<const Layout* const> CommandLayouts();

// Reads a message's or command's fields (its type already read) from the head frame of link.
// False when the bytes do not fit the layout (the link's own failure rules apply to underflow and
// bad strings, so a short frame also drops the link).
bool ReadFields(PacketStream& link, const Layout& layout, const LayoutContext& context, Fields& out);

// The same over plain bytes (a frame's payload), from offset; offset moves past what was read.
bool ReadFields(std::span<const uint8_t> bytes, size_t& offset, const Layout& layout, const LayoutContext& context,
                Fields& out);

// Writes the type and then the values, in wire order, as the layout lays them out; the values of
// absent conditional fields are simply not given. Nothing is written and false is returned when the
// values do not fit the layout (too few, too many, a text where a number belongs).
bool Write(PacketStream& link, const Layout& layout, std::span<const Arg> values,
           const LayoutContext& context = NoContext());
bool WriteMessage(PacketStream& link, uint8_t type, std::initializer_list<Arg> values,
                  const LayoutContext& context = NoContext());
bool WriteMessage(PacketStream& link, uint8_t type, std::span<const Arg> values,
                  const LayoutContext& context = NoContext());
bool WriteCommand(PacketStream& link, uint8_t type, std::initializer_list<Arg> values,
                  const LayoutContext& context = NoContext());

// ---- the parsed form, for tools that walk a layout (the tests' sample makers)
struct Term {
  enum class Test : uint8_t {
    kEqual,
    kNotEqual,
    kLess,
    kLessEqual,
    kGreater,
    kGreaterEqual,
    kBit,
    kStackable,
    kStackableObject,
    kFamily,
    kNotSelf,
    kMore
  };
  Test test = Test::kEqual;
  std::string_view name;
  int64_t value = 0;
};

struct Node {
  enum class Op : uint8_t { kField, kRepeat, kCounted, kUntilZero, kWhen };
  Op op = Op::kField;
  Kind kind = Kind::kByte;  // kField, and the lead field of kUntilZero
  std::string_view name;    // kField, kUntilZero
  int count = 0;            // kRepeat
  std::vector<Term> terms;  // kWhen: all must hold
  std::vector<Node> body;   // kRepeat, kCounted, kUntilZero, kWhen
};

// Parses a layout text; false (with a reason) when it is not well formed. The tables are parsed
// with it once; a test parses every entry.
bool ParseLayout(std::string_view source, std::vector<Node>& nodes, std::string& error);

}  // namespace wire
