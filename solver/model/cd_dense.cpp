// Dense collocation rows: the kernel integrals of every element bounding a point's region made
// coefficients of the point's equations, pass by pass on worker threads.
#include "model/cd_dense.h"

#include "base/tul_error.h"
#include "base/tul_threads.h"
#include "element/ce_dispatch.h"
#include "element/ce_geometry.h"
#include "equations/dm_split.h"
#include "equations/gm_facade.h"
#include "model/cd_colloc.h"
#include "model/cd_domain.h"
#include "model/cd_mesh.h"
#include "model/cd_nodal.h"
#include "model/cd_queries.h"
#include "model/ce_element.h"
#include "vec/tul_vec.h"

#include <algorithm>
#include <atomic>
#include <cblas.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <x86intrin.h>

namespace {

struct DenseState {
  double body[CD_MAX_ELEMENTS + 1][CD_MAX_COLLOC][9];
};

constinit DenseState g_dense = {};

// Per node of the source element: the D and S blocks inserted for a point on that element; each
// inserting thread keeps its own.
struct OwnElementSums {
  double temp_d[CD_MAX_ELEMENT_NODES][9];
  double temp_s[CD_MAX_ELEMENT_NODES][9];
};

constinit thread_local OwnElementSums g_own = {};
TUL_THREAD_STATE(g_own);

void
progress(int element, int every)
{
  if (element % every == 0)
    fprintf(tul_output(), " Element %d\n", element);
}

// The flags the P (and V) tent integrals take: the tent runs for points whose free term comes
// from it (free-term mode 1); the identity enters with the pass's tent flag; crack-front points
// (placement 2) take the free term on their own element only.
struct TentFlags {
  int tent;
  int include;
  int mode;
  int second;
};

TentFlags
tent_flags(int free_term, int placement, int pass_tent, bool own_element)
{
  return {free_term == 1 ? 1 : 0, pass_tent, placement, own_element ? 1 : 0};
}

template <typename Visit>
void
for_points_of_type(int type, Visit visit)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for (int r = 1; r <= m->element_count; r++) {
    if (m->active[r] <= 0)
      continue;
    for (int p = 0; p < c->count[r]; p++)
      if (c->type[r][p] == type)
        visit(r, p);
  }
}

// For source element q (current): every point of type whose region lies on a side of q.
template <typename Visit>
void
for_points_seeing(int q, int type, Visit visit)
{
  for_points_of_type(type, [&](int r, int p) {
    int s = 0;
    if (colloc_element_check(p + 1, r, type, q, &s))
      visit(r, p, static_cast<double>(s));
  });
}

// ---- the two kernel passes ------------------------------------------------------------------
//
// A pass visits, for every active source element q in number order, every point of its type
// whose region lies on a side of q: the kernel integrals of q at the point (integrate, into a
// slot of visit_slot doubles) become coefficients (insert). With one thread the visits run in
// turn. With more, and a dense manager that takes distinct rows from several threads at once
// (in core), each thread owns a share of the points and integrates and inserts their visits
// (run_pass_by_rows); otherwise worker threads integrate while the calling thread inserts every
// visit in the order of one thread, or (a manager that takes distinct rows from several threads
// but the source elements best in order: the file) inserting threads each insert the visits of
// a share of the rows in that order (run_pass_threaded). Either way each matrix entry receives
// its coefficients in the order of one thread, and the messages of the visits are printed in
// that order: the system does not depend on the thread count.

constexpr int visit_slot = 2 * 9 * CE_MAX_NODES;

// The coefficients of consecutive visits of one source element, inserted at once: their
// columns (the element's dofs) are the same, and the matrix in memory is taken column after
// column down the visits' rows, in place of a few entries in each column per visit.
constexpr int panel_visits = 64;
struct Panel {
  int q = 0, cols = 0, visits = 0;
  // The panel's number for each equation it holds (equations 0 and out of range are not
  // marked): a visit whose equation the panel holds already starts the next panel, so that
  // every entry still receives its coefficients visit after visit.
  int number = 1;
  std::vector<int> holds;
  int dofs[visit_slot / 3];
  int eqns[3 * panel_visits];
  std::vector<double> values = std::vector<double>(size_t(visit_slot) * panel_visits);
  // Column j of visit v's three rows.
  double *at(int v, int j)
  {
    return values.data() + size_t(3 * panel_visits) * size_t(j) + size_t(3 * v);
  }
};

void
flush(Panel &panel)
{
  if (panel.visits > 0)
    gm_add_to_panel(3 * panel.visits, panel.eqns, panel.cols, panel.dofs, panel.values.data(),
                    3 * panel_visits);
  panel.visits = 0;
  panel.number++;
}

bool
panel_holds(const Panel &panel, int eqn)
{
  return eqn > 0 && size_t(eqn) < panel.holds.size() && panel.holds[size_t(eqn)] == panel.number;
}

// The panel's next visit of source element q with cols columns and the point's equations:
// its index; a panel of another element or a full one is inserted first.
int
next_visit(Panel &panel, int q, int cols, const int *eqns)
{
  if (panel.visits == panel_visits || (panel.visits > 0 && (panel.q != q || panel.cols != cols)) ||
      panel_holds(panel, eqns[0]) || panel_holds(panel, eqns[1]) || panel_holds(panel, eqns[2]))
    flush(panel);
  panel.q = q;
  panel.cols = cols;
  for (int a = 0; a < 3; a++) {
    panel.eqns[3 * panel.visits + a] = eqns[a];
    if (eqns[a] > 0) {
      if (size_t(eqns[a]) >= panel.holds.size())
        panel.holds.resize(size_t(eqns[a]) + 1, 0);
      panel.holds[size_t(eqns[a])] = panel.number;
    }
  }
  return panel.visits++;
}
// Visits per task a worker takes, and per batch of tasks that the inserting thread takes over
// at once; two batches are in hand at any time.
constexpr int task_visits = 16;
constexpr int batch_visits = 8192;
// Shares of the points per thread when every thread inserts its own rows.
constexpr int shares_per_thread = 8;

using Clock = std::chrono::steady_clock;

double
seconds_since(Clock::time_point t)
{
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// The phases of each visit are timed by the processor's time-stamp counter (constant rate),
// far cheaper to read than the system clock at a million visits a pass; the ticks become
// seconds at the counter's rate over the pass.
unsigned long long
ticks()
{
  return __rdtsc();
}

struct PassClock {
  unsigned long long first_tick = ticks();
  Clock::time_point first_time = Clock::now();
  double seconds(unsigned long long count) const
  {
    const unsigned long long elapsed = ticks() - first_tick;
    return elapsed > 0 ? seconds_since(first_time) * double(count) / double(elapsed) : 0.0;
  }
};

CdAssemblyTimes g_times = {};
int g_thread_setting = 0;

struct Visit {
  int r, p;
  double s;
};

struct Task {
  int q;
  int first, count; // visits
};

struct Batch {
  int q_first, q_end;       // positions in the plan's source elements
  int task_first, task_end; // tasks
  int visit_first, visit_end;
};

struct PassPlan {
  std::vector<int> sources;       // active source elements, in number order
  std::vector<int> source_visits; // first visit of each source element, and the end
  std::vector<Visit> visits;
  std::vector<Task> tasks;
  std::vector<Batch> batches;
  int largest_batch = 0;
};

PassPlan
plan_pass(int type)
{
  const CdModel *m = cd_model();
  PassPlan plan;
  Batch batch = {0, 0, 0, 0, 0, 0};
  auto close_batch = [&]() {
    batch.q_end = static_cast<int>(plan.sources.size());
    batch.task_end = static_cast<int>(plan.tasks.size());
    batch.visit_end = static_cast<int>(plan.visits.size());
    if (batch.q_end > batch.q_first) {
      plan.batches.push_back(batch);
      plan.largest_batch = std::max(plan.largest_batch, batch.visit_end - batch.visit_first);
    }
    batch = {batch.q_end, 0, batch.task_end, 0, batch.visit_end, 0};
  };
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    const int first = static_cast<int>(plan.visits.size());
    if (first - batch.visit_first >= batch_visits)
      close_batch();
    plan.sources.push_back(q);
    plan.source_visits.push_back(first);
    for_points_of_type(type, [&](int r, int p) {
      const int s = colloc_orientation(p + 1, r, q);
      if (s != 0)
        plan.visits.push_back({r, p, static_cast<double>(s)});
    });
    const int end = static_cast<int>(plan.visits.size());
    for (int v = first; v < end; v += task_visits)
      plan.tasks.push_back({q, v, std::min(task_visits, end - v)});
  }
  plan.source_visits.push_back(static_cast<int>(plan.visits.size()));
  close_batch();
  return plan;
}

std::vector<std::vector<std::pair<int, int>>> deal_points(int type, int shares, bool shrinking);
bool visit_expands(int q, int r, int p);

// Worker threads integrate a batch's visits while the batch before is inserted. With
// several_inserters (a dense manager that takes distinct rows from several threads but is best
// fed the source elements in order), the points are dealt into shares of rows as for
// run_pass_by_rows, one share per inserting thread: each inserting thread walks every finished
// batch in the order of one thread and inserts the visits of its own points, so that every row
// takes its coefficients from one thread in that order, while all threads move through the
// columns together. Otherwise the calling thread inserts every visit. Either way the calling
// thread prints the visits' messages in the order of one thread, and a batch's buffer is
// integrated again only after that.
template <typename Integrate, typename Insert>
void
run_pass_threaded(int type,
                  int every,
                  int threads,
                  bool several_inserters,
                  const std::string &linking,
                  Integrate integrate,
                  Insert insert)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  const PassPlan plan = plan_pass(type);
  const int nbatches = static_cast<int>(plan.batches.size());
  // Inserting threads besides the integrating ones: they wait on the integration of their
  // batch, so that the two kinds share the processors as the work falls.
  const int inserters = several_inserters ? std::clamp(threads / 2, 2, 8) : 0;
  // The share (inserting thread) of every point, at [r * CD_MAX_COLLOC + p].
  std::vector<int> owner;
  if (inserters > 0) {
    owner.assign(size_t(m->element_count + 1) * CD_MAX_COLLOC, 0);
    const std::vector<std::vector<std::pair<int, int>>> share = deal_points(type, inserters, false);
    for (size_t k = 0; k < share.size(); k++)
      for (const auto &[r, p] : share[k])
        owner[size_t(r) * CD_MAX_COLLOC + size_t(p)] = int(k);
  }
  // Two buffers of slots, messages and error counts; batch b uses buffer b mod 2. An inserting
  // thread keeps the messages of its insertions by visit, beside those of the integration.
  std::vector<double> slots[2];
  std::vector<std::string> texts[2], insert_texts[2];
  std::vector<int> errors[2], insert_errors[2];
  for (int k = 0; k < 2; k++) {
    slots[k].resize(size_t(plan.largest_batch) * visit_slot);
    texts[k].resize(size_t(plan.largest_batch));
    errors[k].resize(size_t(plan.largest_batch));
    if (inserters > 0) {
      insert_texts[k].resize(size_t(plan.largest_batch));
      insert_errors[k].resize(size_t(plan.largest_batch));
    }
  }
  std::unique_ptr<std::atomic<int>[]> next_task(new std::atomic<int>[size_t(nbatches) + 1]);
  for (int b = 0; b < nbatches; b++)
    next_task[b].store(plan.batches[size_t(b)].task_first);
  std::vector<int> tasks_done(size_t(nbatches), 0);
  std::vector<int> shares_done(size_t(nbatches), 0);
  std::vector<double> busy(size_t(threads), 0.0), inserting_busy(size_t(inserters), 0.0);
  std::mutex mutex;
  std::condition_variable changed;
  int inserted = 0; // batches taken over by the calling thread
  auto integrated = [&](int b) {
    const Batch &batch = plan.batches[size_t(b)];
    return tasks_done[size_t(b)] == batch.task_end - batch.task_first;
  };

  auto integrate_batches = [&](int worker) {
    int current = 0;
    std::string text;
    int errs = 0;
    for (int b = 0; b < nbatches; b++) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return b < inserted + 2; });
      }
      const Batch &batch = plan.batches[size_t(b)];
      const int buffer = b % 2;
      int done = 0;
      for (int t; (t = next_task[b].fetch_add(1)) < batch.task_end;) {
        const Clock::time_point start = Clock::now();
        const Task &task = plan.tasks[size_t(t)];
        // The element set-up's messages are the calling thread's to print.
        if (task.q != current) {
          current = cd_choose_element(task.q) ? task.q : -task.q;
          tul_take_worker_output(&text, &errs);
        }
        if (current == task.q) {
          for (int v = task.first; v < task.first + task.count; v++) {
            const Visit &visit = plan.visits[size_t(v)];
            const size_t at = size_t(v - batch.visit_first);
            cd_switch_to_region(c->region[visit.r][visit.p]);
            integrate(task.q, visit.r, visit.p, slots[buffer].data() + at * visit_slot);
            tul_take_worker_output(&texts[buffer][at], &errors[buffer][at]);
          }
        }
        busy[size_t(worker)] += seconds_since(start);
        done++;
      }
      if (done > 0) {
        std::lock_guard<std::mutex> lock(mutex);
        tasks_done[size_t(b)] += done;
        changed.notify_all();
      }
    }
  };

  // Inserting thread `share`: the visits of its own points, batch after batch.
  auto insert_share = [&](int share) {
    Panel panel;
    std::string text;
    int errs = 0;
    for (int b = 0; b < nbatches; b++) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return integrated(b); });
      }
      const Clock::time_point start = Clock::now();
      const Batch &batch = plan.batches[size_t(b)];
      const int buffer = b % 2;
      for (int i = batch.q_first; i < batch.q_end; i++) {
        const int q = plan.sources[size_t(i)];
        const int chosen = cd_choose_element(q);
        tul_take_worker_output(&text, &errs);
        if (!chosen)
          continue;
        size_t last = 0;
        bool any = false;
        for (int v = plan.source_visits[size_t(i)]; v < plan.source_visits[size_t(i) + 1]; v++) {
          const Visit &visit = plan.visits[size_t(v)];
          if (owner[size_t(visit.r) * CD_MAX_COLLOC + size_t(visit.p)] != share)
            continue;
          const size_t at = size_t(v - batch.visit_first);
          insert(panel, q, visit.r, visit.p, visit.s, slots[buffer].data() + at * visit_slot);
          tul_take_worker_output(&insert_texts[buffer][at], &insert_errors[buffer][at]);
          last = at;
          any = true;
        }
        flush(panel);
        // The panel's messages belong to the last visit inserted with it.
        tul_take_worker_output(&text, &errs);
        if (any) {
          insert_texts[buffer][last] += text;
          insert_errors[buffer][last] += errs;
        }
      }
      inserting_busy[size_t(share)] += seconds_since(start);
      std::lock_guard<std::mutex> lock(mutex);
      shares_done[size_t(b)]++;
      changed.notify_all();
    }
  };

  auto work = [&](int worker) {
    if (worker < threads)
      integrate_batches(worker);
    else
      insert_share(worker - threads);
  };

  double inserting = 0.0;
  bool linked = linking.empty();
  auto take_over = [&]() {
    FILE *out = tul_output();
    Panel panel;
    for (int b = 0; b < nbatches; b++) {
      const Batch &batch = plan.batches[size_t(b)];
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] {
          return inserters > 0 ? shares_done[size_t(b)] == inserters : integrated(b);
        });
      }
      const Clock::time_point start = Clock::now();
      const int buffer = b % 2;
      for (int i = batch.q_first; i < batch.q_end; i++) {
        const int q = plan.sources[size_t(i)];
        progress(q, every);
        if (!cd_choose_element(q))
          continue;
        for (int v = plan.source_visits[size_t(i)]; v < plan.source_visits[size_t(i) + 1]; v++) {
          const Visit &visit = plan.visits[size_t(v)];
          const size_t at = size_t(v - batch.visit_first);
          if (!linked && visit_expands(q, visit.r, visit.p)) {
            fputs(linking.c_str(), out);
            linked = true;
          }
          if (!texts[buffer][at].empty())
            fputs(texts[buffer][at].c_str(), out);
          for (int e = 0; e < errors[buffer][at]; e++)
            mark_error();
          if (inserters > 0) {
            if (!insert_texts[buffer][at].empty())
              fputs(insert_texts[buffer][at].c_str(), out);
            for (int e = 0; e < insert_errors[buffer][at]; e++)
              mark_error();
            insert_texts[buffer][at].clear();
            insert_errors[buffer][at] = 0;
          } else {
            insert(panel, q, visit.r, visit.p, visit.s, slots[buffer].data() + at * visit_slot);
          }
        }
        flush(panel);
        if (plan.source_visits[size_t(i)] < plan.source_visits[size_t(i) + 1]) {
          // The point's region is current after its visit, as in a visit on this thread.
          const Visit &last = plan.visits[size_t(plan.source_visits[size_t(i) + 1] - 1)];
          cd_switch_to_region(c->region[last.r][last.p]);
        }
      }
      inserting += seconds_since(start);
      std::lock_guard<std::mutex> lock(mutex);
      inserted = b + 1;
      changed.notify_all();
    }
  };
  tul_run_workers(threads + inserters, work, take_over);
  if (!linked)
    fputs(linking.c_str(), tul_output());
  for (double t : busy)
    g_times.integration += t / threads;
  if (inserters > 0)
    for (double t : inserting_busy)
      g_times.insertion += t / inserters;
  else
    g_times.insertion += inserting;
}

// With a dense manager that takes rows from several threads at once, the points are dealt into
// shares (points sharing an equation go together), several per thread; a thread takes the next
// share not yet taken and both integrates and inserts its visits, source element by source
// element in number order: every coefficient of a row comes from one thread in the order of a
// single thread. Shares taken in turn even out the threads when some points cost more than
// others (near an element) or a thread is held up; making an element current again per share
// costs little against its integrals. The messages of each visit are kept and
// printed afterwards in that order, between the progress lines.
struct Message {
  int source; // position in the source list
  int r, p;
  std::string text;
  int errors;
};

int
find_root(std::vector<int> &parent, int k)
{
  while (parent[size_t(k)] != k) {
    parent[size_t(k)] = parent[size_t(parent[size_t(k)])];
    k = parent[size_t(k)];
  }
  return k;
}

// The points of type in (element, position) order, dealt into shares: each share takes a run of
// points, whole groups of points that share equations at a time. Runs of points carry runs of
// equations, so that two threads seldom write next to each other. The shares take about as many
// points each, or, shrinking, fewer along the order, the first about twice and the last a small
// fraction of the mean: for threads that take shares in turn, so that the last ones taken leave
// little for the others to wait for.
std::vector<std::vector<std::pair<int, int>>>
deal_points(int type, int shares, bool shrinking)
{
  const CdColloc *c = cd_colloc();
  std::vector<std::pair<int, int>> points;
  for_points_of_type(type, [&](int r, int p) { points.push_back({r, p}); });
  std::vector<int> parent(points.size());
  for (size_t k = 0; k < points.size(); k++)
    parent[k] = int(k);
  std::map<int, int> first_with; // equation -> first point carrying it
  for (size_t k = 0; k < points.size(); k++)
    for (int a = 0; a < 3; a++) {
      const int e = c->eqns[points[k].first][points[k].second][a];
      auto [at, fresh] = first_with.insert({e, int(k)});
      if (!fresh)
        parent[size_t(find_root(parent, int(k)))] = find_root(parent, at->second);
    }
  std::vector<std::vector<std::pair<int, int>>> share(static_cast<size_t>(shares));
  std::vector<int> group_size(points.size(), 0);
  for (size_t k = 0; k < points.size(); k++)
    group_size[size_t(find_root(parent, int(k)))]++;
  std::map<int, int> owner; // group root -> thread
  size_t dealt = 0;
  for (size_t k = 0; k < points.size(); k++) {
    const int root = find_root(parent, int(k));
    auto [at, fresh] = owner.insert({root, 0});
    if (fresh) {
      if (shrinking) {
        // Share i ends where 1 - (1 - i / shares)^2 of the points are dealt.
        const double left = 1.0 - double(dealt) / double(points.size());
        at->second =
            std::min(shares - 1, static_cast<int>(double(shares) * (1.0 - std::sqrt(left))));
      } else {
        at->second = static_cast<int>(dealt * size_t(shares) / points.size());
      }
      dealt += size_t(group_size[size_t(root)]);
    }
    share[size_t(at->second)].push_back(points[k]);
  }
  return share;
}

// The first coefficient of the visit that expands an eliminated dof, as the inserting code
// meets it: there a single thread would have extracted the elimination matrix's rows.
bool
visit_expands(int q, int r, int p)
{
  const DmSplit *dm = gm_object();
  const CdColloc *c = cd_colloc();
  const int *eq = c->eqns[r][p];
  bool live = false;
  for (int a = 0; a < 3; a++)
    live = live || DM_dense_eqn_id(dm, eq[a]) >= 0;
  if (!live)
    return false;
  for (int j = 0; j < cd_model()->node_counts[q]; j++)
    for (int k = 0; k < 3; k++)
      if (DM_dense_dof_id(dm, c->dof_t[q][j][k]) == -1 ||
          DM_dense_dof_id(dm, c->dof_u[q][j][k]) == -1)
        return true;
  return false;
}

template <typename Integrate, typename Insert>
void
run_pass_by_rows(int type,
                 int every,
                 int threads,
                 const std::string &linking,
                 Integrate integrate,
                 Insert insert)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  std::vector<int> sources;
  for (int q = 1; q <= m->element_count; q++)
    if (m->active[q] > 0)
      sources.push_back(q);
  const std::vector<std::vector<std::pair<int, int>>> share =
      deal_points(type, shares_per_thread * threads, true);
  std::atomic<int> next_share(0);
  std::vector<std::vector<Message>> messages(static_cast<size_t>(threads));
  std::vector<double> busy(size_t(threads), 0.0), inserting(size_t(threads), 0.0);

  std::vector<unsigned long long> inserting_ticks(size_t(threads), 0);
  auto work = [&](int worker) {
    const PassClock clock;
    unsigned long long &inserted_ticks = inserting_ticks[size_t(worker)];
    double slot[visit_slot];
    Panel panel;
    std::string text;
    int errors = 0;
    for (int taken; (taken = next_share.fetch_add(1)) < int(share.size());) {
      const std::vector<std::pair<int, int>> &points = share[size_t(taken)];
      if (points.empty())
        continue;
      for (size_t i = 0; i < sources.size(); i++) {
        const int q = sources[i];
        // The element set-up's messages are printed once, by the calling thread.
        const int chosen = cd_choose_element(q);
        tul_take_worker_output(&text, &errors);
        if (!chosen)
          continue;
        int last_r = -1, last_p = -1;
        for (const auto &[r, p] : points) {
          const int s = colloc_orientation(p + 1, r, q);
          if (s == 0)
            continue;
          last_r = r;
          last_p = p;
          cd_switch_to_region(c->region[r][p]);
          integrate(q, r, p, slot);
          const unsigned long long t1 = ticks();
          insert(panel, q, r, p, double(s), slot);
          inserted_ticks += ticks() - t1;
          tul_take_worker_output(&text, &errors);
          if (!text.empty() || errors > 0)
            messages[size_t(worker)].push_back({int(i), r, p, text, errors});
        }
        const unsigned long long t1 = ticks();
        flush(panel);
        inserted_ticks += ticks() - t1;
        tul_take_worker_output(&text, &errors);
        // The panel's messages belong to the last visit inserted with it.
        if ((!text.empty() || errors > 0) && last_r >= 0) {
          std::vector<Message> &list = messages[size_t(worker)];
          if (list.empty() || list.back().source != int(i) || list.back().r != last_r ||
              list.back().p != last_p)
            list.push_back({int(i), last_r, last_p, "", 0});
          list.back().text += text;
          list.back().errors += errors;
        }
      }
    }
    inserting[size_t(worker)] = clock.seconds(inserted_ticks);
    busy[size_t(worker)] = seconds_since(clock.first_time) - inserting[size_t(worker)];
  };
  tul_run_workers(threads, work, [] {});

  std::vector<Message> all;
  for (std::vector<Message> &list : messages)
    for (Message &msg : list)
      all.push_back(std::move(msg));
  std::sort(all.begin(), all.end(), [](const Message &a, const Message &b) {
    return std::tie(a.source, a.r, a.p) < std::tie(b.source, b.r, b.p);
  });
  FILE *out = tul_output();
  size_t next = 0;
  bool linked = linking.empty();
  int last_region = -1;
  for (size_t i = 0; i < sources.size(); i++) {
    const int q = sources[i];
    progress(q, every);
    if (!cd_choose_element(q))
      continue;
    for_points_of_type(type, [&](int r, int p) {
      if (colloc_orientation(p + 1, r, q) == 0)
        return;
      last_region = c->region[r][p];
      if (!linked && visit_expands(q, r, p)) {
        fputs(linking.c_str(), out);
        linked = true;
      }
      if (next < all.size() && all[next].source == int(i) && all[next].r == r && all[next].p == p) {
        fputs(all[next].text.c_str(), out);
        for (int e = 0; e < all[next].errors; e++)
          mark_error();
        next++;
      }
    });
  }
  if (!linked)
    fputs(linking.c_str(), out);
  // The last point's region is current, as after the visits on this thread.
  if (last_region >= 0)
    cd_switch_to_region(last_region);
  for (int w = 0; w < threads; w++) {
    g_times.integration += busy[size_t(w)] / threads;
    g_times.insertion += inserting[size_t(w)] / threads;
  }
}

template <typename Integrate, typename Insert>
void
run_pass(int type, int every, Integrate integrate, Insert insert)
{
  const Clock::time_point start = Clock::now();
  const int threads = cd_assembly_threads();
  if (threads > 1 && gm_object() && DM_state(gm_object()) == 1) {
    // Extracting the elimination rows may print a line; a single thread prints it at the first
    // coefficient that needs them.
    char *text = nullptr;
    size_t size = 0;
    FILE *capture = open_memstream(&text, &size);
    FILE *saved = tul_output();
    if (capture)
      tul_set_output(capture);
    const int rows_apart = DM_prepare_concurrent_rows(gm_object());
    tul_set_output(saved == stdout ? nullptr : saved);
    if (capture)
      fclose(capture);
    const std::string linking(text ? text : "", size);
    free(text);
    if (rows_apart == 1)
      run_pass_by_rows(type, every, threads, linking, integrate, insert);
    else
      run_pass_threaded(type, every, threads, rows_apart == 2, linking, integrate, insert);
  } else {
    const CdModel *m = cd_model();
    double slot[visit_slot];
    Panel panel;
    const PassClock clock;
    unsigned long long integrating = 0, inserting = 0;
    for (int q = 1; q <= m->element_count; q++) {
      if (m->active[q] <= 0)
        continue;
      progress(q, every);
      if (!cd_choose_element(q))
        continue;
      for_points_seeing(q, type, [&](int r, int p, double s) {
        const unsigned long long t0 = ticks();
        integrate(q, r, p, slot);
        const unsigned long long t1 = ticks();
        insert(panel, q, r, p, s, slot);
        integrating += t1 - t0;
        inserting += ticks() - t1;
      });
      const unsigned long long t1 = ticks();
      flush(panel);
      inserting += ticks() - t1;
    }
    g_times.integration += clock.seconds(integrating);
    g_times.insertion += clock.seconds(inserting);
  }
  g_times.threads = threads;
  g_times.wall += seconds_since(start);
}

} // namespace

const double *
cd_body_sum(int element, int point)
{
  return g_dense.body[element][point - 1];
}

int
cd_assembly_threads(void)
{
  const int threads = g_thread_setting > 0 ? g_thread_setting : openblas_get_num_threads();
  return std::clamp(threads, 1, 64);
}

void
cd_set_assembly_threads(int threads)
{
  g_thread_setting = threads;
}

void
cd_assembly_times(CdAssemblyTimes *times)
{
  *times = g_times;
}

void
cd_reset_assembly_times(void)
{
  g_times = {};
}

int
cd_thermal_load_present(void)
{
  // Any heated region switches the thermal terms on, whichever region happens to be current.
  for (int r = 1; r <= CD_MAX_REGIONS; r++) {
    const CdRegion *reg = cd_region(r);
    if (reg->defined && reg->alpha > 0.0)
      return 1;
  }
  return 0;
}

void
cd_build_dense_part(int tent)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  print_logical("primary BIE integrals with tent flag", tent);
  for (int r = 1; r <= m->element_count; r++)
    if (m->active[r] > 0)
      for (int p = 0; p < c->count[r]; p++)
        for (double &v : g_dense.body[r][p])
          v = 0.0;

  // A visit's slot holds U of every node of q, then P.
  auto integrate = [&](int q, int r, int p, double *slot) {
    const TentFlags f = tent_flags(c->free_term[r][p], c->placement[r][p], tent, q == r);
    ce_piks_with_tent(c->xyz[r][p], c->signed_normal[r][p], &f.tent, &f.include, &f.mode, &f.second,
                      slot, slot + 9 * CE_MAX_NODES);
  };
  auto insert = [&](Panel &panel, int q, int r, int p, double s, const double *slot) {
    const int nq = m->node_counts[q];
    const double *u = slot, *pk = slot + 9 * CE_MAX_NODES;
    double *body = g_dense.body[r][p];
    // The visit's coefficients in the point's three rows: for every node and direction of q
    // its traction column, then its displacement column.
    const int v = next_visit(panel, q, 6 * nq, c->eqns[r][p]);
    for (int j = 0; j < nq; j++) {
      const double *uj = u + 9 * j, *pj = pk + 9 * j;
      for (int k = 0; k < 3; k++) {
        const int col = 2 * (3 * j + k);
        panel.dofs[col] = c->dof_t[q][j][k];
        panel.dofs[col + 1] = c->dof_u[q][j][k];
        double *ut = panel.at(v, col), *pu = panel.at(v, col + 1);
        for (int a = 0; a < 3; a++) {
          ut[a] = s * uj[a + 3 * k];
          pu[a] = -s * pj[a + 3 * k];
          body[a + 3 * k] += s * pj[a + 3 * k];
        }
      }
    }
  };
  run_pass(0, 10, integrate, insert);
  if (tent)
    cd_add_weighted_dof(0);
  cd_add_body_sums(0);
  if (cd_thermal_load_present())
    cd_add_thermal_u_terms();
}

void
cd_insert_coffs(
    char kind, double scale, const double k[9], int element, int position, const int eqns[3])
{
  const CdColloc *c = cd_colloc();
  const int *dofs = kind == 'S' ? c->dof_u[element][position] : c->dof_t[element][position];
  double *sums = kind == 'S' ? g_own.temp_s[position] : g_own.temp_d[position];
  double values[9];
  for (int i = 0; i < 9; i++) {
    values[i] = scale * k[i];
    sums[i] += scale * k[i];
  }
  gm_add_to_block(3, eqns, 3, dofs, values);
}

void
init_temp_iks(void)
{
  for (int j = 0; j < CD_MAX_ELEMENT_NODES; j++)
    for (int i = 0; i < 9; i++)
      g_own.temp_d[j][i] = g_own.temp_s[j][i] = 0.0;
}

void
show_temp_iks(int nodes)
{
  echo_kernels(" D coefficients on the own element", &g_own.temp_d[0][0], nodes);
  echo_kernels(" S coefficients on the own element", &g_own.temp_s[0][0], nodes);
}

const double *
cd_temp_iks(char kind, int position)
{
  return kind == 'S' ? g_own.temp_s[position] : g_own.temp_d[position];
}

namespace {

// m(i, k) = sum over j of s(i, j, k) x(j) (as m3_sijkxj, in plain double arithmetic).
inline void
contract_middle(const double *s, const double x[3], double *m)
{
  for (int k = 0; k < 3; k++)
    for (int i = 0; i < 3; i++) {
      const double *c = s + i + 9 * k;
      m[i + 3 * k] = c[0] * x[0] + c[3] * x[1] + c[6] * x[2];
    }
}

} // namespace

void
cd_build_dense_tract(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  // A visit's slot holds S contracted with the point's normal for every node of q, then D.
  auto integrate = [&](int q, int r, int p, double *slot) {
    double d[27 * CE_MAX_NODES], sk[27 * CE_MAX_NODES];
    ce_sijks(c->xyz[r][p], c->signed_normal[r][p], d, sk);
    for (int j = 0; j < m->node_counts[q]; j++) {
      contract_middle(sk + 27 * j, c->signed_normal[r][p], slot + 9 * j);
      contract_middle(d + 27 * j, c->signed_normal[r][p], slot + 9 * (CE_MAX_NODES + j));
    }
  };
  auto insert = [&](Panel &panel, int q, int r, int p, double s, const double *slot) {
    const int nq = m->node_counts[q];
    if (r == q)
      init_temp_iks();
    // As cd_insert_coffs for every node: S on its displacement columns, then D on its traction
    // columns, the own element's sums kept.
    const int v = next_visit(panel, q, 6 * nq, c->eqns[r][p]);
    for (int j = 0; j < nq; j++) {
      const double *sj = slot + 9 * j, *dj = slot + 9 * (CE_MAX_NODES + j);
      for (int k = 0; k < 3; k++) {
        panel.dofs[6 * j + k] = c->dof_u[q][j][k];
        panel.dofs[6 * j + 3 + k] = c->dof_t[q][j][k];
        double *sk = panel.at(v, 6 * j + k), *dk = panel.at(v, 6 * j + 3 + k);
        for (int a = 0; a < 3; a++) {
          sk[a] = -s * sj[a + 3 * k];
          dk[a] = s * dj[a + 3 * k];
          g_own.temp_s[j][a + 3 * k] += -s * sj[a + 3 * k];
          g_own.temp_d[j][a + 3 * k] += s * dj[a + 3 * k];
        }
      }
    }
    if (r == q && debug_switch(CD_DEBUG_TEMP_IKS))
      show_temp_iks(nq);
  };
  run_pass(1, 5, integrate, insert);
  cd_add_weighted_dof(1);
  if (cd_thermal_load_present())
    new_add_thermal_p_parts(0);
}

void
cd_add_weighted_dof(int type)
{
  const CdColloc *c = cd_colloc();
  for_points_of_type(type, [&](int r, int p) {
    if (!cd_choose_element(r))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    const double o = region_orientation(c->region[r][p], r);
    for (int j = 0; j < cd_model()->node_counts[r]; j++)
      for (int a = 0; a < 3; a++) {
        if (type == 0)
          gm_add_to_coff(c->eqns[r][p][a], c->dof_u[r][j][a], -n[j]);
        else
          gm_add_to_coff(c->eqns[r][p][a], c->dof_t[r][j][a], -o * n[j]);
      }
  });
}

void
cd_add_body_sums(int type)
{
  const CdColloc *c = cd_colloc();
  for_points_of_type(type, [&](int r, int p) {
    if (c->free_term[r][p] != 2 || !cd_choose_element(r))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    const double *b = g_dense.body[r][p];
    for (int mpos = 0; mpos < cd_model()->node_counts[r]; mpos++) {
      if (n[mpos] == 0.0)
        continue;
      for (int k = 0; k < 3; k++)
        for (int a = 0; a < 3; a++)
          gm_add_to_coff(c->eqns[r][p][a], c->dof_u[r][mpos][k], n[mpos] * b[a + 3 * k]);
    }
  });
}

void
cd_add_thermal_u_terms(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  double e[3 * CE_MAX_NODES], f[3 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 10);
    if (!cd_choose_element(q))
      continue;
    for_points_seeing(q, 0, [&](int r, int p, double s) {
      ce_el_fl(c->xyz[r][p], e, f);
      double sum[3];
      // E carries the normal and pairs with the potential, F with the flux: the right side is
      // s (F q - E phi), which a uniformly heated free body expanding as alpha T x satisfies.
      cd_del_gp_hu(q, f, e, sum);
      for (int a = 0; a < 3; a++)
        gm_add_to_rhs(1, c->eqns[r][p][a], s * sum[a]);
    });
  }
}

void
new_add_thermal_p_parts(int tent)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  print_logical("primary BIE integrals with tent flag", tent);
  double mk[9 * CE_MAX_NODES], v[9 * CE_MAX_NODES];
  for (int q = 1; q <= m->element_count; q++) {
    if (m->active[q] <= 0)
      continue;
    progress(q, 10);
    if (!cd_choose_element(q))
      continue;
    const int nq = m->node_counts[q];
    for_points_seeing(q, 1, [&](int r, int p, double s) {
      const TentFlags fl = tent_flags(c->free_term[r][p], c->placement[r][p], tent, q == r);
      ce_viks_with_tent(c->xyz[r][p], c->signed_normal[r][p], &fl.tent, &fl.include, &fl.mode,
                        &fl.second, mk, v);
      const double *n = c->normal[r][p];
      double sum[3] = {0.0, 0.0, 0.0};
      for (int j = 0; j < nq; j++) {
        double mn[3], vn[3];
        m3_ax(mk + 9 * j, n, mn);
        m3_ax(v + 9 * j, n, vn);
        for (int a = 0; a < 3; a++)
          sum[a] += mn[a] * m->q[q][j] - vn[a] * m->phi[q][j];
      }
      for (int a = 0; a < 3; a++)
        gm_add_to_rhs(1, c->eqns[r][p][a], s * sum[a]);
    });
  }
  cd_add_thermal_left_term();
}

void
cd_add_thermal_left_term(void)
{
  const CdModel *m = cd_model();
  const CdColloc *c = cd_colloc();
  for_points_of_type(1, [&](int r, int p) {
    if (!cd_choose_element(r) || !cd_switch_to_region(c->region[r][p]))
      return;
    double n[8], nu[8], nv[8];
    ce_uv_to_ni(c->uv[r][p], n, nu, nv);
    double temperature = 0.0;
    for (int j = 0; j < m->node_counts[r]; j++)
      temperature += n[j] * m->phi[r][j];
    const CdDomain *d = cd_domain();
    const double coef = d->alpha * 2.0 * d->G * (1.0 + d->nu) / (1.0 - 2.0 * d->nu);
    const double o = region_orientation(c->region[r][p], r);
    for (int a = 0; a < 3; a++)
      gm_add_to_rhs(1, c->eqns[r][p][a], coef * temperature * o * c->normal[r][p][a]);
  });
}
