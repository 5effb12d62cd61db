// Shared by the attribute pages: their retained displays with Finish buttons and the walks over
// the geometry level.

// The topology kernel comes in with the graphics library: the X headers first, region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sim_int.h"

#include <cstdint>

#include "Sas/sas_defs.h"

#include "Ugn/ugn_choosers.h"
#include "Xtk/xtk_host.h"

namespace {

Model *
geo_model(void)
{
  if (red_i_emptydb())
    return nullptr;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  redPopModel();
  return m;
}

template <class T>
std::vector<T *>
ring(T *first, T *T::*next)
{
  std::vector<T *> out;
  for (T *x = first; x; x = x->*next == first ? nullptr : x->*next)
    out.push_back(x);
  return out;
}

} // namespace

void
gbl_sim_display_off(GblSimDisplay *d)
{
  if (d->seg) {
    TdgOffSegment(ctx, d->seg);
    TdgFreeSegment(ctx, d->seg);
    d->seg = nullptr;
  }
  if (d->finish)
    CancelFinish(&d->finish);
  d->finish = nullptr;
}

TdgSegment
gbl_sim_display_open(void)
{
  return TdgOpenSegment(ctx, nullptr);
}

void
gbl_sim_display_show(TdgSegment seg)
{
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
}

std::vector<Region *>
gbl_sim_geo_regions(void)
{
  Model *m = geo_model();
  return m ? ring(m->mr_ptr, &Region::mr_next) : std::vector<Region *>{};
}

std::vector<Face *>
gbl_sim_geo_faces(void)
{
  Model *m = geo_model();
  return m ? ring(m->mf_ptr, &Face::f_next) : std::vector<Face *>{};
}

std::vector<Edge *>
gbl_sim_geo_edges(void)
{
  Model *m = geo_model();
  return m ? ring(m->me_ptr, &Edge::e_next) : std::vector<Edge *>{};
}

int
gbl_sim_face_gp(Face *f)
{
  return static_cast<int>(reinterpret_cast<intptr_t>(
      sas_geo_face(GET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
}

void
gbl_sim_set_face_gp(Face *f, int key)
{
  sas_geo_face(SET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), key, 0, 0);
}
