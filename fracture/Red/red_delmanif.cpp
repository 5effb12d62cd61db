// Area deletion: whether a face of one level still has refinement on the levels below. An area
// is empty when the face has one copy on the next level, no edge of the next level was drawn
// inside it, and no surface mesh was written into the subdivision face under it.

#include "Red/red_delmanif.h"

#include "Err/err_pckg.h"
#include "Red/red_addmanif.h"
#include "Red/red_genops_int.h"

namespace {

Model *
model_of(Hchy_level lv)
{
  red_setmodel(static_cast<M_sub_type>(lv + 1));
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m;
}

template <class T, class F>
void
each(T *first, T *(*next)(T *), F f)
{
  for (T *x = first; x; x = next(x) == first ? nullptr : next(x))
    f(x);
}

Face *
f_next(Face *f)
{
  return f->f_next;
}
Edge *
e_next(Edge *e)
{
  return e->e_next;
}

// Entities of level lv + 1 whose parent of kind parent_kind is ent.
int
children(Hchy_level lv, Desc_type kind, Desc_type parent_kind, char *ent)
{
  const Hchy_level dn = static_cast<Hchy_level>(lv + 1);
  Model *m = model_of(dn);
  int n = 0;
  auto test = [&](char *x) {
    if (red_lvl_parent_kind(dn, kind, x) == parent_kind && red_lvl_parent(dn, kind, x) == ent)
      n++;
  };
  if (!m)
    return 0;
  if (kind == FACE)
    each<Face>(m->mf_ptr, f_next, [&](Face *f) { test(reinterpret_cast<char *>(f)); });
  else
    each<Edge>(m->me_ptr, e_next, [&](Edge *e) { test(reinterpret_cast<char *>(e)); });
  return n;
}

// Whether the face f of level lv (GEO to SDV) has nothing below it but its own copies.
bool
area_empty(Hchy_level lv, Face *f)
{
  Model *keep = nullptr;
  red_getcurrmodel(&keep);
  bool empty = true;
  for (Hchy_level l = lv; empty && l < MSH; l = static_cast<Hchy_level>(l + 1)) {
    char *x = reinterpret_cast<char *>(f);
    if (!f || children(l, FACE, FACE, x) != 1 || children(l, EDGE, FACE, x) != 0)
      empty = false;
    else if (l == SDV)
      empty = f->a_ptr && !sas_sdv_face(TST_MESH_FLAG, go_arg(f->a_ptr), 0, 0, 0);
    f = reinterpret_cast<Face *>(red_lvl_child(l, FACE, x));
  }
  if (keep)
    red_setmodel(red_model_level(keep));
  return empty;
}

int
not_empty(const char *who)
{
  err_direct_error(ERR_INFORMATION, "RED", "NO_AREA_DEL", who,
                   "cannot remove the refinement of a face yet.", nullptr, ERR_NO_PARAM);
  return 0;
}

} // namespace

int
red_d_sdmarea(Face *face)
{
  return area_empty(GEO, face) ? 1 : not_empty("red_d_sdmarea :");
}

int
red_d_srgarea(Face *sdm_face)
{
  return area_empty(SDM, sdm_face) ? 1 : not_empty("red_d_srgarea :");
}

int
red_d_mesharea(Face *sdv_face)
{
  return area_empty(SDV, sdv_face) ? 1 : not_empty("red_d_mesharea :");
}
