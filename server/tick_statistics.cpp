/*
 * Collects tick durations up to a fixed cap, ignoring further ones, and computes the figures from
 * them on request; with no samples they are 0.
 */
#include "server/tick_statistics.h"

#include <algorithm>

namespace server {

void TickStatistics::Add(double seconds) {
  if (samples_.size() < kSamples) samples_.push_back(seconds);
}

double TickStatistics::Median() const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  // Four samples give index 2, the upper middle; the copy keeps samples_ in order for Since.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
  return sorted[sorted.size() / 2];
}

double TickStatistics::Worst() const {
  return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end());
}

TickStatistics TickStatistics::Since(size_t first) const {
  TickStatistics later;
  if (first < samples_.size()) later.samples_.assign(samples_.begin() + static_cast<long>(first), samples_.end());
  return later;
}

}  // namespace server
