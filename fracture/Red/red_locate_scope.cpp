// The face scope of the point searches during the insertion of one face's mesh: built once per
// face from one walk of the mesh level's face ring, then kept in step with every face made or
// killed and every face box rewritten, so that a search visits the few faces near the point
// instead of the whole model. The faces are filed in a grid of cells over the scope box by
// their stored parameter boxes (a face filed again keeps its old cells: a cell may name a face
// that no longer reaches it, never miss one that does); a face without a box yet, or with one
// over many cells, is visited by every search. A change the scope cannot follow (a killed
// face, a box rewritten of a face outside it) drops it; the next search builds it again.

#include "Red/red_locate_scope.h"

#include "Red/red_hedit_int.h"
#include "Red/red_int.h"
#include "Red/red_locate.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr int kCells = 512;     ///< cells along each side of the scope box
constexpr long kWideCells = 64; ///< a face over more cells is visited by every search

struct Member {
  long key = 0;       ///< ring order: a larger key comes first
  unsigned stamp = 0; ///< the search that last took it
};

struct Scope {
  int depth = 0;          ///< nested opens
  Face *sdv = nullptr;    ///< the subdivision face whose mesh is written
  Model *model = nullptr; ///< the mesh-level model
  Face *copy = nullptr;   ///< its mesh-level copy when the scope was built
  bool built = false;
  float box[4] = {0, 0, 0, 0};
  float cell_u = 1, cell_v = 1;
  long next_key = 0;
  unsigned stamp = 0;
  std::unordered_map<Face *, Member> members;
  std::unordered_map<int64_t, std::vector<Face *>> cells;
  std::vector<Face *> always; ///< faces without a box filed, or over many cells
  std::vector<std::pair<long, Face *>> taken; ///< the last search's faces with their keys
  std::vector<Face *> found;                  ///< the same in ring order
};

Scope scope;

void
drop()
{
  scope.built = false;
  scope.members.clear();
  scope.cells.clear();
  scope.always.clear();
  scope.taken.clear();
  scope.found.clear();
}

bool
meets(const float *a, const float *b)
{
  return a[0] <= b[1] && b[0] <= a[1] && a[2] <= b[3] && b[2] <= a[3];
}

int
cell_of(float x, float lo, float size)
{
  const float c = std::floor((x - lo) / size);
  return c < 0 ? 0 : c > kCells - 1 ? kCells - 1 : static_cast<int>(c);
}

// The cell range of a box (clamped to the grid).
void
cell_range(const float *b, int *r)
{
  r[0] = cell_of(b[0], scope.box[0], scope.cell_u);
  r[1] = cell_of(b[1], scope.box[0], scope.cell_u);
  r[2] = cell_of(b[2], scope.box[2], scope.cell_v);
  r[3] = cell_of(b[3], scope.box[2], scope.cell_v);
}

int64_t
cell_key(int i, int j)
{
  return static_cast<int64_t>(i) * kCells + j;
}

// Files f by its stored box (faces away from the scope box in no cell at all).
void
file(Face *f)
{
  float b[4];
  rq_face_box(f, b);
  if (!f->a_ptr) {
    scope.always.push_back(f);
    return;
  }
  if (!meets(b, scope.box))
    return;
  int r[4];
  cell_range(b, r);
  if (static_cast<long>(r[1] - r[0] + 1) * (r[3] - r[2] + 1) > kWideCells) {
    scope.always.push_back(f);
    return;
  }
  for (int i = r[0]; i <= r[1]; i++)
    for (int j = r[2]; j <= r[3]; j++)
      scope.cells[cell_key(i, j)].push_back(f);
}

// The mean parameter length of the segments of f's loops (0 without any).
float
mean_segment(Face *f)
{
  if (!f || !f->ffu_ptr)
    return 0.0f;
  double sum = 0.0;
  long n = 0;
  rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
    bool first = true;
    GeoSurfPar p0{0, 0}, prev{0, 0};
    rq_each_loop_vu(lu, [&](Vertexuse *vu) {
      const GeoSurfPar q = rq_uv(vu);
      if (first)
        p0 = q;
      else
        sum += std::hypot(q.u - prev.u, q.v - prev.v);
      first = false;
      prev = q;
      n++;
      return false;
    });
    if (!first)
      sum += std::hypot(p0.u - prev.u, p0.v - prev.v);
    return false;
  });
  return n > 0 ? static_cast<float>(sum / static_cast<double>(n)) : 0.0f;
}

void
widen(float *b, const float *o)
{
  b[0] = std::min(b[0], o[0]);
  b[1] = std::max(b[1], o[1]);
  b[2] = std::min(b[2], o[2]);
  b[3] = std::max(b[3], o[3]);
}

// The scope box: the stored boxes of the subdivision face and of its mesh-level copy, widened
// by a quarter of their size on every side (the element corners lie in the face, their bands
// just beyond). Every face of the ring whose box meets it is filed.
bool
build()
{
  drop();
  Model *m = scope.model;
  if (!m || !m->mf_ptr || !scope.sdv || !scope.sdv->a_ptr)
    return false;
  float b[4];
  rq_face_box(scope.sdv, b);
  scope.copy = rh_child(SDV, FACE, scope.sdv);
  if (scope.copy && scope.copy->a_ptr) {
    float c[4];
    rq_face_box(scope.copy, c);
    widen(b, c);
  }
  const float margin = 0.25f * std::max(b[1] - b[0], b[3] - b[2]) + 1e-6f;
  scope.box[0] = b[0] - margin;
  scope.box[1] = b[1] + margin;
  scope.box[2] = b[2] - margin;
  scope.box[3] = b[3] + margin;
  // Cells of about twice the mean boundary segment: an element covers a few.
  const float seg = mean_segment(scope.copy);
  const float least = std::max(scope.box[1] - scope.box[0], scope.box[3] - scope.box[2]) / kCells;
  scope.cell_u = scope.cell_v = std::max(seg > 0 ? 2.0f * seg : 64.0f * least, least);
  std::vector<Face *> ring;
  rq_walk(m->mf_ptr, [](Face *x) { return x->f_next; }, [&](Face *f) {
    float fb[4];
    rq_face_box(f, fb);
    if (meets(fb, scope.box) || !f->a_ptr)
      ring.push_back(f);
    return false;
  });
  scope.next_key = static_cast<long>(ring.size());
  for (std::size_t i = 0; i < ring.size(); i++) {
    scope.members[ring[i]].key = scope.next_key - static_cast<long>(i);
    file(ring[i]);
  }
  scope.built = true;
  return true;
}

bool
inside(const Map_pnt &p, bool band)
{
  const float du = band ? p.mu_tol : 0.0f, dv = band ? p.mv_tol : 0.0f;
  return p.u - du >= scope.box[0] && p.u + du <= scope.box[1] && p.v - dv >= scope.box[2] &&
         p.v + dv <= scope.box[3];
}

void
take(Face *f)
{
  auto it = scope.members.find(f);
  if (it == scope.members.end() || it->second.stamp == scope.stamp)
    return;
  it->second.stamp = scope.stamp;
  scope.taken.emplace_back(it->second.key, f);
}

} // namespace

void
red_mf_scope_open(Face *sdv_face)
{
  if (scope.depth++ > 0)
    return;
  scope.sdv = sdv_face;
  redPushModel();
  red_setmodel(MSH_MODEL);
  red_getcurrmodel(&scope.model);
  redPopModel();
  drop();
}

void
red_mf_scope_close(void)
{
  if (scope.depth == 0 || --scope.depth > 0)
    return;
  scope.sdv = nullptr;
  scope.model = nullptr;
  drop();
}

const std::vector<Face *> *
red_scope_faces(const Map_pnt *pts, int n, bool band)
{
  if (scope.depth == 0 || !scope.model || red_st.curr_model != scope.model)
    return nullptr;
  if (!scope.built && !build())
    return nullptr;
  for (int i = 0; i < n; i++)
    if (!inside(pts[i], band))
      return nullptr;
  scope.taken.clear();
  ++scope.stamp;
  for (Face *f : scope.always)
    take(f);
  for (int k = 0; k < n; k++) {
    const Map_pnt &p = pts[k];
    const float du = band ? p.mu_tol : 0.0f, dv = band ? p.mv_tol : 0.0f;
    const float b[4] = {p.u - du, p.u + du, p.v - dv, p.v + dv};
    int r[4];
    cell_range(b, r);
    for (int i = r[0]; i <= r[1]; i++)
      for (int j = r[2]; j <= r[3]; j++) {
        auto c = scope.cells.find(cell_key(i, j));
        if (c != scope.cells.end())
          for (Face *f : c->second)
            take(f);
      }
  }
  // Ring order: the most recent face first.
  std::sort(scope.taken.begin(), scope.taken.end(),
            [](const auto &a, const auto &b) { return a.first > b.first; });
  scope.found.clear();
  for (const auto &t : scope.taken)
    scope.found.push_back(t.second);
  return &scope.found;
}

void
red_scope_face_made(Model *m, Face *f)
{
  if (!scope.built || m != scope.model)
    return;
  scope.members[f].key = ++scope.next_key;
  scope.always.push_back(f);
}

void
red_scope_face_killed(Model *m, Face *f)
{
  if (scope.built && (m == scope.model || scope.members.count(f)))
    drop();
}

void
red_scope_box_set(Face *f)
{
  if (!scope.built || !f)
    return;
  float b[4];
  rq_face_box(f, b);
  // A box outside the scope may now reach into it; the copy's may have left the scope box
  // (its boundary given other coordinates).
  if (!scope.members.count(f) || (f == scope.copy && (b[0] < scope.box[0] || b[1] > scope.box[1] ||
                                                       b[2] < scope.box[2] || b[3] > scope.box[3]))) {
    drop();
    return;
  }
  Face *mate = f->a_ptr && sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
  if (mate && !scope.members.count(mate)) {
    drop();
    return;
  }
  // Taken off the faces every search visits once a box of few cells is filed.
  for (Face *g : {f, mate}) {
    if (!g)
      continue;
    scope.always.erase(std::remove(scope.always.begin(), scope.always.end(), g),
                       scope.always.end());
    file(g);
  }
}
