// The face index of the point searches while meshes are written: built on the first search
// after the outermost open from one walk of the mesh level's face ring, then kept in step with
// every face made or killed and every face box rewritten until the outermost close, so that a
// search visits the few faces whose stored parameter boxes reach its point instead of the whole
// model. The faces are filed in grids of square cells in the face parameters, one grid per
// power of two of the cell size, each face in the grid whose cells are the smallest as large
// as its box (at most two by two cells); a search looks in every grid used. A face filed again
// keeps its old cells: a cell may name a face that no longer reaches it, never miss one that
// does. A face without a box yet is visited by every search.

#include "Red/red_locate_scope.h"

#include "Red/red_int.h"
#include "Red/red_locate.h"
#include "Red/red_query_int.h"
#include "Sas/sas_fraccode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

constexpr int kMinLevel = -24;   ///< the finest grid: cells of 2^-24
constexpr int kMaxLevel = 40;    ///< the coarsest: cells of 2^40
constexpr long kBandCells = 64;  ///< a band over more cells of a grid walks the ring
constexpr double kFarCell = 1e9; ///< cell indices beyond this are not filed

struct Member {
  long key = 0;       ///< ring order: a larger key comes first
  unsigned stamp = 0; ///< the search that last took it
  int level = 0;      ///< the grid and cells it was filed in last (none when filed is false)
  int64_t r[4] = {0, 0, 0, 0};
  bool filed = false;
};

struct Scope {
  int depth = 0;          ///< nested opens
  Face *sdv = nullptr;    ///< the subdivision face of the outermost open
  Model *model = nullptr; ///< the mesh-level model
  bool built = false;
  bool used[kMaxLevel - kMinLevel + 1] = {}; ///< the grids that hold faces
  long next_key = 0;
  unsigned stamp = 0;
  std::unordered_map<Face *, Member> members; ///< every face of the model
  std::unordered_map<uint64_t, std::vector<Face *>> cells;
  std::vector<Face *> always;                 ///< faces without a box filed, or over many cells
  std::vector<std::pair<long, Face *>> taken; ///< the last search's faces with their keys
  std::vector<Face *> found;                  ///< the same in ring order
};

Scope scope;

void
drop()
{
  scope.built = false;
  std::fill(std::begin(scope.used), std::end(scope.used), false);
  scope.members.clear();
  scope.cells.clear();
  scope.always.clear();
  scope.taken.clear();
  scope.found.clear();
}

// The cell range of a box in the grid of cells 2^level; false when it lies too far out.
bool
cell_range(const float *b, int level, int64_t *r)
{
  for (int k = 0; k < 4; k++) {
    const double c = std::floor(std::ldexp(static_cast<double>(b[k]), -level));
    if (!(std::fabs(c) < kFarCell))
      return false;
    r[k] = static_cast<int64_t>(c);
  }
  return r[0] <= r[1] && r[2] <= r[3];
}

uint64_t
cell_key(int level, int64_t i, int64_t j)
{
  // Two cells sharing a key only add faces to a search, never take one away.
  uint64_t h = static_cast<uint64_t>(level - kMinLevel);
  h = h * 0x9E3779B97F4A7C15ULL + static_cast<uint64_t>(i);
  h = h * 0xC2B2AE3D27D4EB4FULL + static_cast<uint64_t>(j);
  return h;
}

// Files f by its stored box, in the grid whose cells are the smallest not smaller than it;
// nothing when the cells it was filed in last already hold that box.
void
file(Face *f, Member &m)
{
  float b[4];
  rq_face_box(f, b);
  const double ext = std::max(static_cast<double>(b[1]) - b[0], static_cast<double>(b[3]) - b[2]);
  int level = kMinLevel;
  if (ext > 0 && std::isfinite(ext))
    level = std::clamp(static_cast<int>(std::ceil(std::log2(ext))), kMinLevel, kMaxLevel);
  int64_t r[4];
  if (!f->a_ptr || !std::isfinite(ext) || !cell_range(b, level, r) ||
      (r[1] - r[0] + 1) * (r[3] - r[2] + 1) > 4) {
    scope.always.push_back(f);
    return;
  }
  if (m.filed && m.level == level && m.r[0] <= r[0] && r[1] <= m.r[1] && m.r[2] <= r[2] &&
      r[3] <= m.r[3])
    return;
  m.filed = true;
  m.level = level;
  std::copy(r, r + 4, m.r);
  scope.used[level - kMinLevel] = true;
  for (int64_t i = r[0]; i <= r[1]; i++)
    for (int64_t j = r[2]; j <= r[3]; j++)
      scope.cells[cell_key(level, i, j)].push_back(f);
}

void
unfile_always(Face *f)
{
  scope.always.erase(std::remove(scope.always.begin(), scope.always.end(), f), scope.always.end());
}

bool
build()
{
  drop();
  Model *m = scope.model;
  if (!m || !m->mf_ptr)
    return false;
  std::vector<Face *> ring;
  rq_walk(
      m->mf_ptr, [](Face *x) { return x->f_next; },
      [&](Face *f) {
        ring.push_back(f);
        return false;
      });
  scope.next_key = static_cast<long>(ring.size());
  scope.members.reserve(ring.size());
  for (std::size_t i = 0; i < ring.size(); i++) {
    Member &m = scope.members[ring[i]];
    m.key = scope.next_key - static_cast<long>(i);
    file(ring[i], m);
  }
  scope.built = true;
  return true;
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
  // The cells of every band in every grid used first: one too far out or over too many
  // cells and the ring is walked.
  struct Range {
    int level;
    int64_t r[4];
  };
  std::vector<Range> ranges;
  for (int k = 0; k < n; k++) {
    const Map_pnt &p = pts[k];
    const float du = band ? p.mu_tol : 0.0f, dv = band ? p.mv_tol : 0.0f;
    const float b[4] = {p.u - du, p.u + du, p.v - dv, p.v + dv};
    for (int level = kMinLevel; level <= kMaxLevel; level++) {
      if (!scope.used[level - kMinLevel])
        continue;
      Range g{level, {}};
      if (!cell_range(b, level, g.r) || (g.r[1] - g.r[0] + 1) * (g.r[3] - g.r[2] + 1) > kBandCells)
        return nullptr;
      ranges.push_back(g);
    }
  }
  scope.taken.clear();
  ++scope.stamp;
  for (Face *f : scope.always)
    take(f);
  for (const Range &g : ranges)
    for (int64_t i = g.r[0]; i <= g.r[1]; i++)
      for (int64_t j = g.r[2]; j <= g.r[3]; j++) {
        auto c = scope.cells.find(cell_key(g.level, i, j));
        if (c != scope.cells.end())
          for (Face *f : c->second)
            take(f);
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
  scope.members[f] = Member{++scope.next_key, 0};
  scope.always.push_back(f);
}

void
red_scope_face_killed(Model *m, Face *f)
{
  if (!scope.built || m != scope.model)
    return;
  // Cells may still name it: the searches take members only.
  scope.members.erase(f);
  unfile_always(f);
}

void
red_scope_model_gone(Model *m)
{
  if (!m || m == scope.model) {
    drop();
    scope.model = nullptr;
  }
}

void
red_scope_box_set(Face *f)
{
  if (!scope.built || !f || !scope.members.count(f))
    return;
  Face *mate = f->a_ptr && sas_FaceHasMate(f) ? sas_GetMateFace(f) : nullptr;
  for (Face *g : {f, mate}) {
    auto it = g ? scope.members.find(g) : scope.members.end();
    if (it != scope.members.end()) {
      unfile_always(g);
      file(g, it->second);
    }
  }
}
