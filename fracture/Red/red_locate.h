#ifndef RED_LOCATE_H
#define RED_LOCATE_H

// Point location and geometric tests on the current model: which vertex, edge, face or region
// lies at a point or map point, whether a face on given corners exists, which faces vertices or
// edges share, and the parameter, region and model boxes and surface normals these searches
// need. The topology never changes; found points are snapped onto what was found, and boxes
// are stored in the region and model records where said.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <cstdint>

/// The leading id word that every descriptor has (negative while the descriptor is free).
typedef struct gen_desc {
  int32_t cnt;
} Gendesc;

// ---- Location ----

/// For each point the first vertex (ring order, other-side crack copies skipped, branch copies
/// replaced by their first) within the closed cube of half-width tol; found points take the
/// vertex's coordinates. verts and found_verts are cleared first.
void red_chk_verts(float tol, int num_verts, GeoPoint *coords, Vertex **verts, int *found_verts);
/// For each map point the vertex of the nearest use, within its (mu_tol, mv_tol) band, in the
/// first loop with a candidate of the first face on its surface; found points take the
/// vertex's x, y, z and the use's u, v.
void red_chk_mapverts(int num_verts, Map_pnt *coords, Vertex **verts, int *found_verts);
/// *found distinct edges join v0 and v1; *e is the first (null for none) and *f the face of its
/// reference use (null for a wire edge).
void red_chk_ev(Vertex *v0, Vertex *v1, Edge **e, int *found, Face **f);
/// The boundary edge of a face on the map point's surface within its band: *found_edge 1, the
/// point snapped onto the edge and re-evaluated; *f may name a face containing the point
/// even when no edge is found. EMPTY_MODEL without edges.
void red_chk_ef(Map_pnt *coords, Edge **e, int *found_edge, Face **f);
/// 1 with the face containing the map point, or with the face of a boundary edge it lies near
/// (the point then snapped); 0 with EMPTY_MODEL or NO_FACE_FOUND and *f null.
int red_chk_face(Map_pnt *coords, Face **f);
/// Classifies the point as a vertex, edge, face or region (*found VERTEX, EDGE, FACE, REGION),
/// trying them in that order; 0 with *found 0 when nothing matches.
int
red_chk_point(float tol, Map_pnt *coords, Vertex **v, Edge **e, Face **f, Region **r, int *found);
/// 1 with the first bounded region whose stored box and ray test contain the point; else 0
/// with the free region (null and EMPTY_MODEL without regions).
int red_chk_region(float *coords, Region **r);
/// 1 when the point lies in r's stored box and inside r; 0 for a null region.
int red_chk_cur_region(float *coords, Region *r);
/// 1 with the face bounded by edges joining the vertices at the points in order (mesh level,
/// which stays current); 0 with *f null when a point has no vertex or the edges make no face.
int red_chk_face_exists(float tol, int num_pts, GeoPoint *pts, Face **f);

/// Opens the search scope of the elements written into one subdivision face (or into many,
/// opened around them all): until the matching close, the searches above on the mesh level
/// visit only the faces filed near their point in an index of the level's faces (built on the
/// first search from one walk of the face ring, kept in step with the edits) and find what
/// the walk of the whole model finds. Opens nest; the index lives until the outermost close.
/// A scope must not span a reset of the kernel's storage.
void red_mf_scope_open(Face *sdv_face);
/// Closes the scope opened last.
void red_mf_scope_close(void);

/// Holds the search scope of one face's elements for its lifetime.
class RedMfScope {
public:
  explicit RedMfScope(Face *sdv_face)
  {
    red_mf_scope_open(sdv_face);
  }
  ~RedMfScope()
  {
    red_mf_scope_close();
  }
  RedMfScope(const RedMfScope &) = delete;
  RedMfScope &operator=(const RedMfScope &) = delete;
};

// ---- Boxes and normals ----

/// Parameter box of the face's vertex uses (u_min, u_max, v_min, v_max).
void red_chk_parbndbox(Face *f, float *bnd_box);
/// Model box of the region's face shells and lone vertices (empty, min above max, when it has
/// neither).
void red_chk_bndbox(Region *r, float *bnd_box);
/// Recomputes and stores the boxes of every bounded region of the level's model.
void red_set_regbndbox(Hchy_level level);
/// Recomputes the geometry level's region and model boxes; the centre and half size of the
/// model box (zeros without a current model).
void red_chk_modelbndbox(float *center, float *half_size);
/// Centre and half size of the stored geometry-level model box (zeros without a current model).
void red_chk_modelsize(float *center, float *half_size);
/// Unit mean of the face normals at the vertex; 0 for a lone vertex (normal untouched) or a
/// sum shorter than 0.001 (left in normal).
int red_chk_vnormal(Vertex *v, GeoPoint *normal);
/// Unit mean of the face normals at the point ratio_uv along the edge; 0 for a wire edge or a
/// sum shorter than 0.001.
int red_chk_enormal(Edge *e, float ratio_uv, GeoPoint *normal);
/// The surface point at the centre of the face's parameter box and that point plus the normal
/// scaled by half the model box diagonal; 0 without geometry, else the evaluation's status.
int red_i_face_normal(Face *face, GeoPoint *pts);

// ---- Incidence ----

/// 1 with the first use of v whose face is f; 0 for a lone vertex (vu untouched) or none
/// (vu null).
int red_chk_vuonface(Vertex *v, Face *f, Vertexuse **vu);
/// 1 with the first use of e around the edge whose face is f; 0 for a wire edge or none.
int red_chk_euonface(Edge *e, Face *f, Edgeuse **eu);
/// 1 with the first face that uses of both vertices lie on; 0 when either is lone or none.
int red_chk_cmnface(Vertex *v0, Vertex *v1, Face **f);
/// red_chk_cmnface restricted to main-side crack faces.
int red_chk_cmncrkface(Vertex *v0, Vertex *v1, Face **f);
/// 1 with the first distinct face of e0 that e1 also has.
int red_chk_ecmnface(Edge *e0, Edge *e1, Face **f);
/// 1 when the descriptor is free (its id below 0).
int red_chk_deldesc(Gendesc *desc);

#endif
