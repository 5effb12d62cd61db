// The cuts of the subregion edges recorded before a growth step by the points of their ends,
// and given again to the edges the growth left in place.
#include "Gbl/gbl_crkcuts.h"

#include "Gbl/gbl_int.h"
#include "Red/red_adj.h"
#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sgquery.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

GeoPoint
xyz_of(Vertex *v)
{
  return v ? gbl_vertex_xyz(v) : GeoPoint{0, 0, 0};
}

bool
same_point(const GeoPoint &p, const GeoPoint &q, float tol)
{
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

constexpr float kSamePoint = 1e-5f;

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

template <class F>
void
each_srg_edge(F f)
{
  red_setmodel(SRG_MODEL);
  std::vector<Edge *> all;
  Edge *first = reinterpret_cast<Edge *>(red_g_b(FIRST, EDGE));
  for (Edge *e = first; e;) {
    all.push_back(e);
    e = reinterpret_cast<Edge *>(red_g_b(NEXT, EDGE));
    if (e == first)
      break;
  }
  for (Edge *e : all)
    f(e);
}

// A vertex on a crack front or where a crack meets the model surface.
bool
at_tip(Vertex *v)
{
  const DCvt c = v ? sas_GetDCvt(v) : vNot;
  return c == vFrntBdry || c == vOpenBdry || c == vMixedBdry;
}

} // namespace

void
gbl_crk_record_cuts(GblCrkCuts *out)
{
  out->cuts.clear();
  GblKeepLevel keep;
  each_srg_edge([&](Edge *e) {
    if (!e->a_ptr)
      return;
    const auto a = reinterpret_cast<Sas_arg>(e->a_ptr);
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const float *ratio = reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, a, 0, 0, 0));
    GblCrkCut c{xyz_of(v0),
                xyz_of(v1),
                int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a, 0, 0, 0))),
                ratio ? *ratio : 1.0f,
                int(reinterpret_cast<intptr_t>(sas_srg_edge(TST_MINSUBDV_SE, a, 0, 0, 0))),
                at_tip(v0) || at_tip(v1)};
    out->cuts.push_back(c);
  });
}

void
gbl_crk_restore_cuts(const GblCrkCuts *before)
{
  GblKeepLevel keep;
  std::vector<std::pair<Edge *, const GblCrkCut *>> again;
  each_srg_edge([&](Edge *e) {
    if (!e->a_ptr || sas_GetDSedge(e) == sOther)
      return;
    const auto a = reinterpret_cast<Sas_arg>(e->a_ptr);
    if (int(reinterpret_cast<intptr_t>(sas_srg_edge(TST_MINSUBDV_SE, a, 0, 0, 0))) != 1)
      return;
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    const GblCrkCut *c = recorded(before, xyz_of(v0), xyz_of(v1));
    const int n = int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, a, 0, 0, 0)));
    if (c && !c->at_tip && (c->minsubdv != 1 || c->n != n))
      again.push_back({e, c});
  });
  for (auto [e, c] : again) {
    float r = c->ratio;
    red_setmodel(SRG_MODEL);
    // A recorded cut runs from its first point: the ratio turns with the edge.
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if (!same_point(xyz_of(v0), c->a, kSamePoint) && r > 0)
      r = 1.0f / r;
    red_sdv_ve(e, c->n, &r, c->minsubdv);
  }
}
