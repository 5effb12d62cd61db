// The operation tables of the five kinds of face and edge geometry: the display layer's
// drawing of each face surface, and the geometry operations of the editing module; a
// descriptor of this configuration holds the table of its kind.

#include "Gsw/gsw_DspFunc.h"
#include "Sas/sas_geomdesc.h"

// Maps a geometry kind to a table of function pointers that callers use without knowing the kind.
// The five tables start out empty and are filled by sas_init_geomfunc, which has to run before an
// operation is called through them. The lookups hand out the address of a shared table, and the
// install routines store that address in a descriptor, so a later refill reaches descriptors
// already installed.
Fgeomfunc planeface_func = {};
Fgeomfunc bsplineface_func = {};
Fgeomfunc bezierface_func = {};
Egeomfunc lineedge_func = {};
Egeomfunc bsplineedge_func = {};

void
sas_init_geomfunc(void)
{
  // The initializers are positional: each row must follow the member order of Fgeomfunc, and the
  // rows of the edge tables that of Egeomfunc.
  planeface_func = Fgeomfunc{
      gsw_dsp_plansurf, red_planmaptol,  red_planbox,      red_intsctlineplan, red_evalplan,
      red_i_planprox,   red_hittestplan, red_planedgedesc, red_planfacenorm,   red_intsctplanplan,
      red_splitplan,    red_squeezeplan, red_reverseplan};
  bsplineface_func = Fgeomfunc{
      gsw_dsp_splqua, red_bsplmaptol,  red_bsplbox,      red_intsctlinebspl, red_evalbspl,
      red_i_bsplprox, red_hittestbspl, red_bspledgedesc, red_bsplfacenorm,   red_intsctplanbspl,
      red_splitbspl,  red_squeezebspl, red_reversebspl};
  bezierface_func = Fgeomfunc{
      gsw_dsp_spltri, red_bziemaptol,  red_bziebox,      red_intsctlinebzie, red_evalbzie,
      red_i_bzieprox, red_hittestbzie, red_bzieedgedesc, red_bziefacenorm,   red_intsctplanbzie,
      red_splitbzie,  red_squeezebzie, red_reversebzie};
  lineedge_func = Egeomfunc{red_hittestline, red_i_lineprox,     red_splitline,
                            red_squeezeline, red_intsctplanline, red_lineminsubdv,
                            red_subdvdline,  red_linelen,        red_reverseline};
  bsplineedge_func = Egeomfunc{red_hittestsple, red_i_spleprox,     red_splitsple,
                               red_squeezesple, red_intsctplansple, red_spleminsubdv,
                               red_subdvdsple,  red_splelen,        red_reversesple};
}

Fgeomfunc *
sas_face_geomfunc(Geo_type type)
{
  switch (type) {
  case PLAN_FACE:
    return &planeface_func;
  case BSPL_FACE:
    return &bsplineface_func;
  case BZIE_FACE:
    return &bezierface_func;
  // An edge kind or unknown value gives null here, as a face kind does in sas_edge_geomfunc.
  default:
    return nullptr;
  }
}

Egeomfunc *
sas_edge_geomfunc(Geo_type type)
{
  switch (type) {
  case LINE_EDGE:
    return &lineedge_func;
  case BSPL_EDGE:
    return &bsplineedge_func;
  default:
    return nullptr;
  }
}

void
sas_fdesc_install(Fgeomdesc_attr *desc)
{
  // The table follows from geo_type alone, so geo_type must be set first; a kind without a face
  // table leaves geo_func null.
  desc->geo_func = sas_face_geomfunc(desc->geo_type);
}

void
sas_edesc_install(Egeomdesc_attr *desc)
{
  desc->geo_func = sas_edge_geomfunc(desc->geo_type);
}
