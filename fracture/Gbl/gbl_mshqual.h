#ifndef GBL_MSHQUAL_H
#define GBL_MSHQUAL_H

// Surface mesh quality and correction, callable without a display: element measures, value
// statistics, the test of the elements around a mesh vertex, the measure of one face's mesh,
// the statistics of the whole surface mesh, the mesh vertices inside and on the boundary of a
// subregion face, the points proposed near bad vertices, and the correction of free meshes by
// remeshing with those points, kept only when the face's measure does not get worse.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

/// Measures of the element of nv (3 or 4) vertices: length[i] = |P(i) P(i+1 mod nv)|, *area =
/// |(P1 - P0) x (P2 - P0)| (twice the triangle's area), *aspect = circumradius over inradius of
/// the triangle (2 when equilateral); of a quadrilateral the worse of its two triangles along the
/// better diagonal. A degenerate element gets the finite aspect 1e6. 1.
int gbl_msh_tri_area(Vertex **vts, int nv, float *length, float *area, float *aspect);
/// Mean, standard deviation (over num - 1), relative standard deviation in percent, minimum and
/// maximum of the values; 0 with the outputs untouched for fewer than two values.
int gbl_msh_stats(
    const float *list, int num, float *mean, float *stdev, float *rsd, float *min, float *max);
/// The test of the mesh faces around the mesh vertex with the cutoff (percent): *faces gets the
/// faces around it (utl_free), *nf their number when the vertex is bad, else 0. With srg_face
/// the edges between two faces of that face are tested for a kink of more than 15 degrees; the
/// kink flag is the result.
int gbl_msh_quality_about_vt(float cutoff, Vertex *v, int *nf, Face ***faces, Face *srg_face);
/// The measure of the subregion face's mesh in percent: the mean of the relative standard
/// deviations of its element areas and aspects; 0 with fewer than two elements.
float gbl_msh_quality_one_face(Face *srg_face);
/// Statistics of the whole surface mesh (printed when display_flag is set) and the highlight of
/// every bad vertex with its faces; 1.
int gbl_msh_quality(int display_flag, float cutoff);
/// The test at a picked mesh vertex within the subregion face its parent gives; bad vertices are
/// highlighted. 1, or 0 for a vertex without a face, edge or vertex parent.
int gbl_msh_quality_at_vt(VtxPnt *vt);
/// The mesh vertices inside the subregion face / on its boundary edges and vertices: a new array
/// (utl_free) of *n entries. 1.
int gbl_msh_interior_vts_on_face(Face *srg_face, int *n, Vertex ***vts);
int gbl_msh_bdry_vts_on_face(Face *srg_face, int *n, Vertex ***vts);
/// Points proposed around a bad vertex among its nf mesh faces (only those on srg_face): the
/// centroids of the faces whose area or aspect is above its mean plus its deviation (with the
/// faces' normals), the centroid and three midpoints of every face, or the centroid of every
/// face. Each appends to *pts (grown with utl_realloc); the count is the result.
int gbl_msh_pt_on_face(
    Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts, GeoPoint **normals);
int gbl_msh_pts_on_faces(Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts);
int gbl_msh_pt_all_face(Face *srg_face, int nf, Face **faces, int *n_pts, Map_pnt **pts);
/// The angle at v between the directions to u and w, in degrees.
float gbl_msh_included_angle(const GeoPoint *u, const GeoPoint *v, const GeoPoint *w);
/// 1 when the mesh face touches the boundary of its subregion face.
int gbl_msh_face_at_bdry(Face *msh_face);
/// Corrects the free mesh of one subregion face with points near its bad vertices; the earlier
/// mesh comes back whenever the new one is worse or could not be made.
void gbl_msh_correct_one(Face *srg_face);
/// Corrects every free mesh not on a crack (auto_flag 0: after its question, and also
/// the main sides of cracks); 1, or 0 when not confirmed.
int gbl_msh_correct(int auto_flag);
/// gbl_msh_correct with 0.
int gbl_msh_auto_correct(void);
/// The cutoff of the vertex tests (80 at start).
float gbl_msh_rsd_cutoff(void);
/// Sets that cutoff (percent), kept for the life of the process.
void gbl_msh_set_rsd_cutoff(float cutoff);

#endif
