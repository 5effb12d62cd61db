// Transfers of the coefficient file on a thread of their own, carried out one after another in
// the order they were asked for, so that a read asked after a write of the same columns sees
// what was written. The asking thread goes on computing and blocks (on a condition, never
// spinning) only when it needs a transfer that is not done yet.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class OcfQueue {
public:
  OcfQueue();
  ~OcfQueue(); // finishes every transfer asked for, then ends the thread
  OcfQueue(const OcfQueue &) = delete;
  OcfQueue &operator=(const OcfQueue &) = delete;

  /// Asks for count columns from column first on into buf (n * count doubles, untouched by the
  /// caller until waited for); returns the ticket to wait for.
  int64_t read(int first, int count, double *buf);
  /// Asks for count columns from buf to the file; buf stays unchanged until waited for.
  int64_t write(int first, int count, const double *buf);
  /// Blocks until the transfer of ticket and every one asked before it are done.
  void wait(int64_t ticket);
  /// Blocks until everything asked for is done.
  void drain();

  /// Seconds the asking thread spent blocked in wait and drain.
  double wait_seconds() const
  {
    return waited_;
  }
  /// Seconds the transfer thread spent transferring, and the bytes it moved.
  double busy_seconds();
  int64_t bytes();

private:
  struct Request {
    bool write;
    int first, count;
    double *buf;
  };
  void serve();

  std::mutex mutex_;
  std::condition_variable asked_, done_;
  std::deque<Request> queue_;
  int64_t asked_count_ = 0, done_count_ = 0;
  bool stop_ = false;
  double waited_ = 0.0, busy_ = 0.0;
  int64_t bytes_ = 0;
  std::thread thread_;
};
