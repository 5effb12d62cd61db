#ifndef SAS_GEOMDESC_H
#define SAS_GEOMDESC_H

// Geometry descriptors of faces and edges: the two operation tables, the five tables of the
// geometry kinds, and the ring of face descriptors with the crack-surface flag. Descriptors
// are made from the point records of Red/red_pnts.h (sas_geomdesc INSTANCE).
//
// Every geometric operation on a face or edge goes through the table of its descriptor
// (desc->geo_func->slot(...)), so that no caller tests the kind of geometry itself.

#include "Geo/geo_defs.h"
#include "Red/red_edgefunc.h"
#include "Red/red_facefunc.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

#include <cstdint>

// ---- Operation tables ----

// The calling forms of the slots are those of the geometry operations (Red/red_facefunc.h,
// Red/red_edgefunc.h); the display slot is the display layer's.
typedef void (*Fgeom_dsp)(Fgeomdesc_attr *fdesc);

/// Operations of one kind of face geometry; the slot order is fixed.
struct fgeomfunc {
  Fgeom_dsp dsp_func;
  Red_f_maptol_func maptol_func;
  Red_f_bndbox_func bndbox_func;
  Red_f_intsctline_func intsctline_func;
  Red_f_eval_func eval_func;
  Red_f_proxmty_func proxmty_func;
  Red_f_hit_func hit_func;
  Red_f_edgedesc_func edgedesc_func;
  Red_f_facenorm_func facenorm_func;
  Red_f_intsctplan_func intsctplan_func;
  Red_f_split_func split_func;
  Red_f_squeeze_func squeeze_func;
  Red_f_reverse_func reverse_func;
};

/// Operations of one kind of edge geometry; the slot order is fixed.
struct egeomfunc {
  Red_e_hit_func hit_func;
  Red_e_proxmty_func proxmty_func;
  Red_e_split_func split_func;
  Red_e_squeeze_func squeeze_func;
  Red_e_intsctplan_func intsctplan_func;
  Red_e_minsubdv_func minsubdv_func;
  Red_e_subdvd_func subdvd_func;
  Red_e_len_func len_func;
  Red_e_reverse_func reverse_func;
};

/// The tables of the five kinds; filled by sas_init_geomfunc, constant afterwards.
extern Fgeomfunc planeface_func;
extern Fgeomfunc bsplineface_func;
extern Fgeomfunc bezierface_func;
extern Egeomfunc lineedge_func;
extern Egeomfunc bsplineedge_func;

/// Fills the five tables.
void sas_init_geomfunc(void);
/// The table of a kind of geometry; null for FREE_GEOT and unknown values.
Fgeomfunc *sas_face_geomfunc(Geo_type type);
Egeomfunc *sas_edge_geomfunc(Geo_type type);

// ---- The ring of face descriptors and the crack-surface flag ----

/// Steps the cursor over the ring of face descriptors (FIRST the newest, NEXT towards older
/// ones, round to the newest again) and returns the descriptor there; null for an empty
/// ring, with "dll_query : empty list" on standard output.
char *sas_g_surf(Query_type q_type);
/// Empties the ring and clears the crack-surface flag; frees nothing.
void sas_surf_reset(void);
/// 1 once any face descriptor has been marked a crack surface since the last reset.
int sas_chk_crksurf(void);
/// 1 when the flag is set or an edge of the geometry level is a main-side or symmetric
/// open-boundary crack edge (codes 0x0102, 0x0002); the current model is kept.
int sas_chk_crksexist(void);

#endif
