#pragma once
// The server's data set: everything the client loads from Data/<server name>/ plus the two map
// files that only morvane-server reads.
//
// Files written into the data set folder:
//   File01  object types (4-byte prefix, then 2048 keyed records)
//   File02  tile table (count 6144, then 6144 x 304 bytes XORed with kTileTableXor)
//   File03  map 0 (the surface world), text format below
//   File04  map 1 (the dungeon), text format below
//   File05  chunk set A (2048 x 512 bytes, words permuted by kChunkWordOrder)
//   File06  chunk set B (same layout)
//   File07  animations (4-byte prefix, then 1024 keyed records)
//   File08  skills ("STORAGEMODULE_V1", then keyed records)
//
// Map file format (File03 / File04): plain ASCII text, one directive per line, fields separated by
// single spaces, lines end with '\n'. Lines starting with '#' are comments. In this order:
//
//   MORVANE-MAP 1                     format marker and version
//   map <number>                      0 or 1
//   size <width> <height>             in chunks, always 256 256
//   chunks                            followed by exactly <height> lines, each <width> decimal
//                                     chunk ids (the client's ids: bit 0x2000 selects set B)
//   start <x> <y>                     where a new character enters this map (tile coordinates)
//   light <x> <y> <type>              a fixed light source object (lamp post, brazier, fire)
//   object <x> <y> <type>             a fixed scenery object (pillar, fence, sign, ship)
//   creature <x> <y> <type> <wander>  a creature that respawns at (x, y); wander = tiles it may
//                                     stray from there
//   merchant <x> <y> <type> <shop> <name...>
//                                     a townsperson who keeps shop <shop>; name is the rest of
//                                     the line
//   sells <shop> <type> <price>       one line per item a shop offers (price in gold)
//   container <id> <x> <y> <type>     a fixed container (chest); <id> numbers it in this file
//   holds <id> <type> <quantity>      one line per item inside container <id>
//   bank <id>                         container <id> opens each player's own bank
//   book <id> <x> <y> <type> <title...>
//                                     a readable book lying at (x, y)
//   page <id> <text...>               one line per page of book <id>, in order; the text is
//                                     printable ASCII, "\n" inside it stands for a line break
//   portal <x> <y> <map> <to x> <to y>
//                                     stepping on (x, y) moves the player to (to x, to y) on <map>
//   end                               last line of the file
//
// Every x, y lies in 0..4095, every type in 0..2047. Names and texts contain no control characters.
#include <string>

namespace datagen {

// Writes the data set files listed above into dataSetFolder (which must exist). Returns false and
// traces the file name when a file cannot be written.
bool WriteWorldDataSet(const std::string& dataSetFolder);

}  // namespace datagen
