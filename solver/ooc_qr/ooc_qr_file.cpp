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
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct QrFileState {
  float buffer_bytes; // 0 until set: the default then
};

constinit QrFileState g_qrf = {0.0f};

struct Entry {
  int row, col;
  double value;
};

// Coefficients travel in chunks: each inserting thread fills one of its own, hands it on full
// and takes an empty one from the pool (blocking on a condition while none is free).
constexpr int kChunkBits = 12;
constexpr int kChunk = 1 << kChunkBits;
struct Chunk {
  int fill = 0;
  Entry entries[kChunk];
};

// Chunks handed on are gathered, in the order they came, into a round whose coefficients are
// added to the file once enough of them wait: each touched run of columns read and written once
// per round; then the round's chunks go back to the pool. The gathering runs on a thread of its
// own while the assembly goes on.
class Inserter {
public:
  Inserter(int n, double bytes, int threads) : n_(n), parts_(std::clamp(threads, 1, 8))
  {
    const double half = bytes / 2.0;
    const double columns = std::floor(half / (8.0 * n));
    width_ = columns >= n ? n : columns < 1 ? 1 : int(columns);
    // 16 bytes an entry and 4 of its place in the sorted order. The entries' half of the
    // buffer holds chunks for two rounds, so that the assembly can go on handing over a round's
    // worth while the last round goes to the file.
    // Never more entries than the matrix has: a large buffer gives a small matrix no more.
    const double entries = std::min(std::floor(half / 36.0), double(n) * double(n));
    capacity_ = entries < 4.0 * n ? size_t(4) * size_t(n)
                : entries > 1e8   ? size_t(100000000)
                                  : size_t(entries);
    group_.assign(size_t(n) * size_t(width_), 0.0);
    // A group as wide as the matrix holds it whole: the inserting threads add to it as an
    // in-core matrix (each row from one thread at a time) and the file is written once at the
    // end; no coefficient is queued.
    resident_ = width_ == n;
    // Never fewer than the threads that may each hold one while they fill it (the assembly's
    // inserting threads, at most eight, and the calling thread), with some to spare.
    const int chunks = resident_ ? 0 : std::max({32, 4 * threads, 2 * int(capacity_ / kChunk)});
    for (int k = 0; k < chunks; k++) {
      all_.push_back(std::make_unique<Chunk>());
      free_.push_back(all_.back().get());
    }
    if (!resident_)
      for (int h = 1; h < parts_; h++)
        helpers_.emplace_back([this, h] { help(h); });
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
    {
      std::lock_guard<std::mutex> lock(pool_mutex_);
      pool_stop_ = true;
    }
    pool_wake_.notify_all();
    for (std::thread &t : helpers_)
      t.join();
  }
  int width() const
  {
    return width_;
  }
  double *zeros()
  {
    return group_.data();
  }
  double *resident()
  {
    return resident_ ? group_.data() : nullptr;
  }
  // The file already holds coefficients (an earlier inserter's): a resident group starts
  // from them.
  void load()
  {
    if (resident_)
      ocf_read_columns(0, n_, group_.data());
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
      round_.push_back(c);
      round_entries_ += size_t(c->fill);
      // A round of half the chunks is added too: the threads never all wait for a chunk while
      // the round waits for theirs.
      if (round_entries_ >= capacity_ || 2 * round_.size() >= all_.size())
        apply();
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }
  // Runs body(0) .. body(parts - 1) at once (parts at most parts_), body(0) on the calling
  // thread and the others on the helpers, which wait on a condition between rounds.
  void in_parallel(int parts, const std::function<void(int)> &body)
  {
    if (parts > 1) {
      std::lock_guard<std::mutex> lock(pool_mutex_);
      job_ = &body;
      job_parts_ = parts;
      job_left_ = parts - 1;
      job_number_++;
      pool_wake_.notify_all();
    }
    body(0);
    if (parts > 1) {
      std::unique_lock<std::mutex> lock(pool_mutex_);
      pool_done_.wait(lock, [&] { return job_left_ == 0; });
      job_ = nullptr;
    }
  }
  // Helper h (1 .. parts_ - 1) takes part h of each job that has one.
  void help(int h)
  {
    long seen = 0;
    std::unique_lock<std::mutex> lock(pool_mutex_);
    for (;;) {
      pool_wake_.wait(lock, [&] { return pool_stop_ || job_number_ != seen; });
      if (pool_stop_)
        return;
      seen = job_number_;
      if (h >= job_parts_)
        continue;
      const std::function<void(int)> *body = job_;
      lock.unlock();
      (*body)(h);
      lock.lock();
      if (--job_left_ == 0)
        pool_done_.notify_all();
    }
  }

  // The waiting coefficients added to the file column by column, each column's in the order
  // they came (as the in-core matrix would take them). Only the columns they touch move: a run
  // of touched neighbours (at most a group wide) is read, added to and written back at once,
  // the columns between two runs stay on the disk. A large round is sorted and added on
  // several threads: each sorts a stretch of the coefficients, and each adds the coefficients
  // of columns of its own.
  void apply()
  {
    if (resident_) {
      if (ocf_is_open())
        ocf_write_columns(0, n_, group_.data());
      else
        ocf_open_filled(n_, group_.data());
      return;
    }
    if (round_.empty())
      return;
    // Entry k of the round's chunk c is coefficient (c << kChunkBits) + k.
    auto entry = [&](unsigned at) -> const Entry & {
      return round_[at >> kChunkBits]->entries[at & (kChunk - 1)];
    };
    const size_t count = round_.size();
    const int parts = round_entries_ >= size_t(1) << 18 ? parts_ : 1;
    const size_t columns = size_t(n_);
    // Counts of each column in each part's stretch, then where each part's entries of a column
    // go: after those of the earlier parts, so that every column keeps the order they came in.
    counts_.resize(size_t(parts) * columns);
    auto stretch = [&](int p, size_t *first, size_t *end) {
      *first = count * size_t(p) / size_t(parts);
      *end = count * size_t(p + 1) / size_t(parts);
    };
    in_parallel(parts, [&](int p) {
      size_t *at = counts_.data() + size_t(p) * columns;
      std::fill(at, at + columns, size_t(0));
      size_t first, end;
      stretch(p, &first, &end);
      for (size_t c = first; c < end; c++)
        for (int k = 0; k < round_[c]->fill; k++)
          at[size_t(round_[c]->entries[k].col)]++;
    });
    start_.assign(columns + 1, 0);
    size_t running = 0;
    for (size_t j = 0; j < columns; j++) {
      start_[j] = running;
      for (int p = 0; p < parts; p++) {
        size_t &at = counts_[size_t(p) * columns + j];
        const size_t here = at;
        at = running;
        running += here;
      }
    }
    start_[columns] = running;
    order_.resize(round_entries_);
    in_parallel(parts, [&](int p) {
      size_t *at = counts_.data() + size_t(p) * columns;
      size_t first, end;
      stretch(p, &first, &end);
      for (size_t c = first; c < end; c++)
        for (int k = 0; k < round_[c]->fill; k++)
          order_[at[size_t(round_[c]->entries[k].col)]++] = unsigned(c << kChunkBits) + unsigned(k);
    });
    for (int j = 0; j < n_;) {
      if (start_[size_t(j)] == start_[size_t(j) + 1]) {
        j++;
        continue;
      }
      int end = j + 1;
      while (end < n_ && end - j < width_ && start_[size_t(end)] != start_[size_t(end) + 1])
        end++;
      ocf_read_columns(j, end - j, group_.data());
      const size_t added = start_[size_t(end)] - start_[size_t(j)];
      const int share = added >= size_t(1) << 16 ? std::min(parts_, end - j) : 1;
      const int first_column = j;
      in_parallel(share, [&](int p) {
        const int from = first_column + (end - first_column) * p / share;
        const int to = first_column + (end - first_column) * (p + 1) / share;
        for (size_t k = start_[size_t(from)]; k < start_[size_t(to)]; k++) {
          const Entry &e = entry(order_[k]);
          group_[size_t(e.col - first_column) * size_t(n_) + size_t(e.row)] += e.value;
        }
      });
      ocf_write_columns(j, end - j, group_.data());
      j = end;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (Chunk *c : round_) {
      c->fill = 0;
      free_.push_back(c);
    }
    freed_.notify_all();
    round_.clear();
    round_entries_ = 0;
  }

  int n_, parts_, width_ = 1;
  size_t capacity_ = 0;
  std::vector<double> group_;
  std::vector<Chunk *> round_; // the chunks gathered since the last round was added
  size_t round_entries_ = 0;
  std::vector<unsigned> order_;
  std::vector<size_t> start_, counts_;
  std::vector<std::unique_ptr<Chunk>> all_;
  std::vector<Chunk *> free_;
  std::deque<Chunk *> full_;
  std::mutex mutex_;
  std::condition_variable work_, freed_, idle_;
  bool busy_ = false, stop_ = false;
  bool resident_ = false;
  std::thread applier_;
  // The helpers that sort and add a round with the applier.
  std::vector<std::thread> helpers_;
  std::mutex pool_mutex_;
  std::condition_variable pool_wake_, pool_done_;
  const std::function<void(int)> *job_ = nullptr;
  int job_parts_ = 0, job_left_ = 0;
  long job_number_ = 0;
  bool pool_stop_ = false;
};

std::atomic<Inserter *> g_inserter{nullptr};
std::atomic<long> g_generation{0};
std::mutex g_start; // counts inserters, so that a chunk of an earlier one is never used
std::mutex g_opening;
// ooc_qr_open has made the file (or the matrix in memory that becomes it), until the close.
std::atomic<bool> g_open{false};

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
// A solver worker kept for later runs hands its chunk on at the end of each run, as a thread
// that ends does.
[[maybe_unused]] const bool g_holder_hook =
    (tul_register_worker_end([] { t_holder.hand_on(); }), true);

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
  auto *ins = new Inserter(n, double(ooc_qr_buffer_bytes()), tul_thread_count());
  if (ocf_is_open())
    ins->load();
  g_inserter = ins;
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
  if (g_open.load())
    return;
  // The first coefficients may come from several threads at once: one creates the file while
  // the others wait for it.
  std::lock_guard<std::mutex> lock(g_opening);
  if (!ocf_is_open()) {
    start_inserter(n);
    // A matrix held whole in memory is written as the file's first contents at the flush.
    if (!g_inserter.load()->resident())
      ocf_open(n, g_inserter.load()->zeros(), g_inserter.load()->width());
  }
  g_open = true;
}

void
ooc_qr_close(void)
{
  end_inserter();
  ocf_close();
  g_open = false;
}

void
cinsert(int n, int i, int j, double v)
{
  ooc_qr_open(n);
  start_inserter(n);
  if (double *a = g_inserter.load()->resident()) {
    a[size_t(j) * size_t(n) + size_t(i)] += v;
    return;
  }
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
cinsert_many(int n, int count, const int *rows, const int *cols, const double *values)
{
  if (count <= 0)
    return;
  ooc_qr_open(n);
  start_inserter(n);
  Inserter *ins = g_inserter.load();
  if (double *a = ins->resident()) {
    for (int k = 0; k < count; k++)
      a[size_t(cols[k]) * size_t(n) + size_t(rows[k])] += values[k];
    return;
  }
  Holder &h = t_holder;
  for (int k = 0; k < count;) {
    if (!h.chunk || h.generation != g_generation) {
      h.chunk = ins->take();
      h.generation = g_generation;
    }
    const int run = std::min(kChunk - h.chunk->fill, count - k);
    Entry *to = h.chunk->entries + h.chunk->fill;
    for (int q = 0; q < run; q++)
      to[q] = {rows[k + q], cols[k + q], values[k + q]};
    h.chunk->fill += run;
    k += run;
    if (h.chunk->fill == kChunk) {
      ins->hand_on(h.chunk);
      h.chunk = nullptr;
    }
  }
}

int
ooc_qr_holds_matrix(int n)
{
  return n > 0 && std::floor(double(ooc_qr_buffer_bytes()) / 2.0 / (8.0 * n)) >= n;
}

double *
ooc_qr_resident_columns(int n)
{
  if (!ooc_qr_holds_matrix(n))
    return nullptr;
  // The matrix in memory comes before the file (made at the flush, on the flushing thread), so
  // that the assembly's threads may ask at once.
  start_inserter(n);
  return g_inserter.load()->resident();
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
ooc_qr_default_buffer_bytes(void)
{
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  const double half = pages > 0 && page > 0 ? double(pages) * double(page) / 2.0 : 0.0;
  return static_cast<float>(std::max(3.36e7, half));
}

float
ooc_qr_buffer_bytes(void)
{
  return g_qrf.buffer_bytes != 0.0f ? g_qrf.buffer_bytes : ooc_qr_default_buffer_bytes();
}
