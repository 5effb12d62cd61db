// The faces of a manifold sector between two edges at a vertex of the current level given one
// new vertex of their own.

#include "Red/red_adj.h"
#include "Red/red_config.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"

#include <cstddef>
#include <vector>

// Opens a vertex by pulling one sector off it: the walk from red_cfg_manifsector lists the
// sector's edges and faces, each edge is split at the shared vertex, and a join across each face
// cuts its corner off. Killing the short pieces into f_surv and squeezing the joins then leaves
// one vertex, handed back in newv. That vertex was given position (0, 0, 0), and nothing here
// moves it.
int
red_tv_manifsector(Edge *e1, Edge *e2, Face *f1, Orient surf_side, Face *f_surv, Vertex **newv)
{
  Vertex *cv = nullptr;
  int nf = 0;
  Edgeuse *eu = nullptr;
  if (!red_cfg_manifsector(e1, e2, f1, surf_side, &cv, &nf, &eu) || nf < 1 || !eu)
    return 0;
  std::vector<Edge *> el;
  std::vector<Face *> fl;
  for (int k = 0; k < nf && eu; k++) {
    el.push_back(eu->eue_ptr);
    fl.push_back(red_eu_face(eu));
    Edgeuse *prev = eu->bck.lueu_ccw;
    if (k == nf - 1)
      el.push_back(prev->eue_ptr);
    eu = prev->eueu_radial_ptr;
  }
  // nf faces lie between nf + 1 edges, so nf = 2 needs three; a walk cut short by a null radial is
  // refused before any change.
  if (static_cast<int>(el.size()) != nf + 1)
    return 0;
  std::vector<Edge *> shorts(el.size(), nullptr);
  std::vector<Vertex *> nvs(el.size(), nullptr);
  float origin[3] = {0, 0, 0};
  for (std::size_t k = 0; k < el.size(); k++)
    if (!red_genesplitNoCrk(el[k], cv, origin, 0.0f, &shorts[k], &nvs[k]))
      return 0;
  std::vector<Edge *> joins;
  for (int k = 0; k < nf; k++) {
    Edge *ne = nullptr;
    Face *cut = nullptr;
    Loop *nl = nullptr;
    const std::size_t a = static_cast<std::size_t>(k), b = a + 1;
    if (!red_mm_e(nvs[a], shorts[a], CCW, nvs[b], shorts[b], CW, fl[a], surf_side, &ne, &cut, &nl))
      return 0;
    red_set_eparcoords(ne, 1, nullptr, 1, nullptr);
    joins.push_back(ne);
  }
  for (Edge *s : shorts) {
    Loop *nl = nullptr;
    Shell *ns = nullptr;
    if (!red_k_e(s, cv, f_surv, &nl, &ns))
      return 0;
  }
  for (Edge *j : joins) {
    Vertex *vs = nullptr;
    if (!red_esqueeze(j, nvs[0], &vs) || vs != nvs[0])
      return 0;
  }
  *newv = nvs[0];
  return 1;
}
