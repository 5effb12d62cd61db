#ifndef RED_ADDMANIF_H
#define RED_ADDMANIF_H

// The five level models (geometry, subdomain, subregion, subdivision, mesh) and the faces of
// the model's outer boundary, added on every level at once with their level records, shared
// geometry and links between the levels.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

/// Makes the five level models with their free regions, linked level to level; the mesh
/// level is current afterwards.
void red_a_mr(void);
/// Adds an external face of the type (PLAN_FACE, BSPL_FACE, BZIE_FACE) on the corners vts
/// and net pts (read only) on all five levels; *f gets the GEO face. The level left current
/// is GEO when the face closed a volume, else MSH. 0 (nothing of the face made) on a refusal.
int red_a_gextf(float tol, Geo_type type, Tplgy_pts *vts, Intrp_pts *pts, Face **f);

/// The child on the level below of a region, face, edge or vertex of level lv (GEO to SDV),
/// and the parent on the level above of one of level lv (SDM to MSH); null when unset or
/// when the entity has no record of that level.
char *red_lvl_child(Hchy_level lv, Desc_type kind, char *ent);
char *red_lvl_parent(Hchy_level lv, Desc_type kind, char *ent);
/// The kind of the parent that an entity of level lv (SDM to MSH) states with its up link; its
/// own kind where the level keeps no kind with the link or the entity has no level record.
Desc_type red_lvl_parent_kind(Hchy_level lv, Desc_type kind, char *ent);
/// Links the copies ent[GEO..MSH] of one region, face, edge or vertex with the link requests
/// of their kind and level.
void red_lvl_link(Desc_type kind, char *const ent[5]);
/// Links upper (level lv, GEO to SDV) down to lower and lower up to upper, both of the kind.
void red_lvl_link_pair(Hchy_level lv, Desc_type kind, char *upper, char *lower);
/// Sets the parent of an entity of level lv (SDM to MSH); parent_kind is stored where the
/// level keeps a kind with the link.
void
red_lvl_set_parent(Hchy_level lv, Desc_type kind, char *ent, Desc_type parent_kind, char *parent);

#endif
