#pragma once
// Checks closed accounts' login tickets against their slow hashes on a thread of its own, so that
// the loop never stands still for the tens of milliseconds one check takes while every other
// player waits. One worker is enough and is the point: each check is meant to be slow and takes
// tens of megabytes while it runs, and logins are rare. The queue is bounded, so a flood of
// logins is refused at once instead of piling up; a result wakes the loop through a descriptor it
// polls.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace server {

class LoginVerifier {
public:
  static constexpr size_t kMaxWaiting = 16;

  // The check itself: true when the ticket matches the stored hash.
  using Check = bool (*)(const std::string& hash, std::string_view ticket);

  struct Result {
    int session = 0;  // the number the check was asked for
    bool match = false;
  };

  explicit LoginVerifier(Check check);
  // Stops the worker after the check in progress; checks still waiting are dropped.
  ~LoginVerifier();
  LoginVerifier(const LoginVerifier&) = delete;
  LoginVerifier& operator=(const LoginVerifier&) = delete;

  // Queues a check; false when kMaxWaiting checks already wait (or the worker did not start).
  bool Submit(int session, std::string hash, std::string ticket);
  // The results finished since the last call, in the order they finished.
  std::vector<Result> TakeResults();
  // Readable while results wait to be taken; -1 when none could be made.
  int WakeDescriptor() const { return wake_; }
  size_t Waiting();

private:
  struct Job {
    int session;
    std::string hash;
    std::string ticket;  // a secret: wiped once checked
  };
  void Run();

  Check check_;
  int wake_ = -1;
  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<Job> jobs_;
  std::vector<Result> results_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace server
