// The coefficient file of the out-of-core QR program: insertion from many threads gathered on a
// thread of its own, and whole columns moved between the file and memory.
#include "ooc_qr/ooc_qr_file.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "ooc/ocf_file.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct QrFileState {
  float buffer_bytes;
};

constinit QrFileState g_qrf = {3.36e7f};

struct Entry {
  int row, col;
  double value;
};

// Coefficients travel in chunks: each inserting thread fills one of its own, hands it on full
// and takes an empty one from the pool (blocking on a condition while none is free).
constexpr int kChunk = 4096;
struct Chunk {
  int fill = 0;
  Entry entries[kChunk];
};

// Coefficients gathered from the chunks, in the order they came, are added to the file a
// group of columns at a time once enough of them wait: each touched group read and written
// once per round. The gathering runs on a thread of its own while the assembly goes on.
class Inserter {
public:
  Inserter(int n, double bytes, int threads) : n_(n)
  {
    const double half = bytes / 2.0;
    const double columns = std::floor(half / (8.0 * n));
    width_ = columns >= n ? n : columns < 1 ? 1 : int(columns);
    // 16 bytes an entry and 4 of its place in the sorted order.
    const double entries = std::floor(half / 20.0);
    capacity_ = entries < 4.0 * n ? size_t(4) * size_t(n)
                : entries > 1e8   ? size_t(100000000)
                                  : size_t(entries);
    group_.assign(size_t(n) * size_t(width_), 0.0);
    pending_.reserve(capacity_);
    const int chunks = std::max(8, 4 * threads);
    for (int k = 0; k < chunks; k++) {
      all_.push_back(std::make_unique<Chunk>());
      free_.push_back(all_.back().get());
    }
    applier_ = std::thread([this] { serve(); });
  }
  ~Inserter()
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    work_.notify_one();
    applier_.join();
  }
  int width() const
  {
    return width_;
  }
  double *zeros()
  {
    return group_.data();
  }

  Chunk *take()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    freed_.wait(lock, [&] { return !free_.empty(); });
    Chunk *c = free_.back();
    free_.pop_back();
    return c;
  }
  void hand_on(Chunk *c)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    full_.push_back(c);
    work_.notify_one();
  }
  void give_back(Chunk *c)
  {
    c->fill = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(c);
    freed_.notify_one();
  }
  // Every chunk handed on gathered and every gathered coefficient in the file.
  void finish()
  {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      idle_.wait(lock, [&] { return full_.empty() && !busy_; });
    }
    apply();
  }

private:
  void serve()
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return stop_ || !full_.empty(); });
      if (full_.empty())
        return;
      Chunk *c = full_.front();
      full_.pop_front();
      busy_ = true;
      lock.unlock();
      for (int k = 0; k < c->fill; k++) {
        if (pending_.size() == capacity_)
          apply();
        pending_.push_back(c->entries[k]);
      }
      c->fill = 0;
      lock.lock();
      free_.push_back(c);
      freed_.notify_one();
      busy_ = false;
      idle_.notify_all();
    }
  }
  // The waiting coefficients added to the file group by group, each group's in the order they
  // came (as the in-core matrix would take them).
  void apply()
  {
    if (pending_.empty())
      return;
    const int groups = (n_ - 1) / width_ + 1;
    std::vector<size_t> start(size_t(groups) + 1, 0);
    for (const Entry &e : pending_)
      start[size_t(e.col / width_) + 1]++;
    for (int g = 0; g < groups; g++)
      start[size_t(g) + 1] += start[size_t(g)];
    order_.resize(pending_.size());
    std::vector<size_t> at(start.begin(), start.end() - 1);
    for (size_t k = 0; k < pending_.size(); k++)
      order_[at[size_t(pending_[k].col / width_)]++] = unsigned(k);
    for (int g = 0; g < groups; g++) {
      if (start[size_t(g)] == start[size_t(g) + 1])
        continue;
      const int first = g * width_;
      const int count = std::min(width_, n_ - first);
      ocf_read_columns(first, count, group_.data());
      for (size_t k = start[size_t(g)]; k < start[size_t(g) + 1]; k++) {
        const Entry &e = pending_[order_[k]];
        group_[size_t(e.col - first) * size_t(n_) + size_t(e.row)] += e.value;
      }
      ocf_write_columns(first, count, group_.data());
    }
    pending_.clear();
  }

  int n_, width_ = 1;
  size_t capacity_ = 0;
  std::vector<double> group_;
  std::vector<Entry> pending_;
  std::vector<unsigned> order_;
  std::vector<std::unique_ptr<Chunk>> all_;
  std::vector<Chunk *> free_;
  std::deque<Chunk *> full_;
  std::mutex mutex_;
  std::condition_variable work_, freed_, idle_;
  bool busy_ = false, stop_ = false;
  std::thread applier_;
};

std::atomic<Inserter *> g_inserter{nullptr};
std::atomic<long> g_generation{0};
std::mutex g_start; // counts inserters, so that a chunk of an earlier one is never used

// The chunk a thread is filling. A thread that ends hands its chunk on.
struct Holder {
  Chunk *chunk = nullptr;
  long generation = 0;
  void hand_on()
  {
    Inserter *ins = g_inserter.load();
    if (chunk && generation == g_generation && ins) {
      if (chunk->fill > 0)
        ins->hand_on(chunk);
      else
        ins->give_back(chunk);
    }
    chunk = nullptr;
  }
  ~Holder()
  {
    hand_on();
  }
};

thread_local Holder t_holder;

// The inserter holds half the buffer in waiting coefficients and half in a group of columns:
// it lives from the first coefficient to the flush, so that the factorization has the buffer.
void
start_inserter(int n)
{
  if (g_inserter.load())
    return;
  std::lock_guard<std::mutex> lock(g_start);
  if (g_inserter.load())
    return;
  g_generation++;
  g_inserter = new Inserter(n, double(ooc_qr_buffer_bytes()), tul_thread_count());
}

void
end_inserter(void)
{
  Inserter *ins = g_inserter.exchange(nullptr);
  if (!ins)
    return;
  if (t_holder.generation == g_generation)
    t_holder.chunk = nullptr; // the inserter owns every chunk
  delete ins;
}

} // namespace

void
ooc_qr_open(int n)
{
  if (ocf_is_open())
    return;
  start_inserter(n);
  ocf_open(n, g_inserter.load()->zeros(), g_inserter.load()->width());
}

void
ooc_qr_close(void)
{
  end_inserter();
  ocf_close();
}

void
cinsert(int n, int i, int j, double v)
{
  ooc_qr_open(n);
  start_inserter(n);
  Holder &h = t_holder;
  if (!h.chunk || h.generation != g_generation) {
    h.chunk = g_inserter.load()->take();
    h.generation = g_generation;
  }
  h.chunk->entries[h.chunk->fill++] = {i, j, v};
  if (h.chunk->fill == kChunk) {
    g_inserter.load()->hand_on(h.chunk);
    h.chunk = nullptr;
  }
}

void
hand_on_coefficients(void)
{
  t_holder.hand_on();
}

void
flush_cache(void)
{
  if (!g_inserter)
    return;
  t_holder.hand_on();
  g_inserter.load()->finish();
  end_inserter();
}

void
GetCol(int j, int n, double *buf)
{
  assert(ocf_order() == n);
  (void)n;
  ocf_read_columns(j, 1, buf);
}

void
PutCol(int j, int n, const double *buf)
{
  assert(ocf_order() == n);
  (void)n;
  ocf_write_columns(j, 1, buf);
}

void
ooc_qr_set_buffer_bytes(double bytes)
{
  g_qrf.buffer_bytes = static_cast<float>(bytes);
}

float
ooc_qr_buffer_bytes(void)
{
  return g_qrf.buffer_bytes;
}
