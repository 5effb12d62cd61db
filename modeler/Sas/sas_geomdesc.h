#ifndef SAS_GEOMDESC_H
#define SAS_GEOMDESC_H

// Geometry descriptors of the modeler's faces and edges: made from the point records of
// Red/red_pnts.h (sas_geomdesc INSTANCE), each holding the operations of its kind of geometry
// in its own fields, and the ring of face descriptors with the crack-surface flag.

#include "Geo/geo_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// Steps the cursor over the ring of face descriptors (FIRST the newest, NEXT towards older
/// ones, round to the newest again) and returns the descriptor there; null for an empty
/// ring, with "dll_query : empty list" on standard output.
char *sas_g_surf(Query_type q_type);
/// Empties the ring and clears the crack-surface flag; frees nothing.
void sas_surf_reset(void);
/// 1 once any face descriptor has been marked a crack surface since the last reset.
int sas_chk_crksurf(void);
/// 1 when a crack surface was marked or an edge of the current model carries the frac code
/// of a crack (258 or 2).
int sas_chk_crksexist(void);

#endif
