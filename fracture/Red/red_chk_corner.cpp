// Corners of a patch bounded by a closed chain of edges: given, or chosen as the four vertices
// where the boundary turns most sharply.

#include "Red/red_chk.h"

#include "Red/red_adj.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

GeoPoint
xyz(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  if (v && v->a_ptr)
    sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
  return p;
}

bool
has_end(Edge *e, const Vertex *v)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  return p == v || q == v;
}

Vertex *
other_end(Edge *e, const Vertex *v)
{
  Vertex *p = nullptr, *q = nullptr;
  red_g_ve(e, &p, &q);
  return p == v ? q : p;
}

} // namespace

int
red_chk_GetClosePtCoords(Edge *e, Vertex *vt, GeoPoint *pt)
{
  float lo = 0, hi = 1;
  segEdgeParBox(e, &lo, &hi);
  const float len = hi - lo, near = lo + len / 100;
  GeoPoint at = xyz(vt);
  GeoPointPar t = lo;
  if (!segClstParToPt(e, &at, &t)) {
    // The vertex is not found on the edge: place it at the end away from the other vertex.
    GeoPoint far = xyz(other_end(e, vt));
    GeoPointPar t_other = lo;
    if (segClstParToPt(e, &far, &t_other)) {
      t = t_other <= near ? hi : lo;
    } else {
      Vertex *p = nullptr, *q = nullptr;
      red_g_ve(e, &p, &q);
      t = p == vt ? lo : hi;
    }
  }
  GeoPointPar s = t <= near ? near : hi - len / 100;
  segPtAtPar(e, &s, pt);
  return 1;
}

int
red_chk_corners(
    int n, EdgeData *edge_data, VtData *vt_data, int *n_corners, Vertex *v_begin, Vertex *v_end)
{
  (void)v_end;
  if (n < 1 || !edge_data || !vt_data || !n_corners)
    return 0;
  // The chain vertices, in chain order from v_begin.
  std::vector<Vertex *> chain;
  Vertex *at = v_begin;
  for (int i = 0; i < n; i++) {
    Edge *e = edge_data[i].edge;
    if (!e || !has_end(e, at))
      return 0;
    chain.push_back(at);
    at = other_end(e, at);
  }

  const int given = *n_corners;
  if ((given == 0 && (n == 3 || n == 4)) || (given == 3 && n == 3) || (given == 4 && n == 4)) {
    for (int i = 0; i < n; i++)
      vt_data[i].vt = chain[static_cast<size_t>(i)];
    *n_corners = n;
    return 1;
  }

  if (given == 3 || given == 4) {
    std::vector<Vertex *> ordered;
    for (Vertex *v : chain) {
      if (static_cast<int>(ordered.size()) == given)
        break;
      for (int k = 0; k < given; k++)
        if (vt_data[k].vt == v) {
          ordered.push_back(v);
          break;
        }
    }
    // A given corner off the chain cannot be ordered: refuse rather than drop it.
    if (static_cast<int>(ordered.size()) != given)
      return 0;
    for (int k = 0; k < given; k++)
      vt_data[k].vt = ordered[static_cast<size_t>(k)];
    return 1;
  }

  // Four corners by angle; fewer than four chain vertices cannot give four distinct ones.
  if (n < 4)
    return 0;
  std::vector<float> angles(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    Vertex *v = chain[static_cast<size_t>(i)];
    Edge *two[2] = {nullptr, nullptr};
    int found = 0;
    for (int j = 0; j < n && found < 2; j++)
      if (has_end(edge_data[j].edge, v))
        two[found++] = edge_data[j].edge;
    if (found < 2)
      return 0;
    GeoPoint p0, p1;
    red_chk_GetClosePtCoords(two[0], v, &p0);
    red_chk_GetClosePtCoords(two[1], v, &p1);
    const GeoPoint pivot = xyz(v);
    float saved = 0;
    GeoGetTolerance(&saved);
    GeoSetTolerance(1e-30f);
    angles[static_cast<size_t>(i)] = GeoAngPtAboutPt(&pivot, &p0, &p1);
    GeoSetTolerance(saved);
  }
  int slots[4];
  for (int &slot : slots) {
    float smallest = 0;
    GetSmallestAngle(angles.data(), n, &smallest, &slot);
    angles[static_cast<size_t>(slot)] = 360.0f;
  }
  std::sort(slots, slots + 4, [](int x, int y) { return CompareSlots(&x, &y) < 0; });
  for (int k = 0; k < 4; k++)
    vt_data[k].vt = chain[static_cast<size_t>(slots[k])];
  *n_corners = 4;
  return 1;
}
