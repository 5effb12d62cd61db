// Per-thread working state of the integration modules: its registry, and worker threads that
// start with a copy of the starting thread's state.
#include "base/tul_threads.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Registered {
  void *(*address)(void);
  size_t bytes;
};

// Never destroyed: a run may end (exit) while workers still start up and read it.
std::vector<Registered> &
registry()
{
  static std::vector<Registered> *r = new std::vector<Registered>;
  return *r;
}

struct WorkerCapture {
  std::string text;
  int errors = 0;
  FILE *stream = nullptr;
};

thread_local WorkerCapture *t_capture = nullptr;

ssize_t
capture_write(void *cookie, const char *buffer, size_t size)
{
  static_cast<WorkerCapture *>(cookie)->text.append(buffer, size);
  return static_cast<ssize_t>(size);
}

// One run of the workers: the state they start from (none: they keep theirs), the body, and how
// many take part.
struct Job {
  const std::vector<std::vector<char>> *snapshot = nullptr;
  const std::function<void(int)> *body = nullptr;
  int workers = 0;
};

// The workers are kept from run to run: a new thread costs the starting thread the mapping of
// its stack and thread storage, and its end the unmapping, and each new thread would make its
// heap state and caches anew. Between runs they sleep on a condition variable. Never
// destroyed: the process may exit while they sleep.
struct Pool {
  pid_t process = getpid(); // a forked process has none of the workers
  std::mutex run;           // one run at a time
  std::mutex lock;
  std::condition_variable start, done;
  std::vector<pthread_t> threads;
  unsigned long generation = 0; // counts the runs started and the stop requests
  bool stopping = false;
  Job job;
  int remaining = 0; // workers of the current run still busy
  std::vector<std::vector<char>> snapshot;
};

// Ends the kept workers; the caller holds p.run.
void
stop_kept_workers(Pool &p)
{
  std::vector<pthread_t> threads;
  {
    std::lock_guard<std::mutex> hold(p.lock);
    threads.swap(p.threads);
    p.stopping = true;
    p.generation++;
  }
  p.start.notify_all();
  for (pthread_t id : threads)
    pthread_join(id, nullptr);
  std::lock_guard<std::mutex> hold(p.lock);
  p.stopping = false;
}

Pool &pool();

// Before a fork the kept workers are ended when no run is going on: the new process would
// have none of them, and what they hold in their thread storage would be lost there.
void
end_workers_before_fork(void)
{
  Pool &p = pool();
  std::unique_lock<std::mutex> running(p.run, std::try_to_lock);
  if (running.owns_lock() && p.process == getpid())
    stop_kept_workers(p);
}

Pool &
pool()
{
  static Pool *p = [] {
    pthread_atfork(end_workers_before_fork, nullptr, nullptr);
    return new Pool;
  }();
  return *p;
}

std::vector<void (*)(void)> &
end_hooks()
{
  static std::vector<void (*)(void)> *h = new std::vector<void (*)(void)>;
  return *h;
}

struct Launch {
  int index;
  unsigned long generation; // the last one the thread has seen
};

// Runs the body of one worker with the given starting state, holding back what it prints.
void
run_body(WorkerCapture &capture, const Job &job, int index)
{
  const std::vector<Registered> &r = registry();
  if (job.snapshot)
    for (size_t k = 0; k < r.size(); k++)
      memcpy(r[k].address(), (*job.snapshot)[k].data(), r[k].bytes);
  capture.text.clear();
  capture.errors = 0;
  t_capture = &capture;
  (*job.body)(index);
  t_capture = nullptr;
  for (void (*hook)(void) : end_hooks())
    hook();
}

void
open_capture(WorkerCapture &capture)
{
  cookie_io_functions_t io = {nullptr, capture_write, nullptr, nullptr};
  capture.stream = fopencookie(&capture, "w", io);
  if (!capture.stream)
    abort();
  setvbuf(capture.stream, nullptr, _IONBF, 0);
}

void *
pool_main(void *arg)
{
  const Launch launch = *static_cast<Launch *>(arg);
  delete static_cast<Launch *>(arg);
  WorkerCapture capture;
  open_capture(capture);
  Pool &p = pool();
  unsigned long seen = launch.generation;
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(p.lock);
      p.start.wait(hold, [&] { return p.generation != seen; });
      seen = p.generation;
      if (p.stopping)
        break;
      if (launch.index >= p.job.workers)
        continue;
      job = p.job;
    }
    run_body(capture, job, launch.index);
    std::lock_guard<std::mutex> hold(p.lock);
    if (--p.remaining == 0)
      p.done.notify_all();
  }
  fclose(capture.stream);
  return nullptr;
}

// Workers of a run that cannot use the kept ones (one started from a worker): threads of their
// own, ended with the run.
struct Start {
  const Job *job;
  int index;
};

void *
worker_main(void *arg)
{
  const Start &s = *static_cast<Start *>(arg);
  WorkerCapture capture;
  open_capture(capture);
  run_body(capture, *s.job, s.index);
  fclose(capture.stream);
  return nullptr;
}

// The stack the recursion of the integration needs.
constexpr size_t worker_stack = size_t(64) << 20;

int g_thread_setting = 0;

// A count from the environment: digits only, from 1 up; anything else gives 0.
int
count_from_environment(const char *name)
{
  const char *text = getenv(name);
  if (!text || !*text)
    return 0;
  long value = 0;
  for (const char *p = text; *p; p++) {
    if (*p < '0' || *p > '9')
      return 0;
    value = value * 10 + (*p - '0');
    if (value > 1000000)
      return 0;
  }
  return static_cast<int>(value);
}

struct HeapStates {
  std::mutex lock;
  std::vector<const void *> objects;
};

HeapStates &
heap_states()
{
  static HeapStates *h = new HeapStates;
  return *h;
}

} // namespace

void
tul_keep_heap_state(const void *object)
{
  HeapStates &h = heap_states();
  std::lock_guard<std::mutex> hold(h.lock);
  h.objects.push_back(object);
}

void
tul_drop_heap_state(const void *object)
{
  HeapStates &h = heap_states();
  std::lock_guard<std::mutex> hold(h.lock);
  for (size_t k = 0; k < h.objects.size(); k++)
    if (h.objects[k] == object) {
      h.objects[k] = h.objects.back();
      h.objects.pop_back();
      return;
    }
}

bool
tul_register_thread_state(void *(*address)(void), size_t bytes)
{
  registry().push_back({address, bytes});
  return true;
}

void
tul_register_worker_end(void (*hook)(void))
{
  end_hooks().push_back(hook);
}

namespace {

// The registered state of the calling thread copied into snapshot.
void
take_snapshot(std::vector<std::vector<char>> &snapshot)
{
  const std::vector<Registered> &r = registry();
  snapshot.resize(r.size());
  for (size_t k = 0; k < r.size(); k++) {
    snapshot[k].resize(r[k].bytes);
    memcpy(snapshot[k].data(), r[k].address(), r[k].bytes);
  }
}

void
run(int workers,
    const std::function<void(int)> &body,
    const std::function<void()> &meanwhile,
    bool with_state)
{
  Job job;
  job.body = &body;
  job.workers = workers > 0 ? workers : 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, worker_stack);
  Pool &p = pool();
  std::unique_lock<std::mutex> running(p.run, std::defer_lock);
  if (tul_in_worker() || p.process != getpid() || !running.try_lock()) {
    std::vector<std::vector<char>> snapshot;
    if (with_state) {
      take_snapshot(snapshot);
      job.snapshot = &snapshot;
    }
    std::vector<Start> starts(static_cast<size_t>(job.workers));
    std::vector<pthread_t> threads(static_cast<size_t>(job.workers));
    for (int w = 0; w < job.workers; w++) {
      starts[size_t(w)] = {&job, w};
      if (pthread_create(&threads[size_t(w)], &attr, worker_main, &starts[size_t(w)]) != 0) {
        fprintf(stderr, " cannot start a worker thread\n");
        abort();
      }
    }
    pthread_attr_destroy(&attr);
    meanwhile();
    for (int w = 0; w < job.workers; w++)
      pthread_join(threads[size_t(w)], nullptr);
    return;
  }
  // The kept snapshot's buffers are written over run after run (held with p.run).
  if (with_state) {
    take_snapshot(p.snapshot);
    job.snapshot = &p.snapshot;
  }
  {
    std::lock_guard<std::mutex> hold(p.lock);
    for (int w = int(p.threads.size()); w < job.workers; w++) {
      pthread_t id;
      if (pthread_create(&id, &attr, pool_main, new Launch{w, p.generation}) != 0) {
        fprintf(stderr, " cannot start a worker thread\n");
        abort();
      }
      p.threads.push_back(id);
    }
    p.job = job;
    p.remaining = job.workers;
    p.generation++;
  }
  pthread_attr_destroy(&attr);
  p.start.notify_all();
  meanwhile();
  std::unique_lock<std::mutex> hold(p.lock);
  p.done.wait(hold, [&] { return p.remaining == 0; });
  p.job = Job();
}

} // namespace

void
tul_run_workers(int workers,
                const std::function<void(int)> &body,
                const std::function<void()> &meanwhile)
{
  run(workers, body, meanwhile, true);
}

void
tul_run_threads(int workers,
                const std::function<void(int)> &body,
                const std::function<void()> &meanwhile)
{
  run(workers, body, meanwhile, false);
}

void
tul_stop_workers(void)
{
  Pool &p = pool();
  if (p.process != getpid())
    return;
  std::lock_guard<std::mutex> running(p.run);
  stop_kept_workers(p);
}

int
tul_in_worker(void)
{
  return t_capture ? 1 : 0;
}

void
tul_take_worker_output(std::string *text, int *errors)
{
  text->clear();
  *errors = 0;
  if (!t_capture)
    return;
  text->swap(t_capture->text);
  *errors = t_capture->errors;
  t_capture->errors = 0;
}

FILE *
tul_worker_stream(void)
{
  return t_capture ? t_capture->stream : nullptr;
}

int
tul_worker_count_error(void)
{
  if (!t_capture)
    return 0;
  t_capture->errors++;
  return 1;
}

int
tul_thread_count(void)
{
  int threads = g_thread_setting;
  if (threads <= 0)
    threads = count_from_environment("OPENBLAS_NUM_THREADS");
  if (threads <= 0) {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    threads = online > 0 ? static_cast<int>(online > tul_max_threads() ? tul_max_threads() : online)
                         : static_cast<int>(std::thread::hardware_concurrency());
  }
  if (threads < 1)
    threads = 1;
  return threads > tul_max_threads() ? tul_max_threads() : threads;
}

void
tul_set_thread_count(int threads)
{
  g_thread_setting = threads > 0 ? threads : 0;
}
