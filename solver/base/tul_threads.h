// Worker threads for the solver's parallel loops.
//
// The integration modules keep their working state (current element, region, point sets,
// scratch) per thread and register it here. A worker starts with a copy of the registered state
// of the thread that started it, so it integrates exactly as that thread would. What a worker
// prints or counts as an error is held back per thread, for the starting thread to emit in its
// own order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

/// Registers a per-thread state object by a function giving the calling thread's instance.
/// Returns true, so that a module can register from a static initializer.
bool tul_register_thread_state(void *(*address)(void), size_t bytes);

/// Registers the thread_local object var of the current translation unit.
#define TUL_THREAD_STATE(var)                                                                      \
  [[maybe_unused]] const bool var##_registered =                                                   \
      tul_register_thread_state([]() -> void * { return &var; }, sizeof(var))

/// Runs body(0) .. body(workers - 1) on as many new threads, each started with a copy of the
/// calling thread's registered state, runs meanwhile on the calling thread, and returns when
/// all have ended.
void tul_run_workers(int workers,
                     const std::function<void(int)> &body,
                     const std::function<void()> &meanwhile);

/// 1 on a thread started by tul_run_workers.
int tul_in_worker(void);
/// In a worker: moves the text printed on tul_output() and the errors counted since the last
/// call into text and errors. Elsewhere: empty and 0.
void tul_take_worker_output(std::string *text, int *errors);

// For the error module: a worker's output stream, and its error count.
/// The calling worker's capture stream; null outside workers.
FILE *tul_worker_stream(void);
/// Counts one error for the calling worker; 0 (nothing counted) outside workers.
int tul_worker_count_error(void);

/// The threads a run uses for its assembly and its dense kernels: the count set by
/// tul_set_thread_count when above 0, else OPENBLAS_NUM_THREADS when that is a number from 1
/// up, else the processors the machine has online. Always between 1 and tul_max_threads().
int tul_thread_count(void);
/// Sets the count (the programs' -np); 0 or less returns to the default.
void tul_set_thread_count(int threads);
/// The most threads a run takes.
constexpr int
tul_max_threads()
{
  return 64;
}
