// Whether a face is alone on its surface: the one inquiry whose answer depends on the
// geometry descriptors, compared by identity in both kernel configurations.

#include "Red/red_adj_int.h"
#include "Red/red_inq.h"
#include "Sas/sas_defs.h"

namespace {

char *
geom_desc_of(Face *f)
{
  return f && f->a_ptr ? sas_face(GET_F_GEOMDESC, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)
                       : nullptr;
}

Face *
main_side_mate(Face *f)
{
  if (!f || !f->a_ptr)
    return nullptr;
  const Sas_arg rec = reinterpret_cast<Sas_arg>(f->a_ptr);
  if (!sas_face(TST_MAIN_CRKSIDE, rec, 0, 0, 0))
    return nullptr;
  return reinterpret_cast<Face *>(sas_face(GET_CRK_MATE, rec, 0, 0, 0));
}

} // namespace

int
red_i_surfface(Face *f, Edge **e)
{
  if (e)
    *e = nullptr;
  char *desc = geom_desc_of(f);
  if (!desc || !f->ffu_ptr || !f->ffu_ptr->fulu_ptr)
    return 1;
  Face *mate = main_side_mate(f);
  Loopuse *lu0 = f->ffu_ptr->fulu_ptr;
  Loopuse *lu = lu0;
  const long limit = red_walk_limit();
  long loops = limit;
  do {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
      Edgeuse *eu0 = lu->dwn.lueu_ptr;
      Edgeuse *eu = eu0;
      long uses = limit;
      do {
        // The faces around this edge, one use per face occurrence.
        Edgeuse *r0 = eu;
        Edgeuse *r = r0;
        long radial = limit;
        do {
          Face *g = red_eu_face(r);
          if (g && g != f && g != mate && geom_desc_of(g) == desc) {
            if (e)
              *e = eu->eue_ptr;
            return 0;
          }
          r = r->eueu_mate_ptr ? r->eueu_mate_ptr->eueu_radial_ptr : nullptr;
        } while (r && r != r0 && --radial > 0);
        eu = eu->fwd.lueu_cw;
      } while (eu && eu != eu0 && --uses > 0);
    }
    lu = lu->fulu_next;
  } while (lu && lu != lu0 && --loops > 0);
  return 1;
}
