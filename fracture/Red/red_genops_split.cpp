// Edge split, merge and deletion on the current level, keeping the (u, v) of the vertex uses
// and the crack codes of edges and vertices right.

#include "Red/red_adj.h"
#include "Red/red_crk.h"
#include "Red/red_euler_face.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"
#include "Red/red_kill.h"
#include "Sas/sas_fraccode.h"

#include <cstddef>
#include <vector>

// Splits, merges and deletes edges, and deletes vertices and faces. Splits and merges choose their
// form by testing the edge for wire first, then main crack side, then branch, with the plain
// kernel call last. Plain splits set the new (u, v) after red_esplit has made the uses, while
// merges share records before red_esqueeze takes the edge's uses away. Deleting an edge or face
// also kills end vertices left alone by it. A return of 0 means the edit was refused or a step
// failed.
int
red_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  if (go_wire(e))
    return red_nm_genesplit(e, v, v_coord, ratio_uv, newe, newv);
  if (sas_GetDSedge(e) == sMain)
    return red_gencrkesplit(e, v, v_coord, ratio_uv, newe, newv);
  if (sas_EdgeHasBranchMate(e))
    return red_genbranchesplit(e, v, v_coord, ratio_uv, newe, newv);
  const int code = go_ecode(e);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  if (!red_esplit(e, v, &ne, &nv))
    return 0;
  go_set_xyz(nv, v_coord[0], v_coord[1], v_coord[2]);
  if (code == 1 || code == 2 || code == 3) {
    go_set_ecode(ne, code);
    go_set_vcode(nv, code);
  }
  go_split_parcoords(e, nv, ratio_uv, go_one_surface(e));
  *newe = ne;
  *newv = nv;
  return 1;
}

int
red_nm_genesplit(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  Edgeuse *eu = e->eeu_ptr;
  if (!eu || !eu->eueu_mate_ptr)
    return 0;
  // Turned to start at v, so the mix below runs from v to the far end; it is taken before the
  // split, while eu still spans the whole edge.
  if (red_eu_tail(eu) != v)
    eu = eu->eueu_mate_ptr;
  const GeoSurfPar p = go_mix(go_uv(eu->euvu_ptr), go_uv(eu->eueu_mate_ptr->euvu_ptr), ratio_uv);
  Edge *ne = nullptr;
  Vertex *nv = nullptr;
  if (!red_esplit(e, v, &ne, &nv))
    return 0;
  go_set_xyz(nv, v_coord[0], v_coord[1], v_coord[2]);
  Vertexuse *first = nv->vvu_ptr;
  go_vu_new(first, p.u, p.v);
  go_share_all(nv, first);
  *newe = ne;
  *newv = nv;
  return 1;
}

int
red_d_genf(Face *f, int flag)
{
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl > 1) {
    red_edit_refuse("MORE_DGF_ONE_LOOP");
    return 0;
  }
  Vertex *bad = nullptr;
  if (!red_i_homogface(f, &bad)) {
    red_edit_refuse("FOUND_DGF_DANGEDGE");
    return 0;
  }
  // Listed while the face still stands, because f cannot be asked for its edges after red_k_f.
  int ne = 0;
  red_g_nef(f, &ne);
  std::vector<Edge *> el(static_cast<std::size_t>(ne), nullptr);
  if (ne > 0)
    red_g_eflist(f, el.data(), ne);
  if (!red_k_f(f, go_face_orient(f)))
    return 0;
  if (flag != 0)
    return 1;
  for (Edge *e : el) {
    if (!go_wire(e))
      continue;
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // An end that only this edge holds goes into the shell the kill makes, which then goes with
    // that vertex: the shell of the rest stays the one it was.
    int n1 = 0, n2 = 0;
    red_g_nev(v1, &n1);
    red_g_nev(v2, &n2);
    // With n1 = 1 and n2 = 3 this is v1; with both 1, or neither, it is null.
    Vertex *alone = n1 == 1 && n2 != 1 ? v1 : n2 == 1 && n1 != 1 ? v2 : nullptr;
    Loop *l = nullptr;
    Shell *s = nullptr;
    if (!red_k_e(e, alone, nullptr, &l, &s))
      return 0;
    Face *fs = nullptr;
    if (go_shell_vertex(v1) && !red_k_v(v1, &fs))
      return 0;
    // A closed edge has v1 == v2, and the test keeps the same vertex from being killed twice.
    if (v2 != v1 && go_shell_vertex(v2) && !red_k_v(v2, &fs))
      return 0;
  }
  return 1;
}

int
red_d_genev(Edge *e, Face *f_surv, int *f_deleted)
{
  if (e->a_ptr && sas_edge(TST_MAIN_CRKSIDE, go_arg(e->a_ptr), 0, 0, 0))
    return red_dcrk_genev(e, f_surv, f_deleted);
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  Loop *nl = nullptr;
  Shell *ns = nullptr;
  // A loop handed back in nl counts as no face lost; nl left null sets f_deleted to 1.
  if (!red_k_e(e, nullptr, f_surv, &nl, &ns))
    return 0;
  *f_deleted = nl ? 0 : 1;
  Face *fs = nullptr;
  if (go_loop_vertex(v1) && !red_k_v(v1, &fs))
    return 0;
  if (v2 != v1 && go_loop_vertex(v2) && !red_k_v(v2, &fs))
    return 0;
  return 1;
}

int
red_d_genv(Vertex *v, Face **surv_face)
{
  if (v->a_ptr && sas_vertex(TST_MAIN_CRKSIDE, go_arg(v->a_ptr), 0, 0, 0))
    return red_dcrk_genv(v, surv_face);
  Face *f = nullptr;
  if (!red_k_v(v, &f))
    return 0;
  if (surv_face)
    *surv_face = f;
  if (f && !red_homogface(f))
    return 0;
  return 1;
}

int
red_genemerge(Edge *e_del, Vertex *v_surv)
{
  if (go_wire(e_del))
    return red_nm_genemerge(e_del, v_surv);
  if (sas_GetDSedge(e_del) == sMain)
    return red_gencrkemerge(e_del, v_surv);
  if (sas_EdgeHasBranchMate(e_del))
    return red_genbranchemerge(e_del, v_surv);
  // Refused before any change when the far vertex fails red_i_homogvert, since go_merge_far then
  // returns null.
  if (!go_merge_far(e_del, v_surv))
    return 0;
  go_merge_share(e_del, v_surv);
  Vertex *vs = nullptr;
  return red_esqueeze(e_del, v_surv, &vs);
}

int
red_nm_genemerge(Edge *e_del, Vertex *v_surv)
{
  Edgeuse *eu = e_del->eeu_ptr;
  if (!eu || !eu->eueu_mate_ptr)
    return 0;
  Edgeuse *at_surv = red_eu_tail(eu) == v_surv ? eu : eu->eueu_mate_ptr;
  // The far end's use takes the record at v_surv, so both ends agree before the squeeze makes them
  // one.
  go_vu_share(at_surv->eueu_mate_ptr->euvu_ptr, at_surv->euvu_ptr);
  Vertex *vs = nullptr;
  return red_esqueeze(e_del, v_surv, &vs);
}
