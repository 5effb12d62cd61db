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

/// Lists a heap state object while its thread lives: a forked process has only the forking
/// thread, and the objects of the others stay reachable from the list rather than lost.
void tul_keep_heap_state(const void *object);
void tul_drop_heap_state(const void *object);

/// A large per-thread state object held on the heap instead of in the thread's storage: every
/// thread of the process (the dense library's helpers too) starts with its own copy of the
/// thread storage, zeroed or copied by the thread that starts it, while this object is only
/// made on the first use on a thread (by make, a function giving a new T) and deleted when the
/// thread ends. Declare it constinit thread_local; register it with TUL_HEAP_THREAD_STATE.
template <class T> class TulHeapState {
public:
  constexpr TulHeapState() = default;
  TulHeapState(const TulHeapState &) = delete;
  TulHeapState &operator=(const TulHeapState &) = delete;
  ~TulHeapState()
  {
    if (object_)
      tul_drop_heap_state(object_);
    delete object_;
    object_ = nullptr; // a use after the thread's end makes a new one rather than reading freed
  }
  template <class Make> T &get(Make make)
  {
    if (!object_) [[unlikely]] {
      object_ = make();
      tul_keep_heap_state(object_);
    }
    return *object_;
  }
  T &get()
  {
    return get([] { return new T(); });
  }

private:
  T *object_ = nullptr;
};

/// Registers the state object that accessor() (a function of the translation unit giving the
/// calling thread's object, of type type) returns.
#define TUL_HEAP_THREAD_STATE(accessor, type)                                                      \
  [[maybe_unused]] const bool accessor##_registered =                                              \
      tul_register_thread_state([]() -> void * { return &accessor(); }, sizeof(type))

/// Runs body(0) .. body(workers - 1) on as many worker threads, each started with a copy of the
/// calling thread's registered state, runs meanwhile on the calling thread, and returns when
/// all have ended. The workers are kept for later runs and sleep between them; what a worker
/// keeps beyond its registered state (caches) stays with it from run to run. A run started
/// from a worker, or while another thread's run is going on, uses threads of its own.
void tul_run_workers(int workers,
                     const std::function<void(int)> &body,
                     const std::function<void()> &meanwhile);
/// As tul_run_workers, for a body that uses none of the registered state: the workers start
/// without the copy of it.
void tul_run_threads(int workers,
                     const std::function<void(int)> &body,
                     const std::function<void()> &meanwhile);
/// Ends the kept workers (their thread storage is destroyed); the next run starts new ones.
void tul_stop_workers(void);
/// Registers a function each worker calls on its own thread after each run's body, for a
/// module to gather what the worker counted in its thread storage.
void tul_register_worker_end(void (*hook)(void));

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
