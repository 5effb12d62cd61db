// The solver's mesh model: nodes, elements, node uses, coincident nodes and mate elements, the
// crack state of each element, and the tables derived when the model is finished.
#include "model/cd_mesh.h"

#include "base/tul_error.h"
#include "element/ce_geometry.h"
#include "element/ce_shape.h"
#include "model/cd_domain.h"
#include "model/ce_element.h"
#include "model/fs_flex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct MeshState {
  CdModel model;
  int order[CD_MAX_ELEMENTS + 1]; // scratch for the coincidence sweeps
};

constinit MeshState g_mesh = {};

CdModel &mesh = g_mesh.model;

bool
valid_node(int node)
{
  return node >= 1 && node <= mesh.node_count;
}

// Clears the per-element tables of elements 1..count; nothing above the counts is ever written.
void
clear_elements(int count)
{
  size_t n = static_cast<size_t>(count) + 1;
  memset(mesh.type_code, 0, n * sizeof mesh.type_code[0]);
  memset(mesh.node_counts, 0, n * sizeof mesh.node_counts[0]);
  memset(mesh.nodes, 0, n * sizeof mesh.nodes[0]);
  memset(mesh.regions, 0, n * sizeof mesh.regions[0]);
  memset(mesh.bc_code, 0, n * sizeof mesh.bc_code[0]);
  memset(mesh.bc_value, 0, n * sizeof mesh.bc_value[0]);
  memset(mesh.active, 0, n * sizeof mesh.active[0]);
  memset(mesh.centroid, 0, n * sizeof mesh.centroid[0]);
  memset(mesh.element_mate, 0, n * sizeof mesh.element_mate[0]);
  memset(mesh.u, 0, n * sizeof mesh.u[0]);
  memset(mesh.t, 0, n * sizeof mesh.t[0]);
  memset(mesh.phi, 0, n * sizeof mesh.phi[0]);
  memset(mesh.q, 0, n * sizeof mesh.q[0]);
}

void
clear_nodes(int count)
{
  size_t n = static_cast<size_t>(count) + 1;
  memset(mesh.xyz, 0, n * sizeof mesh.xyz[0]);
  memset(mesh.first_use, 0, n * sizeof mesh.first_use[0]);
  memset(mesh.last_use, 0, n * sizeof mesh.last_use[0]);
  memset(mesh.node_mate, 0, n * sizeof mesh.node_mate[0]);
  memset(mesh.crack_type, 0, n * sizeof mesh.crack_type[0]);
}

void
clear_uses(int from, int to)
{
  for (int u = from; u <= to; u++) {
    mesh.use_element[u] = 0;
    mesh.use_position[u] = 0;
    mesh.use_node[u] = 0;
    mesh.use_flag[u] = 0;
    mesh.traction_sector[u] = 0;
  }
}

// Coincidence search by sort and sweep: candidates are sorted by x, and for each item only the
// run of neighbours whose x lies within the tolerance is compared. The answer is the same as
// comparing every pair: the highest-numbered other item at the same point.
template <typename PointOf>
void
highest_coincident(int *items, int count, PointOf point_of, int *mate)
{
  std::sort(items, items + count, [&](int a, int b) {
    double xa = point_of(a)[0], xb = point_of(b)[0];
    return xa < xb || (xa == xb && a < b);
  });
  for (int i = 0; i < count; i++) {
    int e = items[i];
    const double *pe = point_of(e);
    int best = 0;
    for (int dir = -1; dir <= 1; dir += 2) {
      for (int j = i + dir; j >= 0 && j < count; j += dir) {
        int f = items[j];
        const double *pf = point_of(f);
        if (std::fabs(pf[0] - pe[0]) > mesh.tolerance)
          break;
        if (cd_same_point(pe, pf) && f > best)
          best = f;
      }
    }
    mate[e] = best;
  }
}

void
cd_compute_centroids(void)
{
  for (int e = 1; e <= mesh.element_count; e++) {
    double c[3] = {0.0, 0.0, 0.0};
    int n = 0;
    if (mesh.active[e] > 0) {
      for (int k = 0; k < mesh.node_counts[e]; k++) {
        int node = mesh.nodes[e][k];
        if (!valid_node(node))
          continue;
        for (int a = 0; a < 3; a++)
          c[a] += mesh.xyz[node][a];
        n++;
      }
    }
    for (int a = 0; a < 3; a++)
      mesh.centroid[e][a] = n > 0 ? c[a] / n : 0.0;
  }
}

void
cd_find_element_mate(void)
{
  int count = 0;
  for (int e = 1; e <= mesh.element_count; e++) {
    mesh.element_mate[e] = 0;
    if (mesh.active[e] > 0)
      g_mesh.order[count++] = e;
  }
  highest_coincident(
      g_mesh.order, count, [](int e) { return mesh.centroid[e]; }, mesh.element_mate);
}

void
cd_find_node_mate(void)
{
  int count = 0;
  for (int n = 1; n <= mesh.node_count; n++) {
    mesh.node_mate[n] = 0;
    if (node_in_use(n))
      g_mesh.order[count++] = n;
  }
  highest_coincident(
      g_mesh.order, count, [](int n) { return mesh.xyz[n]; }, mesh.node_mate);
}

struct CrackCode {
  const char *line;
  int crack_type;
  int mate_expected;
};

constexpr CrackCode crack_codes[9] = {
    {"    0 0 0   0 (no elements)   ", 0, 0}, {"    0 0 1   1 noncrack        ", 6, 0},
    {"    0 1 0   2 (error)         ", 0, 0}, {"    0 1 1   3 (error)         ", 0, 0},
    {"    1 0 0   4 face            ", 2, 1}, {"    1 0 1   5 edge            ", 4, 1},
    {"    1 1 0   6 front           ", 3, 0}, {"    1 1 1   7 tip             ", 1, 0},
    {"    1 1 1   8 branch          ", 5, 1},
};

void
cd_evaluate_crack_stat(void)
{
  cd_compute_centroids();
  cd_find_element_mate();
  cd_find_node_mate();

  FILE *out = tul_output();
  int counts[9] = {};
  for (int node = 1; node <= mesh.node_count; node++) {
    int c = 0, p = 0, n = 0;
    for (int u = mesh.first_use[node]; u <= mesh.last_use[node]; u++) {
      int mate = mesh.element_mate[mesh.use_element[u]];
      if (mate == 0) {
        n = 1;
        continue;
      }
      c = 1;
      for (int k = 0; k < mesh.node_counts[mate]; k++)
        if (mesh.nodes[mate][k] == node)
          p = 1;
    }
    int code = 4 * c + 2 * p + n;
    if (code == 6 && mesh.node_mate[node] != 0)
      code = 8;
    mesh.crack_type[node] = crack_codes[code].crack_type;
    counts[code]++;
    if ((mesh.node_mate[node] != 0) != (crack_codes[code].mate_expected != 0)) {
      fprintf(out, "  Error: Node %d Mate %d Crack code %d\n", node, mesh.node_mate[node], code);
      mark_error();
    }
  }

  fprintf(out, "\n\n");
  fprintf(out, " __________________________________\n");
  fprintf(out, "    NODE CLASSIFICATION COUNTS     \n");
  fprintf(out, "     C=adjacent to a crack element \n");
  fprintf(out, "     P=adjacent to both of a pair of crack elements \n");
  fprintf(out, "     N=adjacent to a noncrack element \n");
  fprintf(out, " __________________________________\n");
  fprintf(out, "    C P N code\n");
  for (int code = 0; code < 9; code++)
    fprintf(out, "%s%4d\n", crack_codes[code].line, counts[code]);
  fprintf(out, "\n");
}

} // namespace

CdModel *
cd_model(void)
{
  return &mesh;
}

void
cd_clear_domain(int domain)
{
  clear_elements(mesh.element_count);
  clear_nodes(mesh.node_count);
  clear_uses(1, mesh.total_uses);
  mesh.node_count = 0;
  mesh.element_count = 0;
  mesh.largest_coord = 0.0;
  mesh.total_uses = 0;
  mesh.domain = domain;
  cd_domain()->domain = domain;
  cd_define_1d_integration(4);
}

void
cd_define_node(int node, const double xyz[3])
{
  if (!int_range_ok(node, 1, CD_MAX_NODES, "node", "cd_define_node"))
    return;
  mesh.node_count = std::max(mesh.node_count, node);
  for (int a = 0; a < 3; a++) {
    mesh.xyz[node][a] = xyz[a];
    mesh.largest_coord = std::max(mesh.largest_coord, std::fabs(xyz[a]));
  }
}

void
cd_define_element(int element, int n, const int *nodes)
{
  int ok = int_range_ok(element, 1, CD_MAX_ELEMENTS, "element", "cd_define_element");
  ok &= int_range_ok(n, 1, CD_MAX_ELEMENT_NODES, "number of nodes", "cd_define_element");
  if (!ok)
    return;
  mesh.element_count = std::max(mesh.element_count, element);
  mesh.node_counts[element] = n;
  mesh.type_code[element] = 10 * n;
  for (int k = 0; k < n; k++)
    mesh.nodes[element][k] = nodes[k];
}

void
cd_element_regions(int element, int region_a, int region_b)
{
  if (!element_in_use(element)) {
    mark_error_i(" cd_element_regions, undefined element", element);
    return;
  }
  mesh.regions[element][0] = region_a;
  mesh.regions[element][1] = region_b;
}

void
cd_simple_bc(int element, int position, int axis, int code, double value)
{
  int ok = int_range_ok(element, 1, mesh.element_count, "element", "cd_simple_bc");
  ok &= int_range_ok(position, 1, CD_MAX_ELEMENT_NODES, "shape", "cd_simple_bc");
  ok &= int_range_ok(axis, 1, 3, "axis", "cd_simple_bc");
  if (!ok)
    return;
  mesh.bc_code[element][position - 1][axis - 1] = code;
  mesh.bc_value[element][position - 1][axis - 1] = value;
}

void
cd_xyz_bc(int element, int position, const int codes[3], const double values[3])
{
  for (int a = 0; a < 3; a++)
    cd_simple_bc(element, position, a + 1, codes[a], values[a]);
}

// Above this ratio of its longest side to its shortest an element with a quarter point next to
// a crack front is refused. Such an element stretches the front's square-root field over a side
// many times the front ring's width: on the symmetric penny with 0.03-wide front rings, the
// symmetry planes' first row raised from 10 to 30 times that width keeps the opening within
// 1 % (0.74 % at 30 times), while 43 times gives 1.4 % and 97 times 2.4 %, and a finer crack
// beside the same coarse planes does not bring it back.
constexpr double FRONT_ELEMENT_RATIO = 30.0;

namespace {

// Whether a mid-side node of element e lies where the element set-up takes it for a quarter
// point (within the detection fraction of a corner of its side).
bool
has_quarter_point(int e, const CeKindTable &t)
{
  const CeGeometry &g = *ce_geometry();
  if (!g.quarter_flag || g.quarter_place == 0.5)
    return false;
  for (int side = 0; side < t.edges; side++) {
    const int mid = t.midside[side];
    if (mid == 0)
      continue;
    const double *a = mesh.xyz[mesh.nodes[e][t.corners[side] - 1]];
    const double *b = mesh.xyz[mesh.nodes[e][t.corners[side + 1] - 1]];
    const double *m = mesh.xyz[mesh.nodes[e][mid - 1]];
    double ab = 0.0, am = 0.0;
    for (int i = 0; i < 3; i++) {
      ab += (b[i] - a[i]) * (b[i] - a[i]);
      am += (m[i] - a[i]) * (b[i] - a[i]);
    }
    if (!(ab > 0.0))
      continue;
    const double s = std::clamp(am / ab, 0.0, 1.0);
    if (s < g.quarter_detect || s > 1.0 - g.quarter_detect)
      return true;
  }
  return false;
}

} // namespace

void
cd_check_front_elements(void)
{
  for (int e = 1; e <= mesh.element_count; e++) {
    const int n = mesh.node_counts[e];
    if (!element_in_use(e) || (n != 6 && n != 8))
      continue;
    int kind, variant, count;
    et_unpack(mesh.type_code[e], &kind, &variant, &count);
    const CeKindTable *t = ce_kind_table(kind);
    if (!t || t->nodes != n)
      continue;
    bool valid = true;
    for (int k = 0; k < n; k++)
      valid = valid && valid_node(mesh.nodes[e][k]);
    if (!valid || !has_quarter_point(e, *t))
      continue;
    double xyz[CE_MAX_NODES][3];
    for (int k = 0; k < n; k++)
      for (int i = 0; i < 3; i++)
        xyz[k][i] = mesh.xyz[mesh.nodes[e][k]][i];
    double largest = 0.0, smallest = 0.0;
    element_sizes(xyz, &kind, &largest, &smallest);
    const double ratio = smallest > 0.0 ? largest / smallest : HUGE_VAL;
    if (!(ratio > FRONT_ELEMENT_RATIO))
      continue;
    char text[200];
    std::snprintf(text, sizeof text,
                  "element %d next to a crack front (quarter points) has sides of ratio %.4g "
                  "(longest over shortest), above %g: mesh the front's neighbourhood finer",
                  e, ratio, FRONT_ELEMENT_RATIO);
    mark_error_s(text);
  }
}

namespace {

// Element e's nodes as its set-up will place them: the mid-side nodes near a corner moved to
// the quarter point, or with the flag off every mid-side node to the middle of its side.
void
element_as_solved(int e, const CeKindTable &t, double (*xyz)[3])
{
  const CeGeometry &g = *ce_geometry();
  for (int k = 0; k < t.nodes; k++)
    for (int i = 0; i < 3; i++)
      xyz[k][i] = mesh.xyz[mesh.nodes[e][k]][i];
  for (int side = 0; side < t.edges && t.nodes > t.edges; side++) {
    const double *a = xyz[t.corners[side] - 1], *b = xyz[t.corners[side + 1] - 1];
    double *m = xyz[t.midside[side] - 1];
    double ab = 0.0, am = 0.0;
    for (int i = 0; i < 3; i++) {
      ab += (b[i] - a[i]) * (b[i] - a[i]);
      am += (m[i] - a[i]) * (b[i] - a[i]);
    }
    const double s = ab > 0.0 ? am / ab : 0.5;
    double f = -1.0;
    if (!g.quarter_flag)
      f = 0.5;
    else if (s < g.quarter_detect)
      f = g.quarter_place;
    else if (s > 1.0 - g.quarter_detect)
      f = 1.0 - g.quarter_place;
    if (f >= 0.0)
      for (int i = 0; i < 3; i++)
        m[i] = (1.0 - f) * a[i] + f * b[i];
  }
}

// The normal X_u x X_v of an element of kind table t with nodes xyz at (u, v).
void
map_normal(const CeKindTable &t, const double (*xyz)[3], const double uv[2], double normal[3])
{
  double n[8], nu[8], nv[8];
  switch (t.nodes) {
  case 3:
    shape_3_lin(uv, n, nu, nv);
    break;
  case 4:
    shape_4_lin(uv, n, nu, nv);
    break;
  case 6:
    shape_6_qua(uv, n, nu, nv);
    break;
  default:
    shape_8_qua(uv, n, nu, nv);
    break;
  }
  double xu[3] = {0.0, 0.0, 0.0}, xv[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < t.nodes; k++)
    for (int i = 0; i < 3; i++) {
      xu[i] += nu[k] * xyz[k][i];
      xv[i] += nv[k] * xyz[k][i];
    }
  normal[0] = xu[1] * xv[2] - xu[2] * xv[1];
  normal[1] = xu[2] * xv[0] - xu[0] * xv[2];
  normal[2] = xu[0] * xv[1] - xu[1] * xv[0];
}

// Samples per parameter of the fold check: 21 x 21 on the square, 231 on the triangle.
constexpr int FOLD_SAMPLES = 20;

// A sample's normal folds when its part along the centroid's unit normal falls below this
// fraction of the centroid's normal, negative. Along the front side of a quarter-point
// quadrilateral whose sides leaving the front are not parallel the Jacobian is zero at the
// corners and of either sign in between, a millionth of the centroid's on the crack meshes
// of the headless run; a mid-side node that bends a side across the element turns the normal
// back by a sizeable part of it (four tenths on a front triangle whose third side bulges
// past the front corner's other side).
constexpr double FOLD_FRACTION = 1e-3;

// Whether the element's map folds over itself: its normal turns against the normal at the
// centroid somewhere on a grid of samples. An element without a normal at its centroid is
// left to the checks of degenerate elements.
bool
element_folds(const CeKindTable &t, const double (*xyz)[3])
{
  double c[3];
  map_normal(t, xyz, t.centroid, c);
  const double cl = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  if (!(cl > 0.0))
    return false;
  const bool triangle = t.edges == 3;
  for (int i = 0; i <= FOLD_SAMPLES; i++)
    for (int j = 0; j <= (triangle ? FOLD_SAMPLES - i : FOLD_SAMPLES); j++) {
      const double step = triangle ? 1.0 / FOLD_SAMPLES : 2.0 / FOLD_SAMPLES;
      const double uv[2] = {triangle ? i * step : -1.0 + i * step,
                            triangle ? j * step : -1.0 + j * step};
      double n[3];
      map_normal(t, xyz, uv, n);
      if ((n[0] * c[0] + n[1] * c[1] + n[2] * c[2]) / cl < -FOLD_FRACTION * cl)
        return true;
    }
  return false;
}

} // namespace

// The kind table of element e when the element is in use, the table has the element's node
// count and every node of it is valid; null otherwise.
static const CeKindTable *
table_of_whole_element(int e)
{
  const int n = mesh.node_counts[e];
  if (!element_in_use(e))
    return nullptr;
  int kind, variant, count;
  et_unpack(mesh.type_code[e], &kind, &variant, &count);
  const CeKindTable *t = ce_kind_table(kind);
  if (!t || t->nodes != n)
    return nullptr;
  for (int k = 0; k < n; k++)
    if (!valid_node(mesh.nodes[e][k]))
      return nullptr;
  return t;
}

// The kind table of a whole element (as table_of_whole_element) with its nodes as solved in xyz;
// null, xyz untouched, for any other.
static const CeKindTable *
whole_element_as_solved(int e, double (*xyz)[3])
{
  const CeKindTable *t = table_of_whole_element(e);
  if (t)
    element_as_solved(e, *t, xyz);
  return t;
}

void
cd_check_folded_elements(void)
{
  for (int e = 1; e <= mesh.element_count; e++) {
    if (mesh.node_counts[e] < 4)
      continue;
    double xyz[CE_MAX_NODES][3];
    const CeKindTable *t = whole_element_as_solved(e, xyz);
    if (!t)
      continue;
    if (!element_folds(*t, xyz))
      continue;
    char text[200];
    std::snprintf(text, sizeof text,
                  "element %d folds over itself (its surface normal turns back inside it): "
                  "check the order of its corners and where its mid-side nodes lie",
                  e);
    mark_error_s(text);
  }
}

// Above this bow of its front side, the distance of that side's mid-side node from the middle
// of its chord beyond the same bow of the side across from it (a 6-node triangle has a corner
// there, of no bow), over the distance between the two, a quadratic element that stands on a
// crack front between coincident crack faces is reported. With quarter points on its sides
// leaving the front the element's map is a quarter-point map only while its side across
// follows the front's bow (a ring between concentric arcs, as 8-node quadrilaterals mostly
// are) or the front side is straight: otherwise the bow adds to the distance from the front a
// part linear in the parameter across the element, so that inside it the interpolated opening
// no longer follows the square root of the distance. The offset points of the two faces' dual
// equations sample that field, and the opening at the quarter points comes out high, with K_I
// read from it, while the opening at the far corners holds. On the penny of
// radius 1 with coincident faces and a front ring 0.03 deep (its concentric 8-node
// quadrilaterals, measure 0.009, within 0.2 %): the ring's inner side straightened, measure
// 0.29 (6 sectors per quarter), the quarter points' opening 3.8 % high and K_I 8 % along the
// front and 16 % at a symmetry plane, the far corners' opening within 0.03 % (1 % at the
// plane). The headless run's bundled penny (inner sides on chords, measure 0.17) reads K at the
// far corners and stays within 0.32 %. The ring split into 6-node triangles standing on the arc
// (fed the exact opening of a penny at its nodes they are 6 to 14 % low at their offset
// points, and up to 48 % low inside): K_I 13 % high along the front and 46 % at a symmetry
// plane at 0.29, 4 % and 12 % at 0.071 (12 sectors), 0.4 % along most of the front at 0.018
// (24 sectors). Where the front meets a symmetry plane the front node's own offset point lies
// close to the front inside the triangle, where even a small bow outweighs the square root:
// there K_I stays 4 to 6 % off at 0.018 and 0.009, which this check does not catch. No
// placement of the points inside the element avoids it. A single face on a symmetry plane
// collocates at its nodes, on the element's sides, where the map is sound (K_I within 1 % at
// 0.29 in either case), so such elements are not reported.
constexpr double FRONT_SIDE_BOW = 0.02;

namespace {

// Where the mid-side node of side `side` (0-based, from corner side to side + 1) lies along it,
// from its first corner or from its second.
double
mid_side_fraction(const CeKindTable &t, const double (*xyz)[3], int side, bool from_first)
{
  const double *a = xyz[t.corners[side % t.edges] - 1], *b = xyz[t.corners[side % t.edges + 1] - 1];
  const double *m = xyz[t.midside[side % t.edges] - 1];
  double ab = 0.0, am = 0.0;
  for (int i = 0; i < 3; i++) {
    ab += (b[i] - a[i]) * (b[i] - a[i]);
    am += (m[i] - a[i]) * (b[i] - a[i]);
  }
  const double s = ab > 0.0 ? am / ab : 0.5;
  return from_first ? s : 1.0 - s;
}

// Whether a quadratic element with nodes xyz (as solved) stands on its side `side`: the sides
// after and before it leave its second and first corner with their mid-side nodes at the
// quarter point next to them.
bool
stands_on_side(const CeKindTable &t, const double (*xyz)[3], int side)
{
  const int n = t.edges;
  return mid_side_fraction(t, xyz, side + 1, true) < ce_geometry()->quarter_detect &&
         mid_side_fraction(t, xyz, side + n - 1, false) < ce_geometry()->quarter_detect;
}

// The bow measure above when e is a 6-node triangle or an 8-node quadrilateral whose sides
// leaving one side carry their mid-side nodes at the quarter point next to it (as its set-up
// places them); 0 otherwise.
double
front_side_bow(int e, const CeKindTable &t)
{
  const CeGeometry &g = *ce_geometry();
  if ((t.nodes != 6 && t.nodes != 8) || !g.quarter_flag || g.quarter_place == 0.5)
    return 0.0;
  double xyz[CE_MAX_NODES][3];
  element_as_solved(e, t, xyz);
  auto corner = [&](int k) { return xyz[t.corners[k] - 1]; };
  auto mid = [&](int side) { return xyz[t.midside[side] - 1]; };
  const int n = t.edges;
  for (int side = 0; side < n; side++) {
    if (!stands_on_side(t, xyz, side))
      continue;
    const double *a = corner(side), *b = corner(side + 1), *m = mid(side);
    double front[3], across[3], bow_front[3], bow_across[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; i++) {
      front[i] = 0.5 * (a[i] + b[i]);
      bow_front[i] = m[i] - front[i];
    }
    if (n == 3) {
      // The corner across: its distance from the front side's chord.
      const double *c = corner(side + 2);
      double ab[3], ac[3];
      for (int i = 0; i < 3; i++) {
        ab[i] = b[i] - a[i];
        ac[i] = c[i] - a[i];
      }
      const double cross[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                               ab[0] * ac[1] - ab[1] * ac[0]};
      const double chord = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
      const double area2 = cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2];
      const double depth = chord > 0.0 ? std::sqrt(area2 / chord) : 0.0;
      const double bow = std::sqrt(bow_front[0] * bow_front[0] + bow_front[1] * bow_front[1] +
                                   bow_front[2] * bow_front[2]);
      return depth > 0.0 ? bow / depth : HUGE_VAL;
    }
    // The side across, and both bows along the direction from the front side to it.
    const double *c = corner(side + 2), *d = corner(side + 3), *mc = mid(side + 2);
    double dir[3], depth2 = 0.0;
    for (int i = 0; i < 3; i++) {
      across[i] = 0.5 * (c[i] + d[i]);
      bow_across[i] = mc[i] - across[i];
      dir[i] = across[i] - front[i];
      depth2 += dir[i] * dir[i];
    }
    if (!(depth2 > 0.0))
      return HUGE_VAL;
    double along = 0.0;
    for (int i = 0; i < 3; i++)
      along += (bow_front[i] - bow_across[i]) * dir[i];
    return std::fabs(along) / depth2;
  }
  return 0.0;
}

} // namespace

void
cd_check_front_bows(void)
{
  int count = 0, worst_element = 0;
  double worst = 0.0;
  for (int e = 1; e <= mesh.element_count; e++) {
    const int n = mesh.node_counts[e];
    if ((n != 6 && n != 8) || mesh.element_mate[e] == 0)
      continue;
    const CeKindTable *t = table_of_whole_element(e);
    if (!t)
      continue;
    const double bow = front_side_bow(e, *t);
    if (!(bow > FRONT_SIDE_BOW))
      continue;
    count++;
    // Equal bows to rounding keep the first element (the two faces of a pair).
    if (bow > worst * (1.0 + 1e-9)) {
      worst = bow;
      worst_element = e;
    }
  }
  if (count == 0)
    return;
  std::fprintf(tul_output(),
               " WARNING: %d elements stand on a crack front between coincident crack faces with "
               "their front side bowed off its chord by more than %g of their depth beyond the "
               "side across (%.3g at element %d): inside them the quarter points do not give "
               "the square root of the distance from the front, and the opening at their quarter "
               "points comes out high, and K_I read from it (the opening at their far corners "
               "holds); let the first row's inner sides follow the front, or shorten the front "
               "sides\n",
               count, FRONT_SIDE_BOW, worst, worst_element);
}

// Above this turn of a crack front at a node, in degrees, between the front sides of the
// quadratic elements that stand on it (quarter points on their sides leaving it) the node is
// reported: the tangents of the two sides' quadratic curves at the node, or at a symmetry plane
// the side's tangent against its mirror image. At a corner of a planar crack's front the stress
// intensity is not that of a smooth front: it falls to zero at a convex corner (as a power of
// the distance along the front that grows with the turn), so that the opening behind the
// corner grows faster than the square root of the distance and K_I read from the quarter
// points there comes out low, by about a per cent for each degree of turn. On the penny of
// radius 1 with a front ring 0.03 deep and the front sides on chords, every ring node a corner
// (a polygon of 24, 48 or 96 sides): 15 degrees at 6 sectors per quarter, K_I 16 % low at every
// corner (the quarter points' opening 11 %, the far corners' 6.5 %), 7.5 degrees 7.1 %, 3.75
// degrees 3.1 %; with the same polygon of 24 sides meshed in two and four elements per side
// the corners keep 14 % and 14.5 % while the middle of the sides rises 4 % above the circle's
// value, so the figure is the polygon's own and no finer mesh of it removes it. The same front
// sides on their arcs (quadratic curves through three points of the circle turn by 0.06
// degrees at 6 sectors) give K_I within 1 %.
constexpr double FRONT_CORNER_DEGREES = 2.0;

namespace {

// A front side seen from one of its corner nodes: the side's other corner, the element, and
// the unit tangent at the node pointing along the side.
struct FrontSideEnd {
  int other, element;
  double tangent[3];
};

// The angle between two directions in degrees.
double
degrees_between(const double u[3], const double v[3])
{
  const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double sine = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  return std::atan2(sine, u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) * 180.0 / M_PI;
}

// The turn of the front at a front node with one front side where an element on a symmetry
// plane holds the node but not the side: twice the angle between the side's tangent and the
// plane's normal (the mirrored front continues along the mirrored tangent). Negative where no
// such plane lies across the front.
double
turn_at_symmetry_plane(int node, const FrontSideEnd &end)
{
  for (int e = 1; e <= mesh.element_count; e++) {
    const CeKindTable *t = table_of_whole_element(e);
    if (!t)
      continue;
    int at = -1;
    bool holds_side = false;
    for (int k = 0; k < t->nodes; k++) {
      if (mesh.nodes[e][k] == node && mesh.bc_code[e][k][0] == 8)
        at = k;
      holds_side = holds_side || mesh.nodes[e][k] == end.other;
    }
    if (at < 0 || holds_side)
      continue;
    double xyz[CE_MAX_NODES][3], normal[3];
    element_as_solved(e, *t, xyz);
    // At its centroid: at a front corner a quarter-point map has no normal.
    map_normal(*t, xyz, t->centroid, normal);
    const double length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 0.0))
      continue;
    double along = 0.0;
    for (int i = 0; i < 3; i++)
      along += end.tangent[i] * normal[i] / length;
    // A plane that lies along the front (the ligament's) is no mirror across it.
    if (std::fabs(along) < 0.5)
      continue;
    return 2.0 * std::acos(std::fmin(1.0, std::fabs(along))) * 180.0 / M_PI;
  }
  return -1.0;
}

} // namespace

void
cd_check_front_corners(void)
{
  const CeGeometry &g = *ce_geometry();
  if (!g.quarter_flag || g.quarter_place == 0.5)
    return;
  // Each front side once (the elements on its two faces, or on the crack face and the ligament,
  // share it), from both its corners.
  std::vector<std::vector<FrontSideEnd>> ends(static_cast<size_t>(mesh.node_count) + 1);
  for (int e = 1; e <= mesh.element_count; e++) {
    const int n = mesh.node_counts[e];
    if (n != 6 && n != 8)
      continue;
    double xyz[CE_MAX_NODES][3];
    const CeKindTable *t = whole_element_as_solved(e, xyz);
    if (!t)
      continue;
    for (int side = 0; side < t->edges; side++) {
      if (!stands_on_side(*t, xyz, side))
        continue;
      const int pa = t->corners[side] - 1, pb = t->corners[side + 1] - 1, pm = t->midside[side] - 1;
      const int na = mesh.nodes[e][pa], nb = mesh.nodes[e][pb];
      bool seen = false;
      for (const FrontSideEnd &s : ends[na])
        seen = seen || s.other == nb;
      if (seen || na == nb)
        continue;
      // The side's curve x(s) = (1 - s)(1 - 2 s) a + 4 s (1 - s) m + s (2 s - 1) b: its
      // derivative at a, and at b reversed.
      FrontSideEnd at_a{nb, e, {}}, at_b{na, e, {}};
      double la = 0.0, lb = 0.0;
      for (int i = 0; i < 3; i++) {
        at_a.tangent[i] = -3.0 * xyz[pa][i] + 4.0 * xyz[pm][i] - xyz[pb][i];
        at_b.tangent[i] = -3.0 * xyz[pb][i] + 4.0 * xyz[pm][i] - xyz[pa][i];
        la += at_a.tangent[i] * at_a.tangent[i];
        lb += at_b.tangent[i] * at_b.tangent[i];
      }
      if (!(la > 0.0 && lb > 0.0))
        continue;
      for (int i = 0; i < 3; i++) {
        at_a.tangent[i] /= std::sqrt(la);
        at_b.tangent[i] /= std::sqrt(lb);
      }
      ends[na].push_back(at_a);
      ends[nb].push_back(at_b);
    }
  }
  int count = 0, worst_node = 0, worst_first = 0, worst_second = 0;
  double worst = 0.0;
  for (int node = 1; node <= mesh.node_count; node++) {
    const std::vector<FrontSideEnd> &here = ends[node];
    double turn = -1.0;
    int first = 0, second = 0;
    if (here.size() == 2) {
      // The front runs in along one side and out along the other.
      turn = 180.0 - degrees_between(here[0].tangent, here[1].tangent);
      first = here[0].element;
      second = here[1].element;
    } else if (here.size() == 1) {
      turn = turn_at_symmetry_plane(node, here[0]);
      first = second = here[0].element;
    }
    if (!(turn > FRONT_CORNER_DEGREES))
      continue;
    count++;
    if (turn > worst * (1.0 + 1e-9)) {
      worst = turn;
      worst_node = node;
      worst_first = first;
      worst_second = second;
    }
  }
  if (count == 0)
    return;
  char where[80];
  if (worst_first == worst_second)
    std::snprintf(where, sizeof where, "element %d and its mirror image", worst_first);
  else
    std::snprintf(where, sizeof where, "elements %d and %d", worst_first, worst_second);
  std::fprintf(tul_output(),
               " WARNING: the crack front turns by more than %g degrees at %d nodes between the "
               "front sides of the elements standing on it (%.3g degrees at node %d, between %s): "
               "at a corner of a front the stress intensity is not that of a smooth front (it "
               "falls to zero at a convex corner), and K_I read from the quarter points there is "
               "off, at a convex corner low by about a per cent for each degree of turn; put the "
               "front sides' mid-side nodes on the front's curve, or mesh the front finer\n",
               FRONT_CORNER_DEGREES, count, worst, worst_node, where);
}

void
cd_finish_domain(int *errors)
{
  cd_setup_geometric_tol(&mesh.largest_coord, &mesh.tolerance);

  // Use counts are gathered in last_use before the ranges are laid out.
  for (int n = 1; n <= mesh.node_count; n++)
    mesh.last_use[n] = 0;
  long total = 0;
  for (int e = 1; e <= mesh.element_count; e++) {
    for (int k = 0; k < mesh.node_counts[e]; k++) {
      int node = mesh.nodes[e][k];
      if (int_range_ok(node, 1, mesh.node_count, "node on an element", "cd_finish_domain")) {
        mesh.last_use[node]++;
        total++;
      }
    }
  }
  if (total > CD_MAX_USES) {
    mark_error_i("model too large: node uses needed =", static_cast<int>(total));
    continue_error_i("node uses available =", CD_MAX_USES);
    halt_if_errors();
  }

  // Regions index the 40-entry region table, and only four node counts are element kinds.
  for (int e = 1; e <= mesh.element_count; e++) {
    if (!element_in_use(e))
      continue;
    for (int side = 0; side < 2; side++)
      child_int_range_ok(mesh.regions[e][side], 0, CD_MAX_REGIONS, "region", "element", e,
                         "cd_finish_domain");
    int n = mesh.node_counts[e];
    if (n != 3 && n != 4 && n != 6 && n != 8)
      mark_error_i("element node count is no element kind (3, 4, 6 or 8) in element", e);
  }

  int old_total = mesh.total_uses;
  int next = 1;
  for (int n = 1; n <= mesh.node_count; n++) {
    int count = mesh.last_use[n];
    mesh.first_use[n] = next;
    mesh.last_use[n] = next - 1;
    next += count;
  }
  mesh.total_uses = static_cast<int>(total);
  if (old_total > mesh.total_uses)
    clear_uses(mesh.total_uses + 1, old_total);

  for (int e = 1; e <= mesh.element_count; e++) {
    for (int k = 0; k < mesh.node_counts[e]; k++) {
      int node = mesh.nodes[e][k];
      if (!child_int_range_ok(node, 1, mesh.node_count, "node", "element", e, "cd_finish_domain"))
        continue;
      int u = ++mesh.last_use[node];
      mesh.use_element[u] = e;
      mesh.use_position[u] = k + 1;
      mesh.use_node[u] = node;
      mesh.use_flag[u] = 0;
    }
  }

  cd_activate_all_elements();
  cd_independent_traction_sectors();
  cd_evaluate_crack_stat();
  fs_init();
  get_error_count(errors);
  mesh.traction_scale = 1.0;
}

void
cd_stat(void)
{
  FILE *out = tul_output();
  fprintf(out, "\n\n");
  fprintf(out, "         MESH SUMMARY    \n");
  fprintf(out, " ________________________\n");
  fprintf(out, " Elements                %6d\n", mesh.element_count);
  fprintf(out, " Nodes                   %6d\n", mesh.node_count);
  fprintf(out, " Vertex-element uses     %6d\n", mesh.total_uses);
  fprintf(out, "\n\n");
  fprintf(out, " *** Largest geometry coordinate       = %10.3e\n", mesh.largest_coord);
  fprintf(out, " *** Tolerance for zero distance tests = %10.3e\n", mesh.tolerance);
}

void
cd_count_elements(int *count)
{
  int n = 0;
  for (int e = 1; e <= mesh.element_count; e++)
    if (mesh.type_code[e] != 0)
      n++;
  *count = n;
}

int
element_in_use(int element)
{
  return element >= 1 && element <= mesh.element_count && mesh.type_code[element] != 0;
}

int
node_in_use(int node)
{
  return valid_node(node) && mesh.last_use[node] >= mesh.first_use[node] &&
         mesh.first_use[node] > 0;
}

void
cd_activate_all_elements(void)
{
  for (int e = 1; e <= mesh.element_count; e++)
    mesh.active[e] = mesh.node_counts[e] > 0 ? 1 : 0;
}

void
cd_deactivate_nbd(int node)
{
  if (!node_in_use(node))
    return;
  for (int u = mesh.first_use[node]; u <= mesh.last_use[node]; u++)
    mesh.active[mesh.use_element[u]] = 0;
}

void
cd_reactivate_nbd(int node)
{
  if (!node_in_use(node))
    return;
  for (int u = mesh.first_use[node]; u <= mesh.last_use[node]; u++) {
    const int e = mesh.use_element[u];
    mesh.active[e] = mesh.node_counts[e] > 0 ? 1 : 0;
  }
}

void
cd_independent_traction_sectors(void)
{
  for (int u = 1; u <= mesh.total_uses; u++)
    mesh.traction_sector[u] = u;
}

void
cd_get_node_types(int element, int counts[9])
{
  for (int t = 0; t < 9; t++)
    counts[t] = 0;
  if (!element_in_use(element))
    return;
  for (int k = 0; k < mesh.node_counts[element]; k++) {
    int node = mesh.nodes[element][k];
    if (!valid_node(node))
      continue;
    int type = mesh.crack_type[node];
    if (int_range_ok(type, 0, 8, "node type", "cd_get_node_types"))
      counts[type]++;
  }
}

void
cd_find_use(int node, int element, int *use)
{
  if (node_in_use(node) && element_in_use(element)) {
    for (int u = mesh.first_use[node]; u <= mesh.last_use[node]; u++) {
      if (mesh.use_element[u] == element) {
        *use = u;
        return;
      }
    }
  }
  mark_error_s(" Node use not found for given node and element ");
  continue_error_i("   node     ", node);
  continue_error_i("   element  ", element);
  *use = 0;
}

int
cd_test_element(int element, int mode)
{
  if (mode == 0)
    return 1;
  if (mode == 1)
    return 0;
  if (mode < 0 || mode > 4) {
    mark_error_i("cd_test_element - unknown position", mode);
    return 0;
  }
  int counts[9];
  cd_get_node_types(element, counts);
  int front = counts[1] + counts[3];
  switch (mode) {
  case 2:
    return front + counts[2] + counts[4] > 0;
  case 3:
    return front + counts[4] > 0;
  default:
    return front > 0;
  }
}

void
cd_linear_elements(int (*test)(int element, int mode), int mode)
{
  FILE *out = tul_output();
  fprintf(out, "/// ****** COLLAPSING ELEMENTS TO LINEAR *****\n");
  int in_use = 0, demoted = 0;
  for (int e = 1; e <= mesh.element_count; e++) {
    if (!element_in_use(e))
      continue;
    in_use++;
    int n = mesh.node_counts[e];
    if ((n == 8 || n == 6) && !test(e, mode)) {
      mesh.node_counts[e] = n / 2;
      mesh.type_code[e] = 10 * (n / 2);
      demoted++;
    }
  }
  fprintf(out, "        Elements not changed: %5d\n", in_use - demoted);
  fprintf(out, "        Elements demoted:     %5d\n", demoted);
  int errors;
  cd_finish_domain(&errors);
}

void
all_elements_linear(void)
{
  cd_linear_elements(cd_test_element, 1);
}

void
quadratic_front_elements(void)
{
  // Elements on the crack keep their mid-side nodes (those with a tip, face, front or crack-edge
  // node); the element set-up moves the mid-side nodes next to the front to the quarter points.
  // The faces carry the opening, which falls steeply towards the front: linear face elements
  // next to the quarter-point ring leave the opening there a third short and K_I about 5 % low
  // all along the front, while quadratic faces keep both within 1 %.
  cd_linear_elements(cd_test_element, 2);
}

void
cd_setup_geometric_tol(double *largest, double *tolerance)
{
  if (*largest <= 1e-12) {
    mark_error_d(" Max node coordinate ", *largest);
    *largest = 1.0;
  }
  *tolerance = 3e-8 * *largest;
}

int
cd_same_point(const double a[3], const double b[3])
{
  double d = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
  return d <= mesh.tolerance;
}

int
cd_zero_distance(double d)
{
  return std::fabs(d) <= mesh.tolerance;
}

void
cd_scale_size_to_tol(double length, double *multiple)
{
  *multiple = length / mesh.tolerance;
}

void
cd_fix_phi(double value)
{
  for (int e = 1; e <= mesh.element_count; e++)
    for (int k = 0; k < mesh.node_counts[e]; k++)
      mesh.phi[e][k] = value;
}
