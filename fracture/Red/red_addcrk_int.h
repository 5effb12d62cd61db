#ifndef RED_ADDCRK_INT_H
#define RED_ADDCRK_INT_H

// Helpers shared by the crack insertions of whole faces on all five levels.

#include "Odcp/odc_defs.h"
#include "Red/red_addmanif.h"
#include "Sas/sas_config.h"

/// A mouth edge on the front of a crack of another object makes that crack crk's (its GEO
/// faces and edges retagged, the object sent "free"): the last such edge decides. 0, before
/// any change, when a mouth edge is already a surface, open or branch edge.
int rc_merge_crack_objects(OdcObject crk, int n_crke, Edge **e_crk);
/// The GEO face, or edge, and its crack mate (when it has one) tagged with crk.
void rc_tag_face_pair(Face *f, OdcObject crk);
void rc_tag_edge_pair(Edge *e, OdcObject crk);

/// Links the five level images x[GEO..MSH] of one entity to each other.
template <class T>
void
rc_relink(Desc_type kind, T *const x[5])
{
  char *l[5];
  for (int lv = GEO; lv <= MSH; lv++)
    l[lv] = reinterpret_cast<char *>(x[lv]);
  red_lvl_link(kind, l);
}

#endif
