// The five-level configuration's own forms: the hooks that mark the program state and keep
// the point-location scope when a descriptor is made or killed, and the face maker.

#include "Red/red_config.h"
#include "Red/red_euler.h"
#include "Red/red_int.h"
#include "Red/red_locate_scope.h"
#include "Red/red_shell.h"
#include "Utl/utl_state.h"

#include <cstdint>

void
red_cfg_desc_changed(bool made)
{
  int none = -1;
  utl_state(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
  if (made)
    utl_state(CLR_AIT_VALID, 0, 0);
  utl_state(SET_CHANGES_MADE, 0, 0);
}

void
red_cfg_face_made(Model *m, Face *f)
{
  red_scope_face_made(m, f);
}

void
red_cfg_face_killed(Model *m, Face *f)
{
  red_scope_face_killed(m, f);
}

void
red_cfg_face_box_set(Face *f)
{
  red_scope_box_set(f);
}

void
red_cfg_model_gone(Model *m)
{
  red_scope_model_gone(m);
}

int
red_m_f(int n,
        Edge **e_list,
        Face **f_list,
        Orient *f_orients,
        Orient *e_orients,
        Orient newf_orient,
        Face **newf,
        Loop **newl,
        Region **newr,
        Shell **news)
{
  RedNewFace nf{};
  if (!red_mf_build(n, e_list, f_list, f_orients, e_orients, newf_orient, &nf))
    return 0;
  red_mf_settle(nf, red_i_enclose(nf.f, nf.s, 0) != 0, newr, news);
  if (newf)
    *newf = nf.f;
  if (newl)
    *newl = nf.l;
  return 1;
}
