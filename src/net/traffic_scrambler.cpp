#include "net/traffic_scrambler.h"

#include <cstring>

#include "net/wire_constants.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

uint32_t Step(uint32_t value) {
  return value * kScramblerMultiplier + 1u;
}

// The plain keystream: one state step per byte. Also the tail of the lane-parallel form.
void ScramblePlain(uint8_t* bytes, size_t length, uint32_t& state) {
  uint32_t value = state;
  for (size_t i = 0; i < length; ++i) {
    value = Step(value);
    bytes[i] ^= static_cast<uint8_t>(value >> 16);
  }
  state = value;
}

#if defined(__SSE2__)
// Thirty-two lanes hold the states of thirty-two consecutive bytes. One multiply-add by the
// step's 32nd power moves each lane 32 bytes on (s -> A s + C, all modulo 2^32), so the lanes
// never wait on each other (eight independent multiply chains hide the multiply's latency) and
// the keystream stays the one the plain loop makes.
constexpr int kLanes = 32;
constexpr int kVectors = kLanes / 4;

struct Jump {
  uint32_t multiplier = 1;
  uint32_t increment = 0;
};

constexpr Jump JumpOf(int steps) {
  Jump jump;
  for (int i = 0; i < steps; ++i) {
    jump.multiplier *= kScramblerMultiplier;
    jump.increment = jump.increment * kScramblerMultiplier + 1u;
  }
  return jump;
}

constexpr Jump kJump = JumpOf(kLanes);

// The low 32 bits of each lane's product (SSE2 has only the even-lane 32 x 32 -> 64 multiply).
__m128i MultiplyLow(__m128i a, __m128i b) {
  const __m128i even = _mm_mul_epu32(a, b);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

// Bits 16..23 of sixteen states, in byte order.
__m128i KeyBytes(const __m128i* lanes) {
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i a = _mm_and_si128(_mm_srli_epi32(lanes[0], 16), low);
  const __m128i b = _mm_and_si128(_mm_srli_epi32(lanes[1], 16), low);
  const __m128i c = _mm_and_si128(_mm_srli_epi32(lanes[2], 16), low);
  const __m128i d = _mm_and_si128(_mm_srli_epi32(lanes[3], 16), low);
  return _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
}

void ScrambleLanes(uint8_t* bytes, size_t length, uint32_t& state) {
  alignas(16) uint32_t first[kLanes];
  uint32_t value = state;
  for (uint32_t& lane : first) lane = value = Step(value);
  __m128i lanes[kVectors];
  for (int v = 0; v < kVectors; ++v) lanes[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(first + 4 * v));
  const __m128i multiplier = _mm_set1_epi32(static_cast<int>(kJump.multiplier));
  const __m128i increment = _mm_set1_epi32(static_cast<int>(kJump.increment));
  size_t done = 0;
  for (;;) {
    auto* block = reinterpret_cast<__m128i*>(bytes + done);
    _mm_storeu_si128(block, _mm_xor_si128(_mm_loadu_si128(block), KeyBytes(lanes)));
    _mm_storeu_si128(block + 1, _mm_xor_si128(_mm_loadu_si128(block + 1), KeyBytes(lanes + 4)));
    done += kLanes;
    if (done + kLanes > length) break;
    for (__m128i& lane : lanes) lane = _mm_add_epi32(MultiplyLow(lane, multiplier), increment);
  }
  // The last lane holds the state after the last byte done.
  value = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(lanes[kVectors - 1], _MM_SHUFFLE(3, 3, 3, 3))));
  ScramblePlain(bytes + done, length - done, value);
  state = value;
}
#endif

}  // namespace

void ScrambleTraffic(uint8_t* bytes, size_t length, uint32_t& state) {
#if defined(__SSE2__)
  // Setting up the lanes costs about as much as a few dozen plain steps.
  if (length >= 2 * 32) {
    ScrambleLanes(bytes, length, state);
    return;
  }
#endif
  ScramblePlain(bytes, length, state);
}

uint16_t PayloadChecksum(const uint8_t* bytes, size_t length) {
  uint64_t sum = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Sum of absolute differences against zero adds sixteen bytes into two 64-bit lanes at a time.
  __m128i lanes = _mm_setzero_si128();
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= length; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    lanes = _mm_add_epi64(lanes, _mm_sad_epu8(block, zero));
  }
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  sum = halves[0] + halves[1];
#endif
  for (; i < length; ++i) sum += bytes[i];
  return static_cast<uint16_t>(sum);
}
