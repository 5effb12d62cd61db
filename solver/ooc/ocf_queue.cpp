// The transfer queue of the coefficient file: reads and writes carried out in order on a thread
// of their own, with waits for single transfers and for all of them.
#include "ooc/ocf_queue.h"

#include "ooc/ocf_file.h"

#include <chrono>

namespace {

double
seconds_since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// The thread may enter serve at once, which works because thread_ is declared last and the mutex,
// queue and counters are initialised before it.
OcfQueue::OcfQueue() : thread_([this] { serve(); }) {}

OcfQueue::~OcfQueue()
{
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock so that serve cannot test the condition, miss the change and then sleep
    // through the notification.
    stop_ = true;
  }
  asked_.notify_one();
  thread_.join();
}

int64_t
OcfQueue::read(int first, int count, double *buf)
{
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({false, first, count, buf});
  asked_.notify_one();
  // Tickets count requests from 1, and serve works in order, so ticket 3 is done once done_count_
  // reaches 3.
  return ++asked_count_;
}

int64_t
OcfQueue::write(int first, int count, const double *buf)
{
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back({true, first, count, const_cast<double *>(buf)});
  asked_.notify_one();
  return ++asked_count_;
}

void
OcfQueue::wait(int64_t ticket)
{
  const auto t0 = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return done_count_ >= ticket; });
  waited_ += seconds_since(t0);
}

void
OcfQueue::drain()
{
  int64_t last;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Requests queued after this snapshot are not waited for.
    last = asked_count_;
  }
  wait(last);
}

double
OcfQueue::busy_seconds()
{
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

int64_t
OcfQueue::bytes()
{
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

void
OcfQueue::serve()
{
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    asked_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty())
      return; // stopping, nothing left
    const Request r = queue_.front();
    queue_.pop_front();
    // The lock is dropped during the transfer so that callers can queue more work meanwhile.
    lock.unlock();
    const auto t0 = std::chrono::steady_clock::now();
    if (r.write)
      ocf_write_columns(r.first, r.count, r.buf);
    else
      ocf_read_columns(r.first, r.count, r.buf);
    const double took = seconds_since(t0);
    const int64_t moved = int64_t(r.count) * ocf_order() * int64_t(sizeof(double));
    lock.lock();
    busy_ += took;
    bytes_ += moved;
    done_count_++;
    // Waiters may hold different tickets, so all are woken and each checks its own.
    done_.notify_all();
  }
}
