/*
 * Builds argument lists that fit a layout in two passes. The first gathers, for each field named
 * in a condition, the values that make the condition true or false; the second walks the layout
 * again and emits one value per field, with the variant number choosing among them. Conditions in
 * the second pass are judged on the values already emitted, so the list has the same shape a
 * reader of it would follow.
 */
#include "support/wire_samples.h"

#include <algorithm>

namespace {

using Candidates = std::map<std::string_view, std::vector<int64_t>>;

// Keeps the order of first insertion, because a variant picks its candidate by index.
void AddCandidate(std::vector<int64_t>& list, int64_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void CollectTerm(const wire::Term& term, const SampleHints& hints, Candidates& out) {
  using Test = wire::Term::Test;
  // Leaves before the lookup below, which would otherwise create an empty candidate list under
  // this term's name.
  if (term.test == Test::kMore) return;
  std::vector<int64_t>& list = out[term.name];
  switch (term.test) {
    case Test::kEqual:
    case Test::kNotEqual:
    case Test::kLessEqual:
    case Test::kGreater:
      // The limit and its successor fall on opposite sides: for "less or equal 5", 5 holds and 6
      // does not.
      AddCandidate(list, term.value);
      AddCandidate(list, term.value + 1);
      break;
    case Test::kLess:
    case Test::kGreaterEqual:
      // Here the limit itself is on the far side: for "less than 5", 4 holds and 5 does not.
      AddCandidate(list, term.value - 1);
      AddCandidate(list, term.value);
      break;
    case Test::kBit:
      // The first candidate of a mask holds every bit tested, the second none, then each alone.
      if (list.empty()) list = {0, 0};
      list[0] |= term.value;
      AddCandidate(list, term.value);
      break;
    case Test::kStackable:
    case Test::kFamily:
      for (int64_t type : hints.types) AddCandidate(list, type);
      break;
    case Test::kStackableObject:
      for (int64_t object : hints.objects) AddCandidate(list, object);
      break;
    case Test::kNotSelf:
      for (int64_t character : hints.characters) AddCandidate(list, character);
      break;
    case Test::kMore:
      break;
  }
}

// Goes down into nested bodies too. Terms on the same field name share one list, wherever in the
// layout they stand.
void Collect(const std::vector<wire::Node>& nodes, const SampleHints& hints, Candidates& out) {
  for (const wire::Node& node : nodes) {
    for (const wire::Term& term : node.terms) CollectTerm(term, hints, out);
    Collect(node.body, hints, out);
  }
}

int64_t DefaultNumber(wire::Kind kind, size_t position) {
  // Varies the number with its place in the list, so that swapped neighbours show up: an int at
  // position 8 becomes 70001, one at position 9 becomes 70002.
  const auto spread = static_cast<int64_t>(position % 7);
  switch (kind) {
    case wire::Kind::kByte:
      return 1 + spread;
    case wire::Kind::kShort:
      return 300 + spread;
    case wire::Kind::kSignedShort:
      return -2 - spread;
    case wire::Kind::kInt:
      return 70000 + spread;
    case wire::Kind::kId:
      return 0x123456 + spread;
    default:
      return 0;
  }
}

class Maker {
public:
  // Keeps references to the candidates, hints and context, so all three must outlive the Maker.
  Maker(const Candidates& candidates, int variant, const SampleHints& hints, const wire::LayoutContext& context)
      : candidates_(candidates), variant_(variant), hints_(hints), context_(context) {}

  void Walk(const std::vector<wire::Node>& nodes) {
    for (const wire::Node& node : nodes) WalkNode(node);
  }
  // Moves the list out, so it is to be called once, after the walk.
  std::vector<wire::Arg> Take() { return std::move(values_); }

private:
  void WalkNode(const wire::Node& node) {
    switch (node.op) {
      case wire::Node::Op::kField:
        Field(node.kind, node.name);
        return;
      case wire::Node::Op::kRepeat:
        for (int i = 0; i < node.count; ++i) Walk(node.body);
        return;
      case wire::Node::Op::kCounted: {
        // Variants 0, 1 and 2 give lists of that length, then the cycle repeats.
        const int count = variant_ % 3;
        values_.emplace_back(count);
        for (int i = 0; i < count; ++i) Walk(node.body);
        return;
      }
      case wire::Node::Op::kUntilZero:
        // Records lead with a field that is not 0; the list ends with a 0 of that field.
        for (int i = 0; i < variant_ % 3; ++i) {
          // The added 1 keeps the lead from being the terminator: signed shorts run from -1 down
          // to -7, and a kind whose default is 0 gives 1.
          values_.emplace_back(DefaultNumber(node.kind, values_.size()) + 1);
          Walk(node.body);
        }
        values_.emplace_back(0);
        return;
      case wire::Node::Op::kWhen:
        // The terms are joined by "and": the first that fails skips the whole body.
        for (const wire::Term& term : node.terms)
          if (!Holds(term)) return;
        Walk(node.body);
        return;
    }
  }

  // Conditions on knowledge outside the message are left to the reader under test; the sample
  // takes the branch the hints say, so the values given match what that reader will expect.
  bool Holds(const wire::Term& term) const {
    using Test = wire::Term::Test;
    // A field that has not been emitted yet counts as 0, so a condition must come after the field
    // it tests.
    const int64_t value = Named(term.name);
    switch (term.test) {
      case Test::kEqual:
        return value == term.value;
      case Test::kNotEqual:
        return value != term.value;
      case Test::kLess:
        return value < term.value;
      case Test::kLessEqual:
        return value <= term.value;
      case Test::kGreater:
        return value > term.value;
      case Test::kGreaterEqual:
        return value >= term.value;
      case Test::kBit:
        return (value & term.value) != 0;
      case Test::kMore:
        // An optional tail is written in every variant.
        return true;
      case Test::kStackable:
        return context_.IsStackableType(value);
      case Test::kStackableObject:
        return context_.IsStackableObject(value);
      case Test::kFamily:
        return context_.TypeFamily(value) == term.value;
      case Test::kNotSelf:
        return !context_.IsOwnCharacter(value);
    }
    return false;
  }

  // A fixed hint wins over a candidate, and a candidate over the default. With three candidates,
  // variant 4 takes index 1. Strings and doubles are not remembered for later conditions.
  void Field(wire::Kind kind, std::string_view name) {
    if (kind == wire::Kind::kString) {
      values_.emplace_back(variant_ % 2 == 0 ? std::string_view("sample") : std::string_view(""));
      return;
    }
    if (kind == wire::Kind::kDouble) {
      values_.emplace_back(0.25 * (variant_ + 1));
      return;
    }
    int64_t value = DefaultNumber(kind, values_.size());
    if (auto fixed = hints_.fixed.find(name); fixed != hints_.fixed.end()) {
      value = fixed->second;
    } else if (auto found = candidates_.find(name); found != candidates_.end() && !found->second.empty()) {
      value = found->second[static_cast<size_t>(variant_) % found->second.size()];
    }
    // Inside a list the same name is overwritten by each record, so conditions see the current
    // record's value.
    named_[name] = value;
    values_.emplace_back(value);
  }

  int64_t Named(std::string_view name) const {
    auto found = named_.find(name);
    return found == named_.end() ? 0 : found->second;
  }

  const Candidates& candidates_;
  int variant_;
  const SampleHints& hints_;
  const wire::LayoutContext& context_;
  std::map<std::string_view, int64_t> named_;
  std::vector<wire::Arg> values_;
};

}  // namespace

// The fields move through their lists side by side rather than in every combination, so the
// longest list sets the number. Lists of 2 and 5 candidates need 5 variants.
int SampleVariants(const wire::Layout& layout, const SampleHints& hints) {
  Candidates candidates;
  Collect(layout.nodes, hints, candidates);
  size_t most = 3;  // empty, one and two elements of a list
  for (const auto& [name, list] : candidates) most = std::max(most, list.size());
  return static_cast<int>(most);
}

// Variants count from 0 to SampleVariants - 1. The candidates are gathered again on each call, so
// the hints must be the same ones that gave the count.
std::vector<wire::Arg> SampleValues(const wire::Layout& layout, int variant, const SampleHints& hints,
                                    const wire::LayoutContext& context) {
  Candidates candidates;
  Collect(layout.nodes, hints, candidates);
  Maker maker(candidates, variant, hints, context);
  maker.Walk(layout.nodes);
  return maker.Take();
}
