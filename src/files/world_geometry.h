#pragma once
// The shape of the world, shared by the client, the local server and the data builder: two maps
// (0 the surface, 1 the dungeon), each 4096 x 4096 tiles laid out as 256 x 256 chunks of 16 x 16
// tiles. A chunk's cells are numbered row by row (cell = row * 16 + column).
constexpr int kWorldMapCount = 2;
constexpr int kChunkTiles = 16;
constexpr int kChunkCells = kChunkTiles * kChunkTiles;
constexpr int kMapChunks = 256;
constexpr int kMapTiles = kMapChunks * kChunkTiles;

// Chunk ids as the maps and the server name them: two sets of 2048 chunk designs (set A for the
// surface, set B for the dungeon); bit 0x2000 selects set B, the low 13 bits the chunk.
constexpr int kChunksPerSet = 2048;
constexpr int kChunkSetB = 0x2000;
