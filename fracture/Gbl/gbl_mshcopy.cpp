// The copy of a face mesh: the source face's edge data, their class, the subdivisions carried
// over to each target and the target meshed by the matching command.
#include "Gbl/gbl_mshcopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Gbl/gbl_autosdv.h"
#include "Gbl/gbl_geo.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_msh.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_hedit.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"

namespace {

constexpr DspObj kSdvObject = 3, kMshObject = 4;
constexpr int kBilinear = 1, kTrilinear = 2, kCollapsed = 3, kFree = 5;
// Ratios are stored as floats of small integer quotients: equal within this relative margin.
constexpr float kRatioMargin = 1e-4f;

/// One edge of a face with its subdivision and its length.
struct EdgeData {
  Edge *edge;
  int n_seg;
  float ratio;
  float length;
};

std::vector<EdgeData>
edge_data(Face *f)
{
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge *> edges(size_t(n > 0 ? n : 0), nullptr);
  if (n > 0)
    red_g_eflist(f, edges.data(), n);
  std::vector<EdgeData> out;
  for (Edge *e : edges) {
    EdgeData d{e, 1, 1.0f, 0.0f};
    gbl_auto_CurEdgeSdv(e, &d.n_seg, &d.ratio);
    gbl_geo_edge_length(e, &d.length);
    out.push_back(d);
  }
  return out;
}

bool
same_ratio(float a, float b)
{
  return std::fabs(a - b) <= kRatioMargin * std::fmax(std::fabs(a), std::fabs(b));
}

/// Whether the subregion face carries a mesh: its subdivision face's mesh flag. The mesh class
/// is no such test, since the automatic meshing maps a face without recording one.
bool
has_mesh(Face *f)
{
  if (!f || !f->a_ptr)
    return false;
  auto *sdv = reinterpret_cast<Face *>(
      sas_srg_face(GET_S_V_PTR, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0));
  return sdv && sdv->a_ptr &&
         reinterpret_cast<intptr_t>(
             sas_sdv_face(TST_MESH_FLAG, reinterpret_cast<Sas_arg>(sdv->a_ptr), 0, 0, 0)) == 1;
}

/// The rotation of the target's edges that lies closest in length to the source's; among
/// rotations as close as each other, the one that leaves most target edges as they are
/// subdivided, so that a target whose edges fit already keeps them (and its neighbours their
/// meshes).
size_t
best_rotation(const std::vector<EdgeData> &src, const std::vector<EdgeData> &tgt)
{
  double total = 0.0;
  for (const EdgeData &d : src)
    total += std::fabs(double(d.length));
  const double tie = double(kRatioMargin) * total;
  size_t best = 0, best_changes = 0;
  double best_cost = -1.0;
  for (size_t k = 0; k < tgt.size(); k++) {
    double cost = 0.0;
    size_t changes = 0;
    for (size_t i = 0; i < src.size(); i++) {
      const EdgeData &t = tgt[(i + k) % tgt.size()];
      cost += std::fabs(double(src[i].length) - double(t.length));
      changes += t.n_seg != src[i].n_seg || !same_ratio(t.ratio, src[i].ratio);
    }
    const bool closer = best_cost < 0.0 || cost < best_cost - tie;
    const bool as_close = !closer && std::fabs(cost - best_cost) <= tie;
    if (closer || (as_close && changes < best_changes)) {
      best_cost = closer ? cost : std::min(cost, best_cost);
      best = k;
      best_changes = changes;
    }
  }
  return best;
}

/// The source's subdivisions on the target's edges; false when the edge counts differ or an
/// edge refuses its subdivision.
bool
carry_over(const std::vector<EdgeData> &src, Face *target)
{
  const std::vector<EdgeData> tgt = edge_data(target);
  if (tgt.size() != src.size() || tgt.empty())
    return false;
  const size_t k = best_rotation(src, tgt);
  bool ok = true;
  for (size_t i = 0; i < src.size(); i++) {
    const EdgeData &t = tgt[(i + k) % tgt.size()];
    if (t.n_seg == src[i].n_seg && same_ratio(t.ratio, src[i].ratio))
      continue;
    float r = src[i].ratio;
    red_setmodel(SRG_MODEL);
    ok = red_sdv_ve(t.edge, src[i].n_seg, &r, 0) == 1 && ok;
  }
  return ok;
}

} // namespace

int
gbl_msh_classify(int n_edges, const int *n_seg, const float *ratio)
{
  if (n_edges == 3) {
    if (n_seg[0] == n_seg[1] && n_seg[1] == n_seg[2])
      return kTrilinear;
    if (n_seg[0] == n_seg[1] || n_seg[1] == n_seg[2] || n_seg[0] == n_seg[2])
      return kCollapsed;
    return kFree;
  }
  if (n_edges == 4 && n_seg[0] == n_seg[2] && n_seg[1] == n_seg[3] &&
      same_ratio(ratio[0], ratio[2]) && same_ratio(ratio[1], ratio[3]))
    return kBilinear;
  return kFree;
}

int
gbl_msh_copy(gblPtCollection *pts)
{
  if (!pts || pts->num_pts < 1 || !pts->pt_data || !has_mesh(pts->pt_data[0].face))
    return 0;
  std::vector<EdgeData> src;
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    src = edge_data(pts->pt_data[0].face);
  }
  std::vector<int> counts;
  std::vector<float> ratios;
  for (const EdgeData &d : src) {
    counts.push_back(d.n_seg);
    ratios.push_back(d.ratio);
  }
  const int cls = gbl_msh_classify(int(src.size()), counts.data(), ratios.data());
  int meshed = 0;
  for (int i = 1; i < pts->num_pts; i++) {
    Map_pnt target = pts->pt_data[i];
    if (!target.face || target.face == pts->pt_data[0].face)
      continue;
    bool ok = false;
    {
      GblKeepLevel keep;
      red_setmodel(SRG_MODEL);
      if (cls == kFree)
        red_d_srgmesh(target.face);
      ok = carry_over(src, target.face) || cls == kFree;
    }
    if (!ok)
      continue;
    gblPtCollection one = {1, &target};
    int result = 0;
    if (cls == kBilinear)
      result = gbl_msh_bimap(&one);
    else if (cls == kTrilinear)
      result = gbl_msh_trimap(&one);
    else if (cls == kCollapsed)
      result = gbl_msh_bimapcoll(&one);
    else
      result = gbl_msh_auto_ArbReg(&one);
    meshed += result == 1;
  }
  gsw_BuildDisplayableObject(kSdvObject);
  gsw_BuildDisplayableObject(kMshObject);
  return meshed;
}
