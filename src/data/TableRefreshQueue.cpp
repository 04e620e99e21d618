/*
 * Moves each parse to a single worker thread and hands its result back to the frame thread. A job
 * sits in two queues at once: one feeds the worker, the other keeps arrival order for applying.
 * One mutex guards both queues, the generation counter and the job fields that the two threads
 * share.
 */
#include "data/TableRefreshQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/app/FrameHooks.h"

namespace {

struct Job {
  TableRefreshQueue::Parse parse;
  TableRefreshQueue::Apply apply;
  std::shared_ptr<void> hold;
  // Stamped at submit; a job whose number differs from the worker's current one has been dropped.
  unsigned generation = 0;
  bool done = false;
};

class Worker {
 public:
  // The flag is set under the lock so the worker cannot miss it between its check and its sleep.
  // The join waits for a parse in progress; queued ones are not started.
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Submit(std::shared_ptr<Job> job) {
    std::lock_guard<std::mutex> lock(m_);
    job->generation = generation_;
    jobs_.push_back(job);
    todo_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    cv_.notify_one();
  }

  // The oldest job when it is parsed; older jobs are applied first so the order holds.
  std::shared_ptr<Job> TakeDone() {
    std::lock_guard<std::mutex> lock(m_);
    while (!jobs_.empty() && jobs_.front()->generation != generation_) jobs_.pop_front();
    if (jobs_.empty() || !jobs_.front()->done) return nullptr;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
  }

  int Pending() {
    std::lock_guard<std::mutex> lock(m_);
    int n = 0;
    for (auto& j : jobs_) n += j->generation == generation_ ? 1 : 0;
    return n;
  }

  // Dropped jobs stay in the arrival queue until TakeDone discards them. A parse already running
  // finishes, but its result is not applied.
  void Drop() {
    std::lock_guard<std::mutex> lock(m_);
    ++generation_;
    todo_.clear();
    for (auto& j : jobs_) j->hold.reset();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    while (true) {
      cv_.wait(lock, [this] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      auto job = std::move(todo_.front());
      todo_.pop_front();
      // Parsing runs unlocked, so the frame thread can submit and poll meanwhile.
      lock.unlock();
      TableRefreshQueue::Apply apply = job->parse ? job->parse() : nullptr;
      lock.lock();
      job->parse = nullptr;
      job->apply = std::move(apply);
      job->done = true;
    }
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Job>> todo_;  // waiting for the worker
  std::deque<std::shared_ptr<Job>> jobs_;  // every job not yet applied, in arrival order
  unsigned generation_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: started after the rest exists, joined before it goes
};

Worker& W() {
  static Worker w;
  return w;
}

}  // namespace

void TableRefreshQueue::Submit(Parse parse, std::shared_ptr<void> hold) {
  // The static makes the first Submit register the frame hook, and later ones skip it.
  static const int hook = engine::FrameHooks::AddPreUpdate([] { TableRefreshQueue::Poll(); });
  (void)hook;
  auto job = std::make_shared<Job>();
  job->parse = std::move(parse);
  job->hold = std::move(hold);
  W().Submit(std::move(job));
}

void TableRefreshQueue::Poll() {
  auto job = W().TakeDone();
  // The lock is already released here, so an apply step may itself submit or drop.
  if (job && job->apply) job->apply();
}

int TableRefreshQueue::Pending() { return W().Pending(); }

void TableRefreshQueue::DropPending() { W().Drop(); }
