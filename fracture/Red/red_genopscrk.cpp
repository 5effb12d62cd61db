// Crack forms of the current-level edits: each edit is made on the main-side entity and then
// on its crack mate, or on every member of its branch ring, so that the two sides of a crack
// keep matching. Codes are written entity by entity, before the mates are linked (a mate set
// on a main-side entity also gives the mate its level record and geometry).

#include "Red/red_crk.h"

#include "Err/err_pckg.h"
#include "Red/red_adj.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mm.h"

#include <cstddef>
#include <vector>

// ---- Crack and branch copies of edges and vertices ----

namespace {

int
code_byte(int code)
{
  return code & 0xff;
}

bool
ends(Edge *e, Vertex *v)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return v && (a == v || b == v);
}

// A vertex shared by both crack sides: a front vertex or a tip.
bool
shared_vertex(Vertex *v)
{
  return sas_GetDCvt(v) == vFrntBdry || sas_VtIsTip(v);
}

std::vector<Edge *>
edge_copies(Edge *e)
{
  int n = 4;
  auto **l = static_cast<Edge **>(utl_calloc(static_cast<std::size_t>(n), sizeof(Edge *)));
  if (!l)
    return {e};
  sas_EdgeGetBranchMates(e, nullptr, &n, &l);
  std::vector<Edge *> out(l, l + n);
  utl_free(l);
  return out;
}

std::vector<Vertex *>
vertex_copies(Vertex *v)
{
  int n = 4;
  auto **l = static_cast<Vertex **>(utl_calloc(static_cast<std::size_t>(n), sizeof(Vertex *)));
  if (!l)
    return {v};
  sas_VtGetBranchMates(v, nullptr, &n, &l);
  std::vector<Vertex *> out(l, l + n);
  utl_free(l);
  return out;
}

// The vertex that plays v's part on the copy edge of the other side.
Vertex *
counterpart(Vertex *v, Edge *copy)
{
  if (shared_vertex(v))
    return v;
  if (sas_VtHasBranchMate(v)) {
    for (Vertex *c : vertex_copies(v))
      if (ends(copy, c))
        return c;
    return nullptr;
  }
  return sas_GetMateVt(v);
}

void
mate_edges(Edge *a, Edge *b)
{
  sas_SetMateEdge(a, b);
  sas_SetMateEdge(b, a);
}

void
mate_verts(Vertex *a, Vertex *b)
{
  sas_SetMateVt(a, b);
  sas_SetMateVt(b, a);
}

// The split vertex of every copy of a branch edge, chosen before anything is split; false when
// the copies cannot all be split in step.
bool
branch_vertices(const std::vector<Edge *> &copies, Vertex *v, std::vector<Vertex *> *at)
{
  at->clear();
  if (sas_VtHasBranchMate(v)) {
    const std::vector<Vertex *> vc = vertex_copies(v);
    if (vc.size() != copies.size())
      return false;
    for (Edge *c : copies) {
      Vertex *pick = nullptr;
      for (Vertex *x : vc)
        if (!pick && ends(c, x))
          pick = x;
      at->push_back(pick ? pick : red_eu_tail(c->eeu_ptr));
    }
    return true;
  }
  Vertex *mate = sas_GetMateVt(v);
  for (Edge *c : copies) {
    Vertex *pick = (!mate || ends(c, v)) ? v : mate;
    if (!ends(c, pick))
      return false;
    at->push_back(pick);
  }
  return true;
}

} // namespace

int
red_gencrkesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  const int cat = code_byte(go_ecode(e));
  Edge *me = sas_GetMateEdge(e);
  Vertex *cv = me ? counterpart(v, me) : nullptr;
  if (!me || !ends(me, cv))
    return 0;
  Edge *ne = nullptr, *nme = nullptr;
  Vertex *nv = nullptr, *nmv = nullptr;
  if (!red_esplit(e, v, &ne, &nv))
    return 0;
  if (!red_esplit(me, cv, &nme, &nmv))
    return 0;
  go_set_xyz(nv, v_coord[0], v_coord[1], v_coord[2]);
  go_set_xyz(nmv, v_coord[0], v_coord[1], v_coord[2]);
  if (cat == eSurf || cat == eOpenBdry) {
    go_set_ecode(ne, 0x100 | cat);
    go_set_vcode(nv, 0x100 | cat);
    go_set_ecode(nme, 0x1000 | cat);
    go_set_vcode(nmv, 0x1000 | cat);
  }
  mate_edges(ne, nme);
  mate_verts(nv, nmv);
  const bool one = go_one_surface(e);
  go_split_parcoords(e, nv, ratio_uv, one);
  go_split_parcoords(me, nmv, ratio_uv, one);
  *newe = ne;
  *newv = nv;
  return 1;
}

int
red_genbranchesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  const std::vector<Edge *> copies = edge_copies(e);
  std::vector<Vertex *> at;
  if (!branch_vertices(copies, v, &at))
    return 0;
  std::vector<Edge *> ne(copies.size(), nullptr);
  std::vector<Vertex *> nv(copies.size(), nullptr);
  for (std::size_t i = 0; i < copies.size(); i++) {
    if (!red_esplit(copies[i], at[i], &ne[i], &nv[i]))
      return 0;
    go_set_xyz(nv[i], v_coord[0], v_coord[1], v_coord[2]);
    go_set_ecode(ne[i], eBranch);
    go_set_vcode(nv[i], vBranch);
    go_split_parcoords(copies[i], nv[i], ratio_uv, false);
  }
  sas_EdgeSetBranchMates(static_cast<int>(ne.size()), ne.data());
  sas_VtSetBranchMates(static_cast<int>(nv.size()), nv.data());
  *newe = ne[0];
  *newv = nv[0];
  return 1;
}

int
red_gencrkemerge(Edge *e_del, Vertex *v_surv)
{
  Edge *me = sas_GetMateEdge(e_del);
  Vertex *cv = me ? counterpart(v_surv, me) : nullptr;
  if (!me || !ends(me, cv))
    return 0;
  if (!go_merge_far(e_del, v_surv) || !go_merge_far(me, cv))
    return 0;
  go_merge_share(e_del, v_surv);
  go_merge_share(me, cv);
  Vertex *vs = nullptr;
  if (!red_esqueeze(e_del, v_surv, &vs))
    return 0;
  return red_esqueeze(me, cv, &vs);
}

int
red_genbranchemerge(Edge *e_del, Vertex *v_surv)
{
  const std::vector<Edge *> copies = edge_copies(e_del);
  std::vector<Vertex *> at;
  if (!branch_vertices(copies, v_surv, &at))
    return 0;
  for (std::size_t i = 0; i < copies.size(); i++)
    if (!go_merge_far(copies[i], at[i]))
      return 0;
  for (std::size_t i = 0; i < copies.size(); i++) {
    go_merge_share(copies[i], at[i]);
    Vertex *vs = nullptr;
    if (!red_esqueeze(copies[i], at[i], &vs))
      return 0;
  }
  return 1;
}

int
red_dcrk_genev(Edge *e, Face *f_surv, int *f_deleted)
{
  Vertex *v[2] = {nullptr, nullptr};
  red_g_ve(e, &v[0], &v[1]);
  Edge *me = sas_GetMateEdge(e);
  Face *mf = sas_GetMateFace(f_surv);
  Vertex *cv[2];
  for (int i = 0; i < 2; i++)
    cv[i] = shared_vertex(v[i]) ? v[i] : sas_GetMateVt(v[i]);
  // Without the mate side there is nothing to delete in step: refused before any change.
  if (!me || !mf)
    return 0;
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  if (!red_k_e(e, nullptr, f_surv, &nl, &ns))
    return 0;
  nl = nullptr;
  if (!red_k_e(me, nullptr, mf, &nl, &ns))
    return 0;
  *f_deleted = nl ? 0 : 1;
  for (int i = 0; i < 2; i++) {
    if (i == 1 && v[1] == v[0])
      break;
    if (!go_loop_vertex(v[i]))
      continue;
    Face *fs = nullptr;
    if (!red_k_v(v[i], &fs))
      return 0;
    if (cv[i] && cv[i] != v[i] && !red_k_v(cv[i], &fs))
      return 0;
  }
  return 1;
}

int
red_dcrk_genv(Vertex *v, Face **surv_face)
{
  Vertex *mate = sas_GetMateVt(v);
  if (!mate)
    return 0;
  Face *f = nullptr, *mf = nullptr;
  if (!red_k_v(v, &f))
    return 0;
  if (!red_k_v(mate, &mf))
    return 0;
  if (f && mf) {
    sas_SetMateFace(f, mf);
    sas_SetMateFace(mf, f);
  }
  if (surv_face)
    *surv_face = f;
  return f ? red_homogcrkface(f) : 1;
}

int
red_homogcrkface(Face *f)
{
  // Each round kills one offending vertex and its mate; a face holds finitely many.
  for (int k = 0; k < (1 << 20); k++) {
    Vertex *bad = nullptr;
    if (red_i_homogface(f, &bad)) {
      go_refresh_box(f);
      return 1;
    }
    if (!bad || !sas_VtHasMate(bad))
      return 0;
    Vertex *mate = sas_GetMateVt(bad);
    Face *fs = nullptr;
    if (!red_k_v(bad, &fs) || !red_k_v(mate, &fs))
      return 0;
  }
  return 0;
}
