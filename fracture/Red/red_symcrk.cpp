// Cracks in a plane of symmetry of the model: only one side of such a crack exists, on the
// model's boundary, so nothing is torn. Existing GEO edges become its crack-mouth line or its
// front and existing GEO faces its crack faces, coded with side byte 0 on all five levels.

#include "Red/red_defcrk.h"

#include "Err/err_pckg.h"
#include "Red/red_chk.h"
#include "Red/red_crk.h"
#include "Red/red_hedit.h"
#include "Red/red_hedit_int.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

namespace {

// Checks, clears, codes and subdivides one chain; code_chain codes it on the current level.
int
symmetric_chain(OdcObject crk, int n, Edge **edges, int (*code_chain)(int, Edge **), bool closed_ok)
{
  if (n < 1 || !edges)
    return 0;
  red_setmodel(GEO_MODEL);
  // The chain is checked before the refinement below it is thrown away, so that a refused
  // chain leaves the model as it was.
  std::vector<Edge *> geo(edges, edges + n);
  Vertex *vb = nullptr, *ve = nullptr;
  const int shape = red_chk_continchain(n, geo.data(), &vb, &ve);
  if (shape == 0)
    return 0;
  if (shape == -1 && !closed_ok) {
    err_assert_error(ERR_INFORMATION, "LOOP_CRKEDGE_CHAIN", nullptr, ERR_NO_PARAM);
    return 0;
  }
  for (int i = 0; i < n; i++) {
    const int r = red_sqz_hge(edges[i]);
    red_setmodel(GEO_MODEL);
    if (!r)
      return r;
  }
  // The copies of every chain edge on the four lower levels.
  std::vector<Edge *> below[MSH + 1];
  for (int i = 0; i < n; i++) {
    Edge *x = edges[i];
    for (int lv = SDM; lv <= MSH; lv++) {
      x = x ? rh_child(lv - 1, EDGE, x) : nullptr;
      below[lv].push_back(x);
    }
  }
  geo.assign(edges, edges + n);
  if (!code_chain(n, geo.data()))
    return 0;
  for (int i = 0; i < n; i++)
    sas_SetCrkGeoEdge(edges[i], crk);
  for (int lv = SDM; lv <= MSH; lv++) {
    for (Edge *x : below[lv])
      if (!x)
        return 0;
    rh_level(lv);
    if (!code_chain(n, below[lv].data()))
      return 0;
  }
  rh_level(SRG);
  for (int i = 0; i < n; i++)
    if (!rh_min_subdivide(below[SRG][static_cast<std::size_t>(i)]))
      return 0;
  return 1;
}

// Every entity of level lv + 1 inside the face hf of level lv.
std::vector<Face *>
faces_inside(int lv, Face *hf)
{
  std::vector<Face *> out;
  for (Face *f : rh_faces(lv + 1))
    if (rh_inside(lv + 1, FACE, f, hf))
      out.push_back(f);
  return out;
}

} // namespace

int
red_set_symmcrkedge(OdcObject crk, int n_crke, Edge **edges)
{
  return symmetric_chain(crk, n_crke, edges, red_set_crkedge, false);
}

int
red_set_symmcrkfront(OdcObject crk, int n_crke, Edge **edges)
{
  return symmetric_chain(crk, n_crke, edges, red_set_crkfront, true);
}

int
red_set_symmcrkface(OdcObject crk, int n_crkf, Face **faces)
{
  for (int i = 0; i < n_crkf && faces; i++) {
    Face *g = faces[i];
    if (!g)
      continue;
    red_setmodel(GEO_MODEL);
    red_SetSymCrackCodes(g, GEO, crk);
    rh_level(SDM);
    for (Face *d : faces_inside(GEO, g)) {
      red_SetSymCrackCodes(d, SDM, crk);
      rh_level(SRG);
      for (Face *s : rh_faces(SRG)) {
        if (rh_parent(SRG, FACE, s) != reinterpret_cast<char *>(d))
          continue;
        red_SetSymCrackCodes(s, SRG, crk);
        Face *v = rh_child(SRG, FACE, s);
        if (!v)
          continue;
        rh_level(SDV);
        red_SetSymCrackCodes(v, SDV, crk);
        rh_level(MSH);
        for (Face *m : faces_inside(SDV, v))
          red_SetSymCrackCodes(m, MSH, crk);
        rh_level(SRG);
      }
      rh_level(SDM);
    }
  }
  red_setmodel(GEO_MODEL);
  return 1;
}
