// Per-thread working state of the integration modules: its registry, and worker threads that
// start with a copy of the starting thread's state.
#include "base/tul_threads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

struct Start {
  const std::vector<std::vector<char>> *snapshot;
  const std::function<void(int)> *body;
  int index;
};

void *
worker_main(void *arg)
{
  const Start &s = *static_cast<Start *>(arg);
  const std::vector<Registered> &r = registry();
  for (size_t k = 0; k < r.size(); k++)
    memcpy(r[k].address(), (*s.snapshot)[k].data(), r[k].bytes);
  WorkerCapture capture;
  cookie_io_functions_t io = {nullptr, capture_write, nullptr, nullptr};
  capture.stream = fopencookie(&capture, "w", io);
  if (!capture.stream)
    abort();
  setvbuf(capture.stream, nullptr, _IONBF, 0);
  t_capture = &capture;
  (*s.body)(s.index);
  t_capture = nullptr;
  fclose(capture.stream);
  return nullptr;
}

// The integration state of one thread takes a few megabytes of thread storage besides the
// stack the recursion of the integration needs.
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

} // namespace

bool
tul_register_thread_state(void *(*address)(void), size_t bytes)
{
  registry().push_back({address, bytes});
  return true;
}

void
tul_run_workers(int workers,
                const std::function<void(int)> &body,
                const std::function<void()> &meanwhile)
{
  const std::vector<Registered> &r = registry();
  std::vector<std::vector<char>> snapshot(r.size());
  for (size_t k = 0; k < r.size(); k++) {
    snapshot[k].resize(r[k].bytes);
    memcpy(snapshot[k].data(), r[k].address(), r[k].bytes);
  }
  std::vector<Start> starts(static_cast<size_t>(workers));
  std::vector<pthread_t> threads(static_cast<size_t>(workers));
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, worker_stack);
  for (int w = 0; w < workers; w++) {
    starts[size_t(w)] = {&snapshot, &body, w};
    if (pthread_create(&threads[size_t(w)], &attr, worker_main, &starts[size_t(w)]) != 0) {
      fprintf(stderr, " cannot start a worker thread\n");
      abort();
    }
  }
  pthread_attr_destroy(&attr);
  meanwhile();
  for (int w = 0; w < workers; w++)
    pthread_join(threads[size_t(w)], nullptr);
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
