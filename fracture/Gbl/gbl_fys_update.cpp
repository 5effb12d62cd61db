// Bringing a model read from a file of an older version up to the current one: one step per
// version, run in order from the file's version on.

#include "Gbl/gbl_fys.h"

#include "Red/red_defs.h"
#include "Sas/sas_defs.h"

#include <cstdint>

namespace {

Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

// Calls f with the attribute record of every descriptor of the kind in the current model.
template <class F>
void
each_record(Desc_type kind, F f)
{
  char *first = red_g_b(FIRST, kind);
  for (char *d = first; d;) {
    if (const Attr_ptr a = red_attr_of(kind, d))
      f(a);
    d = red_g_b(NEXT, kind);
    if (d == first)
      break;
  }
}

// Runs body on the level's model, the current level saved and restored round it.
template <class F>
int
on_level(M_sub_type level, F body)
{
  if (red_i_emptydb() || !red_has_level(level))
    return 1;
  redPushModel();
  red_setmodel(level);
  body();
  redPopModel();
  return 1;
}

int
no_change(void)
{
  return 1;
}

} // namespace

int
update20_21(void)
{
  return no_change();
}
int
update21_22(void)
{
  return no_change();
}
int
update22_23(void)
{
  return no_change();
}
int
update23_24(void)
{
  return no_change();
}
int
update24_25(void)
{
  return no_change();
}
int
update25_26(void)
{
  return no_change();
}
int
update27_28(void)
{
  return no_change();
}
int
update29_30(void)
{
  return no_change();
}
int
update30_31(void)
{
  return no_change();
}
int
update31_32(void)
{
  return no_change();
}

// Boundary conditions of files before 2.7 are stored in another form: they are cleared, and so
// are the mesh classes of the subregion-level faces.
int
update26_27(void)
{
  on_level(GEO_MODEL, [] {
    Model *m = nullptr;
    red_getcurrmodel(&m);
    if (m && m->a_ptr)
      sas_geo_model(CLEAR_BC, arg(m->a_ptr), 0, 0, 0);
    each_record(FACE, [](Attr_ptr a) { sas_geo_face(CLEAR_BC, arg(a), 0, 0, 0); });
    each_record(EDGE, [](Attr_ptr a) { sas_geo_edge(CLEAR_BC, arg(a), 0, 0, 0); });
    each_record(VERTEX, [](Attr_ptr a) { sas_geo_vertex(CLEAR_BC, arg(a), 0, 0, 0); });
  });
  on_level(SRG_MODEL, [] {
    each_record(FACE, [](Attr_ptr a) { sas_srg_face(CLR_MESH_CLASS, arg(a), 0, 0, 0); });
  });
  return 1;
}

// Templates of files before 2.9 are reset on the geometry level.
int
update28_29(void)
{
  return on_level(GEO_MODEL, [] {
    each_record(FACE, [](Attr_ptr a) { sas_geo_face(SET_TMPL, arg(a), 0, 0, 0); });
    each_record(EDGE, [](Attr_ptr a) { sas_geo_edge(SET_TMPL, arg(a), 0, 0, 0); });
    each_record(VERTEX, [](Attr_ptr a) { sas_geo_vertex(SET_TMPL, arg(a), 0, 0, 0); });
  });
}

const gblIntFunc gbl_updateV2[9] = {update20_21, update21_22, update22_23, update23_24, update24_25,
                                    update25_26, update26_27, update27_28, update28_29};
const gblIntFunc gbl_updateV3[3] = {update30_31, update31_32, nullptr};

int
Reestablish_Consistency(int file_vers[2])
{
  if (file_vers[0] == 2) {
    for (int i = file_vers[1] < 0 ? 0 : file_vers[1]; i < 9; i++)
      if (!gbl_updateV2[i]())
        return 0;
  } else if (file_vers[0] == 3) {
    for (int i = file_vers[1] < 0 ? 0 : file_vers[1]; i < 2; i++)
      if (!gbl_updateV3[i]())
        return 0;
  }
  return 1;
}
