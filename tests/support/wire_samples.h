#pragma once
// Sample values for any layout of the wire table, made by walking the layout: each variant picks
// other values for the fields that conditions test, so that together the variants take every
// branch of a layout (each bit of a mask, both sides of each comparison, empty and longer lists).
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "net/wire_layout.h"

struct SampleHints {
  // Values to try for fields that the reader's own knowledge decides on: types for stack() and
  // family(), objects for stackobj(), the reader's character and another id for notself().
  std::vector<int64_t> types;
  std::vector<int64_t> objects;
  std::vector<int64_t> characters;
  // Fields that must hold one value whatever the variant (a marker the reader insists on).
  std::map<std::string_view, int64_t> fixed;
};

// How many variants it takes to go through every candidate of every tested field.
int SampleVariants(const wire::Layout& layout, const SampleHints& hints);

// The values of one variant, in wire order, ready for wire::Write with the same context: the
// branches that depend on the reader's knowledge are taken as context answers them.
std::vector<wire::Arg> SampleValues(const wire::Layout& layout, int variant, const SampleHints& hints,
                                    const wire::LayoutContext& context = wire::NoContext());
