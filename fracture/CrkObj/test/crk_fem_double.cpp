// The finite-element result mesh of the tests: whatever a test puts here.
#include "CrkObj/test/crk_fem_double.h"

#include "Gas/gas_mrp.h"
#include "Gbl/gbl_fem_results.h"
#include "Host/host_pending.h"
#include "Red/red_adj.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_query_fixture.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

elcHandle *crk_test_mrp = nullptr;

// Leaves *mrp untouched when it returns 0, so a caller must check the result before using the
// pointer.
int
gbl_fem_get_mrp(elcHandle **mrp)
{
  if (!crk_test_mrp)
    return 0;
  *mrp = crk_test_mrp;
  return 1;
}

int
gbl_fem_mrp_exists(void)
{
  return crk_test_mrp ? 1 : 0;
}

// Takes ownership: the mesh passed in is freed by the next call, so the caller must not free it
// too. Passing null frees the current mesh and makes both queries above answer 0.
void
crk_set_test_mrp(elcHandle *mrp)
{
  if (crk_test_mrp)
    mrpFreeRep(crk_test_mrp);
  crk_test_mrp = mrp;
}

namespace {

// Corners sit at the even indices and each odd index is the midpoint of its neighbours; p[5] lies
// between p[4] and p[0].
struct Tri {
  GeoPoint p[6];
};

GeoPoint
mid(const GeoPoint &a, const GeoPoint &b)
{
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

GeoPoint
minus(const GeoPoint &a, const GeoPoint &b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double
dot3(const GeoPoint &a, const GeoPoint &b)
{
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

double
segment_distance(const GeoPoint &p, const GeoPoint &a, const GeoPoint &b)
{
  const GeoPoint ab = minus(b, a), ap = minus(p, a);
  const double len2 = dot3(ab, ab);
  // Clamping keeps the nearest point on the segment, and a zero-length segment falls back to a.
  // With a = (0,0,0), b = (2,0,0), p = (3,4,0), 6/4 is clamped to 1, so the distance is measured
  // to b.
  const double t = len2 > 0 ? std::clamp(dot3(ap, ab) / len2, 0.0, 1.0) : 0.0;
  const GeoPoint q{static_cast<float>(a.x + t * ab.x), static_cast<float>(a.y + t * ab.y),
                   static_cast<float>(a.z + t * ab.z)};
  return std::sqrt(dot3(minus(p, q), minus(p, q)));
}

// Distance from p to the flat triangle of corners a, b, c.
double
triangle_distance(const GeoPoint &p, const GeoPoint &a, const GeoPoint &b, const GeoPoint &c)
{
  const GeoPoint ab = minus(b, a), ac = minus(c, a), ap = minus(p, a);
  const double d00 = dot3(ab, ab), d01 = dot3(ab, ac), d11 = dot3(ac, ac);
  const double d20 = dot3(ap, ab), d21 = dot3(ap, ac);
  // Zero when the corners are collinear or coincide; the division is then skipped and the edges
  // decide.
  const double den = d00 * d11 - d01 * d01;
  if (den > 0) {
    // Weights of b and c at the projection of p onto the plane. For a = (0,0,0), b = (2,0,0), c =
    // (0,2,0), p = (0.5,0.5,3), den is 16 and v = w = 0.25, giving q = (0.5,0.5,0) and distance 3.
    const double v = (d11 * d20 - d01 * d21) / den, w = (d00 * d21 - d01 * d20) / den;
    if (v >= 0 && w >= 0 && v + w <= 1) {
      const GeoPoint q{static_cast<float>(a.x + v * ab.x + w * ac.x),
                       static_cast<float>(a.y + v * ab.y + w * ac.y),
                       static_cast<float>(a.z + v * ab.z + w * ac.z)};
      return std::sqrt(dot3(minus(p, q), minus(p, q)));
    }
  }
  // The projection falls outside the triangle, so its nearest point lies on an edge.
  return std::min(
      {segment_distance(p, a, b), segment_distance(p, b, c), segment_distance(p, c, a)});
}

} // namespace

elcHandle *
crk_faces_result_mesh(const CrkField &main,
                      const CrkField *other,
                      const std::function<float(GeoPoint)> *temperature,
                      const std::vector<GeoPoint> &holes,
                      float hole_radius)
{
  // The current model is switched for the face queries only; the matching pop restores the
  // caller's once the triangles are copied out.
  redPushModel();
  red_setmodel(MSH_MODEL);
  std::vector<Tri> tris;
  for (Face *f : red_hier_faces(MSH_MODEL)) {
    int nv = 0;
    red_g_nvf(f, &nv);
    // Checked before the vertices are fetched, because vs has room for only three.
    if (nv != 3)
      continue;
    Vertex *vs[3];
    red_g_vflist(f, vs, 3);
    // Corners and mid-sides alternate around the element.
    Tri t;
    for (int k = 0; k < 3; k++) {
      t.p[2 * k] = red_q_xyz(vs[k]);
      t.p[2 * k + 1] = mid(red_q_xyz(vs[k]), red_q_xyz(vs[(k + 1) % 3]));
    }
    const bool in_hole = std::any_of(holes.begin(), holes.end(), [&](const GeoPoint &h) {
      // Measured on the corners alone, which suffices because the sides are straight. The bound is
      // inclusive, so even a zero radius drops a triangle containing the point.
      return triangle_distance(h, t.p[0], t.p[2], t.p[4]) <= hole_radius;
    });
    if (!in_hole)
      tris.push_back(t);
  }
  redPopModel();
  const int sides = other ? 2 : 1;
  // Nodes are never shared, not even between adjacent triangles, so the two sides can carry
  // different displacements at one position. Ten triangles with other set give 20 elements and 120
  // nodes.
  const int ne = static_cast<int>(tris.size()) * sides, nn = 6 * ne;
  const int nv = temperature ? 4 : 3;
  auto *m = static_cast<elcHandle *>(utl_calloc(1, sizeof(elcHandle)));
  m->num_nodes = nn;
  m->node_info = static_cast<elcNodeInfo *>(utl_calloc(nn, sizeof(elcNodeInfo)));
  m->node_resp = static_cast<elcNodeResp *>(utl_calloc(nn, sizeof(elcNodeResp)));
  m->num_fvs_per_node = nv;
  // The order of the codes must match the order in which resp_value is filled below.
  m->node_resp_code = static_cast<int *>(utl_calloc(nv, sizeof(int)));
  for (int c = 0; c < 3; c++)
    m->node_resp_code[c] = c + 1;
  if (temperature)
    m->node_resp_code[3] = 200;
  m->num_elems = ne;
  m->elem_info = static_cast<elcElemInfo *>(utl_calloc(ne, sizeof(elcElemInfo)));
  m->num_crk_elems = ne;
  m->crk_elems = static_cast<int *>(utl_calloc(ne, sizeof(int)));
  m->crk_elem_flags = static_cast<int *>(utl_calloc(ne, sizeof(int)));
  int node = 0;
  for (int s = 0; s < sides; s++)
    for (size_t t = 0; t < tris.size(); t++) {
      // The second side follows the whole first side: with ten triangles, triangle 3 becomes
      // elements 3 and 13.
      const int e = s * static_cast<int>(tris.size()) + static_cast<int>(t);
      m->elem_info[e] = {e + 1, T6, 1, 6, static_cast<int *>(utl_calloc(6, sizeof(int))), {}, {}};
      for (int k = 0; k < 6; k++) {
        const GeoPoint p = tris[t].p[k];
        // other is dereferenced only for s == 1, which is reached only when it is set.
        const GeoPoint d = s == 0 ? main(p) : (*other)(p);
        m->node_info[node] = {node + 1, {p.x, p.y, p.z}};
        m->node_resp[node].node_num = node + 1;
        m->node_resp[node].real_resp = 1;
        m->node_resp[node].resp_value = static_cast<float *>(utl_calloc(nv, sizeof(float)));
        m->node_resp[node].resp_value[0] = d.x;
        m->node_resp[node].resp_value[1] = d.y;
        m->node_resp[node].resp_value[2] = d.z;
        if (temperature)
          m->node_resp[node].resp_value[3] = (*temperature)(p);
        m->elem_info[e].connectivity[k] = node + 1;
        node++;
      }
      // Holds the zero-based element index, whereas element ids, node ids and connectivity count
      // from one.
      m->crk_elems[e] = e;
      m->crk_elem_flags[e] = s == 0 ? 3 : 4;
    }
  m->tol = 1e-3f;
  // Called last, when nodes, elements and tolerance are all filled in.
  gas_HashMRP(&m);
  return m;
}
