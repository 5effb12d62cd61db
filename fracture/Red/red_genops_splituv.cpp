// The (u, v) that an edge split or merge on the current level gives the vertex uses it
// touches, and the split that leaves an edge's crack code on the edge only.

#include "Red/red_adj.h"
#include "Red/red_genops.h"
#include "Red/red_genops_int.h"
#include "Red/red_inq.h"

namespace {

// Bound of the walks around an edge or a vertex.
constexpr int kWalkMax = 1 << 20;

// The loop use of e whose tail is v, or null.
Edgeuse *
face_use_from(Edge *e, Vertex *v)
{
  Edgeuse *first = e->eeu_ptr, *x = first;
  for (int k = 0; x && k < kWalkMax; k++) {
    if (x->upptr == LOOPUSE && red_eu_tail(x) == v)
      return x;
    if (x->eueu_mate_ptr && x->eueu_mate_ptr->upptr == LOOPUSE &&
        red_eu_tail(x->eueu_mate_ptr) == v)
      return x->eueu_mate_ptr;
    x = x->eueu_mate_ptr ? x->eueu_mate_ptr->eueu_radial_ptr : nullptr;
    if (x == first)
      break;
  }
  return nullptr;
}

Fgeomdesc_attr *
desc_of(Face *f)
{
  return f && f->a_ptr ? reinterpret_cast<Fgeomdesc_attr *>(
                             sas_face(GET_F_GEOMDESC, go_arg(f->a_ptr), 0, 0, 0))
                       : nullptr;
}

} // namespace

void
go_share_all(Vertex *v, Vertexuse *src)
{
  Vertexuse *x = v->vvu_ptr;
  for (int k = 0; x && k < kWalkMax; k++) {
    if (x != src)
      go_vu_share(x, src);
    x = x->vu_next;
    if (x == v->vvu_ptr)
      break;
  }
}

bool
go_one_surface(Edge *e)
{
  Face *f0 = nullptr, *f1 = nullptr;
  return red_i_manife(e, &f0, &f1) && desc_of(f0) && desc_of(f0) == desc_of(f1);
}

void
go_split_parcoords(Edge *e, Vertex *nv, float ratio_uv, bool one_surface)
{
  Edgeuse *eu = face_use_from(e, nv);
  Edgeuse *x = eu;
  for (int k = 0; x && k < kWalkMax; k++) {
    Edgeuse *prev = x->bck.lueu_ccw;
    const GeoSurfPar o = go_uv(prev ? prev->euvu_ptr : nullptr);
    const GeoSurfPar far = go_uv(x->eueu_mate_ptr ? x->eueu_mate_ptr->euvu_ptr : nullptr);
    const GeoSurfPar p = go_mix(o, far, ratio_uv);
    go_vu_new(x->euvu_ptr, p.u, p.v);
    if (one_surface) {
      go_share_all(nv, x->euvu_ptr);
      break;
    }
    Vertexuse *other = prev && prev->eueu_mate_ptr ? prev->eueu_mate_ptr->euvu_ptr : nullptr;
    go_vu_share(other, x->euvu_ptr);
    x = x->eueu_mate_ptr ? x->eueu_mate_ptr->eueu_radial_ptr : nullptr;
    if (x == eu)
      break;
  }
}

Vertex *
go_merge_far(Edge *e_del, Vertex *v_surv)
{
  Edgeuse *at = face_use_from(e_del, v_surv);
  if (!at || !at->fwd.lueu_cw)
    return nullptr;
  Vertex *inner = red_eu_tail(at->fwd.lueu_cw);
  Edge *a = nullptr, *b = nullptr;
  return inner && red_i_homogvert(inner, &a, &b) ? inner : nullptr;
}

void
go_merge_share(Edge *e_del, Vertex *v_surv)
{
  Edgeuse *at = face_use_from(e_del, v_surv);
  Edgeuse *follow = at ? at->fwd.lueu_cw : nullptr;
  // Every use at the inner vertex takes the record of the surviving end on its face use.
  Edgeuse *x = follow;
  for (int k = 0; x && k < kWalkMax; k++) {
    if (x->bck.lueu_ccw)
      go_vu_share(x->euvu_ptr, x->bck.lueu_ccw->euvu_ptr);
    Edgeuse *y = x->eueu_mate_ptr;
    Edgeuse *z = y ? y->fwd.lueu_cw : nullptr;
    if (z && z->eue_ptr == e_del && z->fwd.lueu_cw)
      go_vu_share(z->euvu_ptr, z->fwd.lueu_cw->euvu_ptr);
    x = y ? y->eueu_radial_ptr : nullptr;
    if (x == follow)
      break;
  }
}

int
red_genesplitNoCrk(Edge *e, Vertex *v, float *v_coord, float ratio_uv, Edge **newe, Vertex **newv)
{
  const int code = go_ecode(e);
  go_set_ecode(e, 0);
  const int ok = red_genesplit(e, v, v_coord, ratio_uv, newe, newv);
  go_set_ecode(e, code);
  return ok;
}
