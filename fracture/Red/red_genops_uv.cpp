// (u, v) of the vertex uses that the editing operations make: every use of a vertex on a face
// carries a parameter record, and the two uses of one corner (one on each face use) share it.
// Also the parameter box renewed on a changed face and the small searches these operations repeat:
// the loop of a vertex on a face, the growing face list, the parametric midpoint and the refusals
// at the ends of a new edge in a face.

#include "Red/red_config.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_incl.h"
#include "Red/red_inq.h"
#include "Red/red_locate.h"
#include "Utl/utl_mm.h"

#include <cstddef>

namespace {

// The record of the corner at the tail of eu: the use starting eu and the use starting the
// mate of eu's predecessor in its loop.
void
corner_new(Edgeuse *eu, float u, float v)
{
  Vertexuse *first = eu->euvu_ptr;
  Edgeuse *prev = eu->bck.lueu_ccw;
  Vertexuse *second = prev && prev->eueu_mate_ptr ? prev->eueu_mate_ptr->euvu_ptr : nullptr;
  go_vu_release(second);
  go_vu_new(first, u, v);
  go_vu_share(second, first);
}

// One end of a new edge inside a face: the uses starting x and y, new or shared with the
// existing neighbour next to x.
void
edge_end(Edgeuse *x, Edgeuse *y, int found, const Map_pnt *c)
{
  Vertexuse *ux = x->euvu_ptr, *uy = y->euvu_ptr;
  if (!found) {
    go_vu_new(ux, c->u, c->v);
    go_vu_share(uy, ux);
    return;
  }
  Edgeuse *prev = x->bck.lueu_ccw;
  Vertexuse *src = prev && prev->eueu_mate_ptr ? prev->eueu_mate_ptr->euvu_ptr : nullptr;
  if (!src || !src->a_ptr)
    return;
  go_vu_share(ux, src);
  go_vu_share(uy, src);
}

} // namespace

Loop *
go_loop_of(Vertex *v, Face *f)
{
  Vertexuse *vu = nullptr;
  if (!red_chk_vuonface(v, f, &vu) || !vu)
    return nullptr;
  Loopuse *lu = vu->upptr == LOOPUSE ? vu->up.vulu_ptr : red_eu_lu(vu->up.vueu_ptr);
  return lu ? lu->lul_ptr : nullptr;
}

void
go_refresh_box(Face *f)
{
  float box[4];
  red_chk_parbndbox(f, box);
  sas_face(SET_FACE_BOX, go_arg(f->a_ptr), go_arg(box), 0, 0);
  red_cfg_face_box_set(f);
}

void
go_after_cut(Face *cf, Face *cut, Loop *const_loop, Loop *nl, bool symm)
{
  red_chglkloops(cf, cut, const_loop, nl);
  go_refresh_box(cf);
  go_refresh_box(cut);
  if (symm)
    go_set_fcode(cut, 1);
}

void
red_set_eparcoords(Edge *e, int found_vert0, Map_pnt *coords0, int found_vert1, Map_pnt *coords1)
{
  Edgeuse *a = e ? e->eeu_ptr : nullptr;
  if (!a || a->upptr != LOOPUSE || !a->eueu_radial_ptr || !a->eueu_mate_ptr)
    return;
  Edgeuse *b = a->eueu_radial_ptr;
  Edgeuse *c = b->eueu_mate_ptr;
  Edgeuse *d = a->eueu_mate_ptr;
  edge_end(a, c, found_vert0, coords0);
  edge_end(b, d, found_vert1, coords1);
}

void
red_set_nm_eparcoords(Edge *e, int n)
{
  Edgeuse *eu = e ? e->eeu_ptr : nullptr;
  if (!eu || !eu->eueu_mate_ptr)
    return;
  go_vu_new(eu->euvu_ptr, 0.0f, 0.0f);
  go_vu_new(eu->eueu_mate_ptr->euvu_ptr, static_cast<float>(n), 0.0f);
}

int
red_set_fparcoords(Face *f, Orient f_orient, Vertex *v_first, int n_verts, Map_pnt *coords)
{
  Vertexuse *vu = nullptr;
  Edgeuse *eu = nullptr;
  Loopuse *lu = nullptr;
  Faceuse *fu = nullptr;
  if (!red_i_vf(v_first, f, &vu, &eu, &lu, &fu) || !eu)
    return 0;
  if (fu->orientation != f_orient)
    eu = eu->eueu_mate_ptr->fwd.lueu_cw;
  for (int i = 0; i < n_verts && eu; i++) {
    corner_new(eu, coords[i].u, coords[i].v);
    eu = eu->fwd.lueu_cw;
  }
  return 1;
}

int
red_set_shvt_parcoords(Vertex *v)
{
  if (!go_shell_vertex(v))
    return 0;
  go_vu_new(v->vvu_ptr, 0.0f, 0.0f);
  return 1;
}

int
red_set_lpvt_parcoords(Vertex *v, GeoSurfPar par)
{
  if (!go_loop_vertex(v))
    return 0;
  Vertexuse *first = v->vvu_ptr;
  Vertexuse *next = first->vu_next;
  go_vu_new(first, par.u, par.v);
  go_vu_share(next, first);
  return 1;
}

bool
go_append_face(Red_face_list *list, int *count, Face *f)
{
  if (*count >= list->cap) {
    const int cap = list->cap < 4 ? 8 : 2 * list->cap;
    void *grown = utl_realloc(list->f, static_cast<std::size_t>(cap) * sizeof(Face *));
    if (!grown)
      return false;
    list->f = static_cast<Face **>(grown);
    list->cap = cap;
  }
  list->f[(*count)++] = f;
  return true;
}

Map_pnt
go_midpoint(const Map_pnt &a, const Map_pnt &b)
{
  Map_pnt m = a;
  m.u = 0.5f * (a.u + b.u);
  m.v = 0.5f * (a.v + b.v);
  m.vt = nullptr;
  return m;
}

int
go_manife_ends_free(Map_pnt *coords, int *found_verts, Vertex **verts, Face *cf, Edge **newe)
{
  if (found_verts[0] && found_verts[1]) {
    Edge *e = nullptr;
    int n = 0;
    Face *ef = nullptr;
    red_chk_ev(verts[0], verts[1], &e, &n, &ef);
    if (e) {
      *newe = e;
      red_edit_refuse("EXIST_AMNFE_EDGE");
      return 0;
    }
  }
  for (int i = 0; i < 2; i++) {
    if (found_verts[i])
      continue;
    Map_pnt p = coords[i];
    Edge *e = nullptr;
    int near_edge = 0;
    Face *f = nullptr;
    red_chk_ef(&p, &e, &near_edge, &f);
    if (near_edge) {
      red_edit_refuse("TOO_AMNFE_CLOSEEDGE");
      return 0;
    }
    if (f != cf) {
      red_edit_refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }
  return 1;
}
