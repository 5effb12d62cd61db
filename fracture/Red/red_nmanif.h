#ifndef RED_NMANIF_H
#define RED_NMANIF_H

// Entities added inside a region rather than on its boundary, and their removal, on every
// level at once: interface faces that split a region (on the geometry level, or on the
// subdomain level to cut a geometry region into subdomains), wire edges through points, and
// linear volume elements entered as mesh regions. Also the geometry of a geometry face given
// anew. Each selects the levels it works on and does not restore the caller's.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_hedit.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

// ---- Interface faces ----

/// Adds the face of the type on corners vts and net pts (read only) inside GEO region r_const
/// (null: the region holding its construction point) on all five levels, splitting the region
/// on every level when it closes a volume; per corner i, fnd_edges/e_list and fnd_verts/v_list
/// name the GEO edge of side i and the vertex of corner i the caller found. loc 0: made with
/// orientation SAME, 1: OUTSIDE. *face gets the GEO face; the SDM cuts of the region go first.
int red_a_gintf(float tol,
                Geo_type type,
                Tplgy_pts *vts,
                Intrp_pts *pts,
                Region *r_const,
                Face **face,
                int loc,
                int *fnd_edges,
                Edge **e_list,
                int *fnd_verts,
                Vertex **v_list);
/// As red_a_gintf on the SDM level and below, inside SDM region r_const (null: the region of
/// the construction point, FREE_REGION when that is the free region); the new entities have
/// the GEO region as parent. *face is not written.
int red_a_dintf(float tol,
                Geo_type type,
                Tplgy_pts *vts,
                Intrp_pts *pts,
                Region *r_const,
                Face **face,
                int loc,
                int *fnd_edges,
                Edge **e_list,
                int *fnd_verts,
                Vertex **v_list);

// ---- Face geometry ----

/// Gives the homogeneous one-loop GEO face and its four copies a descriptor of their own from
/// the corners vts (starting at v_geofirst) and net pts (both read only), with new (u, v) on
/// every level; 0 with nothing changed for a face with holes or loose entities.
int
red_set_gfdesc(Face *f_geo, Vertex *v_geofirst, Geo_type geo_type, Tplgy_pts *vts, Intrp_pts *pts);
/// As red_set_gfdesc with geometry generated from the face's boundary edges: corners lists its
/// corner vertices in boundary order (three or four), or is null when every vertex is one.
int red_reset_gfdesc(Face *f_geo, Vertex **corners, int minsegs, int maxsegs);
/// Splits the GEO face that holds v0_geo and v1_geo along a new edge between them with the
/// geometry e_type, edge_pts (read only), then rebuilds both faces' geometry from their
/// boundaries (at most maxsegs, at least minsegs net intervals). 1, or 0 with a message when the
/// vertices share no face or the edge does not part the face.
int red_spt_gfdesc(
    Vertex *v0_geo, Vertex *v1_geo, Geo_type e_type, Intrp_pts *edge_pts, int maxsegs, int minsegs);

// ---- Wire edges ----

/// A wire edge through the n_pts points (two: a line, more: a B-spline) in region r of the GEO
/// (SDM) level, carried to every level below; found[0], found[1] say whether *v0 (at the first
/// point) and *v1 (at the last) exist, else they are made and returned. *newe gets the edge.
/// 0 for fewer than two points or a refusal on some level (the levels above keep theirs).
int red_a_nm_ge(Hchy_level level,
                Region *r,
                int *found,
                int n_pts,
                Map_pnt *pts,
                Vertex **v0,
                Vertex **v1,
                Edge **newe);
int red_a_nm_de(Hchy_level level,
                Region *r,
                int *found,
                int n_pts,
                Map_pnt *pts,
                Vertex **v0,
                Vertex **v1,
                Edge **newe);
/// The copy into region r of the level below of the wire edge *newe with ends *v0, *v1 of the
/// level above, and on down to MSH.
int red_a_nm_hde(Hchy_level level,
                 Region *r,
                 int *found,
                 int n_pts,
                 Map_pnt *pts,
                 Vertex **v0,
                 Vertex **v1,
                 Edge **newe);
int red_a_nm_hse(Hchy_level level,
                 Region *r,
                 int *found,
                 int n_pts,
                 Map_pnt *pts,
                 Vertex **v0,
                 Vertex **v1,
                 Edge **newe);
int red_a_nm_hve(Hchy_level level,
                 Region *r,
                 int *found,
                 int n_pts,
                 Map_pnt *pts,
                 Vertex **v0,
                 Vertex **v1,
                 Edge **newe);
int red_a_nm_hme(Hchy_level level,
                 Region *r,
                 int *found,
                 int n_pts,
                 Map_pnt *pts,
                 Vertex **v0,
                 Vertex **v1,
                 Edge **newe);

// ---- Mesh regions ----

/// One linear volume element on numpts corners (4 T4, 5 P5, 6 W6, 8 B8) as a MSH region inside
/// SDV region r_sdv, reusing its faces that exist within tol; at least one must exist
/// (NOFACE_EXIST_ERR), any other corner count is CANT_ADD_ELEM.
int red_a_mreg(float tol, int numpts, GeoPoint *pts, Region *r_sdv);
/// The mesh-level records of a new element face and of those of its num_e edges and vertices
/// not skipped, all with SDV region sdv_r as parent.
void red_elemface_attrib(
    Face *newf, int num_e, Edge **e_face, Vertex **v_face, int *skip_e, int *skip_v, Region *sdv_r);

// ---- Deletions ----

/// Deletes the GEO interface face (alone on its surface, else NOT_WHOLE_SURFACE) on all
/// levels and joins the regions on its two sides; 1 deleted, 0 refused or failed.
int red_d_gintf(Face *f_geo);
/// Deletes the copies of the GEO face on SDM to MSH (flag as for red_d_genf) and re-links the
/// surviving regions; 1 when every copy went.
int red_d_hgintf(Face *f_geo, int flag);
/// Deletes the SDM interface face of a subdomain cut (CHILD_FACE for a face standing for a GEO
/// face, NOT_WHOLE_SURFACE for a split one) on SDM and below, joining its regions.
int red_d_dintf(Face *f_sdm);
/// Deletes the copies of the SDM face on SRG to MSH and re-links the surviving regions.
int red_d_hdintf(Face *f_sdm);
/// Deletes every whole SDM interface face inside the GEO region; 0 when a deletion failed.
int red_d_sdmregion(Region *r_geo);
/// Deletes the SDM interface faces along the crack front through the GEO edge; 0 without front.
int red_d_regloccrk(Edge *e_geo);
/// Deletes the volume mesh of the SDV region; 1 also when it has none.
int red_d_volmesh(Region *r_sdv);
/// Deletes the wire edge of its level (GEO, SDM, SRG, SDV, MSH) and its copies below, its GEO
/// pieces joined first; 0 when the edge bounds a face or a step fails.
int red_d_nm_ge(Edge *e);
int red_d_nm_hde(Edge *e);
int red_d_nm_hse(Edge *e);
int red_d_nm_hve(Edge *e);
int red_d_nm_hme(Edge *e);

/// Deletes the volume mesh of an SDM region (its table entry, domain number and the mesh flag
/// below it); meshing installs it when the command layer is linked. Without it the deletion of
/// an interface leaves volume meshes alone.
using RedVolumeMeshDelete = int (*)(Region *r_sdm);

/// Installs the volume-mesh deletion the interface deletions call (NULL: none).
void red_set_volume_mesh_delete(RedVolumeMeshDelete fn);

#endif
