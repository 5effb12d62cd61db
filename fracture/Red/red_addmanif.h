#ifndef RED_ADDMANIF_H
#define RED_ADDMANIF_H

// The five level models (geometry, subdomain, subregion, subdivision, mesh) and the faces of
// the model's outer boundary, added on every level at once with their level records, shared
// geometry and links between the levels.

#include "Red/red_defs.h"
#include "Red/red_genops.h"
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

// ---- Edges drawn on one level and carried down ----

/// Adds a GEO edge between the two points of one face on all five levels (coords[0], coords[1]
/// are narrowed, snapped and halved in place); *newe the GEO edge, *newf the GEO face cut off
/// or null. Refusals NOT_ON_SAME_SURF and NO_AMNFE_SELFLOOP come before anything is removed.
int red_a_ge(Map_pnt *coords, Edge **newe, Face **newf);
/// The same from the SDM level down, the GEO level unchanged.
int red_a_de(Map_pnt *coords, Edge **newe, Face **newf);
/// The same from the SRG level down; the results are written only on success.
int red_a_se(Map_pnt *coords, Edge **srg_edge, Face **srg_face);
/// An MSH edge inside one mesh face; both mesh faces get fresh element types.
int red_a_me(Map_pnt *coords);
/// red_a_ge (red_a_de) for every line whose found_edges entry is 0, each edge in e_list; stops
/// with 0 at the first failure, the earlier edges staying.
int red_a_mge(int n_edges, MapLine *lines, int *found_edges, Edge **e_list);
int red_a_mde(int n_edges, MapLine *lines, int *found_edges, Edge **e_list);
/// Copy an edge just added on the level above (GEO, SDM, SRG) to the next level, and on down:
/// verts the upper end vertices, found_verts 1 for an end that existed before the edit.
int red_a_hde(Map_pnt *coords,
              Vertex **geo_verts,
              int *found_verts,
              Edge *geo_newe,
              Face *geo_constf,
              Face *geo_newf);
int red_a_hse(Map_pnt *coords,
              Vertex **sdm_verts,
              int *found_verts,
              Edge *sdm_newe,
              Face *sdm_constf,
              Face *sdm_newf);
int red_a_hve(Map_pnt *coords,
              Vertex **srg_verts,
              int *found_verts,
              Edge *srg_newe,
              Face *srg_constf,
              Face *srg_newf);

// ---- Vertices placed on one level and carried down ----

/// A vertex at the point on face `where` (type FACE) or alone in region `where` (REGION) of the
/// GEO (SDM, SRG) level, copied to every level below and, on a crack face, also made on the mate
/// face and paired with it. Any other type answers 0 with nothing made. *v gets the vertex once
/// made, also when a lower level then fails (it stays); point ends on the lowest face reached.
/// The GEO form first removes the SDM refinement of the face or region. level is not read.
int red_a_gv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_geo, char *where);
int red_a_dv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_sdm, char *where);
int red_a_sv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex **v_srg, char *where);
/// The copy of the vertex of the level above on face or region `where` of SDM (SRG, SDV, MSH),
/// linked both ways, and on down; 0 when a level below has no face or region to take it.
int red_a_hdv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *geo_v, char *where);
int red_a_hsv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *sdm_v, char *where);
int red_a_hvv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *srg_v, char *where);
int red_a_hmv(Desc_type type, Hchy_level level, Map_pnt *point, Vertex *sdv_v, char *where);

// ---- Mesh faces and links after a face cut ----

/// Writes one element on num_verts corners inside the MSH copy of the SDV face: a loop whose
/// face gets its element type and sdv_face as parent, sdv_face marked meshed. bdry_vts: in,
/// known vertices per corner (or null); out, the element's vertices. The loop's answer.
int red_a_mf(int num_verts, Map_pnt *coords, Vertex **bdry_vts, Face *sdv_face);
/// After newf_geo (newf_sdm) was cut off constf_geo (constf_sdm): the SDM (SRG) entities inside
/// it take it as parent. Leave the SDM (SRG) level current.
void red_chg_hierptraddgeof(Face *constf_geo, Face *newf_geo, Face *constf_sdm);
void red_chg_hierptraddsdmf(Face *constf_sdm, Face *newf_sdm, Face *constf_srg);

#endif
