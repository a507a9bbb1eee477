#pragma once
// How long the world ticks take: the last samples kept for the median and the worst case.
#include <cstddef>
#include <vector>

namespace server {

class TickStatistics {
public:
  static constexpr size_t kSamples = 100000;

  void Add(double seconds);
  size_t Count() const { return samples_.size(); }
  double Median() const;
  double Worst() const;
  // The samples from the first'th on: the ticks of one phase of a run.
  TickStatistics Since(size_t first) const;

private:
  std::vector<double> samples_;
};

}  // namespace server
