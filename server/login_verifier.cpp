/*
 * Runs a slow check on a worker thread. Submit queues a job, Run takes it out and stores its
 * result, and TakeResults hands the finished results over. One mutex guards the queue, the results
 * and the stopping flag; the condition variable wakes the worker and the eventfd wakes whoever
 * polls it.
 */
#include "server/login_verifier.h"

#include <sodium.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace server {
namespace {

void Wipe(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

}  // namespace

LoginVerifier::LoginVerifier(Check check) : check_(check), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  worker_ = std::thread([this] { Run(); });
}

LoginVerifier::~LoginVerifier() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Job& job : jobs_) Wipe(job.ticket);
    jobs_.clear();
  }
  work_.notify_one();
  worker_.join();
  if (wake_ >= 0) close(wake_);
}

bool LoginVerifier::Submit(int session, std::string hash, std::string ticket) {
  {
    std::lock_guard lock(mutex_);
    if (jobs_.size() >= kMaxWaiting || wake_ < 0) {
      Wipe(ticket);
      return false;
    }
    jobs_.push_back({session, std::move(hash), std::move(ticket)});
  }
  work_.notify_one();
  return true;
}

std::vector<LoginVerifier::Result> LoginVerifier::TakeResults() {
  // The worker adds a result and wakes under the same lock, so the descriptor is readable exactly
  // while results wait.
  std::vector<Result> taken;
  std::lock_guard lock(mutex_);
  uint64_t count = 0;
  // One read sets the counter back to 0 however many results were added, and the non-blocking
  // descriptor returns at once when there were none.
  if (wake_ >= 0 && read(wake_, &count, sizeof count) < 0) count = 0;
  taken.swap(results_);
  return taken;
}

size_t LoginVerifier::Waiting() {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void LoginVerifier::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The check runs without the lock, so Submit and TakeResults need not wait for it.
    lock.unlock();
    bool match = check_(job.hash, job.ticket);
    Wipe(job.ticket);
    lock.lock();
    results_.push_back({job.session, match});
    uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
      // Only a full counter fails, and then the loop is awake already.
    }
  }
}

}  // namespace server
