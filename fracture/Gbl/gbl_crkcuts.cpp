// The cuts of the subregion edges recorded before a growth step by the points of their ends,
// and given again to the edges the growth left in place.
#include "Gbl/gbl_crkcuts.h"

#include "CrkObj/crk_sup.h"
#include "Gbl/gbl_int.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"
#include "Utl/lst.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A null vertex gives the origin, so a missing end still compares and records as the point (0, 0,
// 0).
GeoPoint
xyz_of(Vertex *v)
{
  return v ? gbl_vertex_xyz(v) : GeoPoint{0, 0, 0};
}

// The tolerance applies to each coordinate on its own, so the test is a box around the point and
// not a sphere.
bool
same_point(const GeoPoint &p, const GeoPoint &q, float tol)
{
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

constexpr float kSamePoint = 1e-5f;

// Finds a cut by its end points in either direction; the first match wins. The result points into
// before->cuts, so that vector must stay unchanged while the result is in use. A null record means
// that nothing was recorded.
const GblCrkCut *
recorded(const GblCrkCuts *before, const GeoPoint &p, const GeoPoint &q)
{
  if (!before)
    return nullptr;
  for (const GblCrkCut &c : before->cuts)
    if ((same_point(c.a, p, kSamePoint) && same_point(c.b, q, kSamePoint)) ||
        (same_point(c.a, q, kSamePoint) && same_point(c.b, p, kSamePoint)))
      return &c;
  return nullptr;
}

// A vertex on a crack front or where a crack meets the model surface.
bool
at_tip(Vertex *v)
{
  // A null vertex is classed vNot and so is never at a tip.
  const DCvt c = v ? sas_GetDCvt(v) : vNot;
  return c == vFrntBdry || c == vOpenBdry || c == vMixedBdry;
}

// An edge without an attribute record answers false here, just like an edge with a real cut.
bool
at_least_cut(Edge *e)
{
  return e && e->a_ptr &&
         int(reinterpret_cast<intptr_t>(
             sas_srg_edge(TST_MINSUBDV_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0))) == 1;
}

int
segments(Edge *e)
{
  return e && e->a_ptr ? int(reinterpret_cast<intptr_t>(sas_srg_edge(
                             GET_NSEG_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0)))
                       : 0;
}

// Gives the edges their recorded cuts again (the ratio turned with the edge).
void
cut_again(const std::vector<std::pair<Edge *, const GblCrkCut *>> &again)
{
  for (auto [e, c] : again) {
    float r = c->ratio;
    // Set for each edge, so that no cut depends on the level the one before it left current.
    red_setmodel(SRG_MODEL);
    // A recorded cut runs from its first point: the ratio turns with the edge.
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    // An edge that now starts at the recorded second point gets the inverse ratio: 0.5 becomes 2.
    // A ratio of zero or less is passed on as it is, which keeps the division defined.
    if (!same_point(xyz_of(v0), c->a, kSamePoint) && r > 0)
      r = 1.0f / r;
    red_sdv_ve(e, c->n, &r, c->minsubdv);
  }
}

bool
shares_end(Edge *e, Edge *o)
{
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(e, &a0, &a1);
  red_g_ve(o, &b0, &b1);
  return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
}

// The straight distance between the ends; a curved edge is longer than this.
double
chord(Edge *e)
{
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  const GeoPoint p = xyz_of(v0), q = xyz_of(v1);
  return std::sqrt(double(p.x - q.x) * (p.x - q.x) + double(p.y - q.y) * (p.y - q.y) +
                   double(p.z - q.z) * (p.z - q.z));
}

// Leaves the subregion level current, so callers hold a GblKeepLevel around it.
std::vector<Face *>
main_faces(OdcObject crk)
{
  red_setmodel(SRG_MODEL);
  return gbl_crk_main_faces(crk, SRG);
}

} // namespace

// Averages, over the edges that run from the tip into the main faces, the length of the segment
// touching the tip. Returns 0 when no edge qualifies, which gbl_crk_cut_grown_strip takes as
// having no target length.
float
gbl_crk_first_row(OdcObject crk)
{
  GblKeepLevel keep;
  std::vector<Edge *> seen;
  double sum = 0;
  int count = 0;
  for (Face *f : main_faces(crk))
    for (Edge *e : red_face_edges(f)) {
      // Neighbouring faces share edges; each edge may enter the average only once.
      if (!e || !e->a_ptr || std::find(seen.begin(), seen.end(), e) != seen.end())
        continue;
      seen.push_back(e);
      Vertex *v0 = nullptr, *v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      const int n = segments(e);
      // Only an edge with exactly one end at the tip has a first segment to measure; the front's
      // own edges run along it.
      if (sas_GetDCedge(e) == eFrntBdry || at_tip(v0) == at_tip(v1) || n < 1)
        continue;
      // The segments of a cut run linearly from the first to the last, whose ratio it records.
      const float *ratio = reinterpret_cast<const float *>(
          sas_srg_edge(GET_RATIO_SE, reinterpret_cast<Sas_arg>(e->a_ptr), 0, 0, 0));
      const double r = ratio && *ratio > 0 ? double(*ratio) : 1.0;
      // With chord 6, 3 segments and ratio 0.5 the lengths are 1.33, 2 and 2.67: the tip at v0
      // takes 2 * 0.5 * 6 / (1.5 * 3) = 1.33, the tip at v1 takes 2 * 6 / 4.5 = 2.67.
      sum += (at_tip(v0) ? 2 * r : 2) * chord(e) / ((1 + r) * n);
      count++;
    }
  return count > 0 ? float(sum / count) : 0.0f;
}

void
gbl_crk_record_cuts(GblCrkCuts *out)
{
  out->cuts.clear();
  GblKeepLevel keep;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    if (!e->a_ptr)
      continue;
    const auto a = reinterpret_cast<Sas_arg>(e->a_ptr);
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const float *ratio = reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, a, 0, 0, 0));
    // Whether an end is at the tip is stored now, because the growth moves the front and the later
    // passes choose their edges by where it was.
    GblCrkCut c{xyz_of(v0),
                xyz_of(v1),
                int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a, 0, 0, 0))),
                ratio ? *ratio : 1.0f,
                int(reinterpret_cast<intptr_t>(sas_srg_edge(TST_MINSUBDV_SE, a, 0, 0, 0))),
                at_tip(v0) || at_tip(v1)};
    out->cuts.push_back(c);
  }
}

// Handles the edges that were away from the tip when recorded; those that touched it are left to
// gbl_crk_cut_grown_strip. Only edges now at their least cut are changed, so a cut made since the
// growth is kept.
void
gbl_crk_restore_cuts(const GblCrkCuts *before)
{
  GblKeepLevel keep;
  std::vector<std::pair<Edge *, const GblCrkCut *>> again;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    if (!e->a_ptr || sas_GetDSedge(e) == sOther)
      continue;
    const auto a = reinterpret_cast<Sas_arg>(e->a_ptr);
    if (int(reinterpret_cast<intptr_t>(sas_srg_edge(TST_MINSUBDV_SE, a, 0, 0, 0))) != 1)
      continue;
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GblCrkCut *c = recorded(before, xyz_of(v0), xyz_of(v1));
    const int n = int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a, 0, 0, 0)));
    if (c && !c->at_tip && (c->minsubdv != 1 || c->n != n))
      again.push_back({e, c});
  }
  // Cutting waits until the walk is over, so every edge was tested before any was changed.
  cut_again(again);
}

// Works in two passes whose order matters: first the edges that touched the old tip and no longer
// touch the new one get their recorded cuts back, then the new four-sided faces along the front
// copy their counts from those edges.
void
gbl_crk_cut_grown_strip(const GblCrkCuts *before, OdcObject crk, float first_row)
{
  GblKeepLevel keep;
  std::vector<std::pair<Edge *, const GblCrkCut *>> again;
  for (Edge *e : red_level_ring<Edge>(SRG_MODEL, EDGE)) {
    if (!e->a_ptr || sas_GetDSedge(e) == sOther || !at_least_cut(e))
      continue;
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if (at_tip(v0) || at_tip(v1))
      continue;
    const GblCrkCut *c = recorded(before, xyz_of(v0), xyz_of(v1));
    if (c && c->at_tip && (c->minsubdv != 1 || c->n != segments(e)))
      again.push_back({e, c});
  }
  cut_again(again);
  const std::vector<Face *> faces = main_faces(crk);
  for (Face *f : faces) {
    red_setmodel(SRG_MODEL);
    const std::vector<Edge *> edges = red_face_edges(f);
    if (edges.size() != 4)
      continue;
    Edge *front = nullptr;
    // A second front edge clears the choice, so a face with two of them is passed over.
    for (Edge *e : edges)
      if (sas_GetDCedge(e) == eFrntBdry)
        front = front ? nullptr : e;
    if (!front)
      continue;
    Edge *opposite = nullptr;
    std::vector<Edge *> sides;
    for (Edge *e : edges) {
      if (e == front)
        continue;
      // In a four-sided face the edge that shares no vertex with the front lies across from it,
      // and the two that do are the sides.
      if (shares_end(e, front))
        sides.push_back(e);
      else
        opposite = e;
    }
    // The old front, cut again above, lies across the face from the new one.
    if (!opposite || sides.size() != 2 || at_least_cut(opposite))
      continue;
    float one = 1.0f;
    // The new front takes the count of the edge across from it, evenly spaced, so both ends of the
    // strip match.
    if (at_least_cut(front) && segments(opposite) > 0) {
      red_setmodel(SRG_MODEL);
      red_sdv_ve(front, segments(opposite), &one, 0);
    }
    // Written as a negation so that a NaN is turned away together with zero and negative lengths.
    if (!(first_row > 0))
      continue;
    // Both sides alike, so that the face's loop keeps an even count: a side cut already (by
    // the face next to it along the front) sets the count of the other.
    int n = 0;
    for (Edge *e : sides)
      if (!at_least_cut(e))
        n = std::max(n, segments(e));
    // Reached with both sides still at their least cut. Chords 0.9 and 1.1 with a first row of 0.4
    // round to 2 and 3, and both sides get 3.
    if (n == 0)
      for (Edge *e : sides)
        n = std::max(n, int(std::lround(chord(e) / double(first_row))));
    // A side shorter than half the first row rounds to 0 segments; one is the least a cut can
    // have.
    n = std::max(n, 1);
    for (Edge *e : sides)
      if (at_least_cut(e)) {
        red_setmodel(SRG_MODEL);
        red_sdv_ve(e, n, &one, 0);
      }
  }
}

// Copies the face pointers out in list order, dropping null entries; the temporary list is freed
// here and the faces themselves are not touched.
std::vector<Face *>
gbl_crk_main_faces(OdcObject crk, Hchy_level level)
{
  lstHandle lst = nullptr;
  lstINIT(&lst, sizeof(Face *));
  FillMainFaceLST(crk, level, lst);
  std::vector<Face *> out;
  for (lstPos p = lstFIRST(lst); p && p != lstEND(lst); p = lstNEXT(lst, p)) {
    lstPtr d = nullptr;
    // The list hands back the address of its slot, which holds a Face pointer, hence the second
    // dereference.
    lstRETRIEVE(lst, p, &d);
    if (d && *reinterpret_cast<Face **>(d))
      out.push_back(*reinterpret_cast<Face **>(d));
  }
  lstFREE(&lst);
  return out;
}
