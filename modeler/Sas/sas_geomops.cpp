// The operations a geometry descriptor of the modeler holds in its own fields, installed by its
// geo_type when it is made or read back, and the descriptor request only the modeler answers.

#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Sas/sas_config.h"

#include <cstddef>

namespace {

// Fills the function pointers of face and edge descriptors according to geo_type, so that later
// code can call an operation through the descriptor without asking which kind of geometry it is.
// The two install functions set the general operations and finish with install_reverse, which the
// set_reverse functions and sas_geomdesc_own also use to renew the reverse operation alone.
// geo_type must be set before any of them is called.
void
install_reverse(Fgeomdesc_attr *desc)
{
  switch (desc->geo_type) {
  case PLAN_FACE:
    desc->reverse_func = red_reverseplan;
    break;
  case BSPL_FACE:
    desc->reverse_func = red_reversebspl;
    break;
  case BZIE_FACE:
    desc->reverse_func = red_reversebzie;
    break;
  default:
    desc->reverse_func = nullptr;
    break;
  }
}

// Edge counterpart of the overload above; the pointer type picks between them. An unknown kind
// gets null, not a leftover pointer.
void
install_reverse(Egeomdesc_attr *desc)
{
  switch (desc->geo_type) {
  case LINE_EDGE:
    desc->reverse_func = red_reverseline;
    break;
  case BSPL_EDGE:
    desc->reverse_func = red_reversesple;
    break;
  default:
    desc->reverse_func = nullptr;
    break;
  }
}

// Has to list the same kinds as the face switches: sas_geomdesc_own relies on it to choose between
// the face and edge layouts.
bool
is_face_kind(Geo_type type)
{
  return type == PLAN_FACE || type == BSPL_FACE || type == BZIE_FACE;
}

} // namespace

void
sas_fdesc_install(Fgeomdesc_attr *d)
{
  // Each branch assigns the same eleven fields, so no pointer from earlier contents survives. A
  // new operation needs a line in every branch, and a new face kind also needs entries in
  // install_reverse and is_face_kind.
  switch (d->geo_type) {
  case PLAN_FACE:
    d->maptol_func = red_planmaptol;
    d->bndbox_func = red_planbox;
    d->intsctline_func = red_intsctlineplan;
    d->eval_func = red_evalplan;
    d->proxmty_func = red_i_planprox;
    d->hit_func = red_hittestplan;
    d->edgedesc_func = red_planedgedesc;
    d->facenorm_func = red_planfacenorm;
    d->intsctplan_func = red_intsctplanplan;
    d->split_func = red_splitplan;
    d->squeeze_func = red_squeezeplan;
    break;
  case BSPL_FACE:
    d->maptol_func = red_bsplmaptol;
    d->bndbox_func = red_bsplbox;
    d->intsctline_func = red_intsctlinebspl;
    d->eval_func = red_evalbspl;
    d->proxmty_func = red_i_bsplprox;
    d->hit_func = red_hittestbspl;
    d->edgedesc_func = red_bspledgedesc;
    d->facenorm_func = red_bsplfacenorm;
    d->intsctplan_func = red_intsctplanbspl;
    d->split_func = red_splitbspl;
    d->squeeze_func = red_squeezebspl;
    break;
  case BZIE_FACE:
    d->maptol_func = red_bziemaptol;
    d->bndbox_func = red_bziebox;
    d->intsctline_func = red_intsctlinebzie;
    d->eval_func = red_evalbzie;
    d->proxmty_func = red_i_bzieprox;
    d->hit_func = red_hittestbzie;
    d->edgedesc_func = red_bzieedgedesc;
    d->facenorm_func = red_bziefacenorm;
    d->intsctplan_func = red_intsctplanbzie;
    d->split_func = red_splitbzie;
    d->squeeze_func = red_squeezebzie;
    break;
  default:
    // For an unknown kind the operations are null, so a caller has to know the kind or test the
    // pointer before calling.
    d->maptol_func = nullptr;
    d->bndbox_func = nullptr;
    d->intsctline_func = nullptr;
    d->eval_func = nullptr;
    d->proxmty_func = nullptr;
    d->hit_func = nullptr;
    d->edgedesc_func = nullptr;
    d->facenorm_func = nullptr;
    d->intsctplan_func = nullptr;
    d->split_func = nullptr;
    d->squeeze_func = nullptr;
    break;
  }
  install_reverse(d);
}

void
sas_edesc_install(Egeomdesc_attr *d)
{
  // The same scheme with the eight operations of an edge; all are written in every branch.
  switch (d->geo_type) {
  case LINE_EDGE:
    d->hit_func = red_hittestline;
    d->proxmty_func = red_i_lineprox;
    d->split_func = red_splitline;
    d->squeeze_func = red_squeezeline;
    d->intsctplan_func = red_intsctplanline;
    d->minsubdv_func = red_lineminsubdv;
    d->subdvd_func = red_subdvdline;
    d->len_func = red_linelen;
    break;
  case BSPL_EDGE:
    d->hit_func = red_hittestsple;
    d->proxmty_func = red_i_spleprox;
    d->split_func = red_splitsple;
    d->squeeze_func = red_squeezesple;
    d->intsctplan_func = red_intsctplansple;
    d->minsubdv_func = red_spleminsubdv;
    d->subdvd_func = red_subdvdsple;
    d->len_func = red_splelen;
    break;
  default:
    d->hit_func = nullptr;
    d->proxmty_func = nullptr;
    d->split_func = nullptr;
    d->squeeze_func = nullptr;
    d->intsctplan_func = nullptr;
    d->minsubdv_func = nullptr;
    d->subdvd_func = nullptr;
    d->len_func = nullptr;
    break;
  }
  install_reverse(d);
}

void
sas_fdesc_set_reverse(Fgeomdesc_attr *desc)
{
  // The generic face handler passes its geo_ptr without a test, so a face with no descriptor ends
  // here.
  if (desc)
    install_reverse(desc);
}

void
sas_edesc_set_reverse(Egeomdesc_attr *desc)
{
  if (desc)
    install_reverse(desc);
}

// Returns true when the request was dealt with here and false when it is left to the caller. A
// null descriptor counts as dealt with, although nothing is changed.
bool
sas_geomdesc_own(Sas_message msg, char *desc)
{
  if (msg != SET_REVFUNC)
    return false;
  if (!desc)
    return true;
  Geo_type type;
  // The kind must be read before it is known whether desc is a face or an edge descriptor. That
  // works only while geo_type is the first member of both, which this assertion enforces at
  // compile time.
  static_assert(offsetof(Fgeomdesc_attr, geo_type) == 0 && offsetof(Egeomdesc_attr, geo_type) == 0);
  type = reinterpret_cast<Fgeomdesc_attr *>(desc)->geo_type;
  // PLAN_FACE, for example, takes the face overload and gets red_reverseplan; LINE_EDGE takes the
  // edge overload and gets red_reverseline.
  if (is_face_kind(type))
    install_reverse(reinterpret_cast<Fgeomdesc_attr *>(desc));
  else
    install_reverse(reinterpret_cast<Egeomdesc_attr *>(desc));
  return true;
}
