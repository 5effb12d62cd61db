#ifndef MSH_ADDVOL_H
#define MSH_ADDVOL_H

// Volume meshing of subdomain regions whose faces carry surface meshes: mesh-line walks and
// box corners on the mesh level, the trilinear mapped hexahedral mesh of a six-sided region,
// the pyramid layer over quadrilateral boundary faces, the tetrahedral mesh of any region, and
// the automatic meshing of every region. A stored mesh belongs to the volume-mesh table; the
// region then holds its key as FEM domain number and its SDV region carries the mesh flag.

#include "Elc/mrp.h"
#include "Msh/msh_map.h"
#include "Red/red_defs.h"

// ---- Mesh lines and corners ----

/// The next use along the mesh line (fwd, radial partner, fwd); 0 with null where one is missing.
int g_nexteuinline(Edgeuse *eu_st, Edgeuse **eu_next);
/// The previous use along the mesh line (bck, radial partner, bck).
int g_preveuinline(Edgeuse *eu_st, Edgeuse **eu_prev);
/// g_nexteuinline when forward is 1, else g_preveuinline.
int g_euinline(Edgeuse *eu_st, Edgeuse **eu_out, int forward);
/// numv vertices along the line from eu_st: its start, then the end of each use in turn; 0 when
/// the line breaks off (the entries before stay written).
int g_lineofverts(Edgeuse *eu_st, int numv, Vertex **vert);
/// 1 when exactly three uses on r_sdm's side start at the mesh vertex, in eu_out in the order
/// found; else 0. The current level is restored.
int g_3eu_aboutvert(Region *r_sdm, Vertex *vert, Edgeuse **eu_out);
/// As g_3eu_aboutvert, visiting the vertex's edges through the edge ring query.
int g_3eu_aboutvert_old(Region *r_sdm, Vertex *vert, Edgeuse **eu_out);
/// 1 with the region-side use leaving v_st's mesh vertex whose line reaches v_end's in the
/// fewest steps (the first of equals); 0 with *deu null when none does. SDM vertices.
int g_directed_eu(Region *r_sdm, Vertex *v_st, Vertex *v_end, Edgeuse **deu);
/// 1 with the vertex count of that line, both ends included; 0 when there is none.
int g_nvts(Region *r_sdm, Vertex *v_st, Vertex *v_end, int *num_vts);
/// 1 when the line from eu_st reaches one of the first len vertices of vlist: the use ending
/// there and the vertex; 0 when the line first comes back to its start.
int trav_to_v_inlist(Edgeuse *eu_st, Vertex **vlist, int len, Edgeuse **eu_fnd, Vertex **v_fnd);
/// 1 when eight corners (vertices of r_sdm whose mesh vertex has three region-side uses) were
/// found, as SDM vertices in vertex order; else 0. Leaves the SDM level current.
int g_corners(Region *r_sdm, Vertex **crner);
/// As g_corners, but also 1 for exactly six corners; their number in *num_crners.
int s_corners(Region *r_sdm, Vertex **crner, int *num_crners);
/// The corners of a one-shell region of six four-sided faces read from its topology: the first
/// face's loop, then the opposite face's vertices across the neighbouring faces; 1, else 0.
int g_corners_old(Region *r_sdm, Vertex **crner);
/// 1 with the eight SDM corners of c_in in box order in c_out (may be c_in), c_in[0] staying
/// corner 0; 0, c_out untouched, when they do not form a box. Leaves the mesh level current.
int ReorderCorners(Region *r_sdm, Vertex **c_in, Vertex **c_out);
/// Six corners of a wedge-shaped region: the two triangular faces of its MSH region (exactly
/// two) give corners 0 - 2 and, joined to them by an edge, 3 - 5; c_in is not read. 1, else 0.
int ReorderCorners6(Region *r_sdm, Vertex **c_in, Vertex **c_out);
/// The older ordering of six given corners by line walks from the first: the triangle 0 1 2
/// closing back at corner 0, corner 3 on the third line from 0, then 4 and 5 nearest to 1 and 2.
/// 1, else 0 with c_out untouched.
int ReorderCorners6old(Region *r_sdm, Vertex **c_in, Vertex **c_out);
/// Clears the first entry of the len entries that is v.
void remove_v_fromlist(Vertex **vlist, int len, Vertex *v);

/// The face-use list: one list of distinct addresses at a time, in insertion order.
void msh_list_init(void);
/// Appends the address unless the list holds it; room grows by 50 entries.
void msh_list_addifnotin(char *addr_to_add);
/// The list itself (not a copy) and its length.
void msh_list_get(char ***list, int *len);
/// Releases the list; capacity and length become 0.
void msh_list_free(void);

// ---- Trilinear mapped hexahedra ----

/// Fills the six-sided region with B8 hexahedra through the transfinite grid of its face
/// meshes and stores the mesh; crner_flg non-zero takes the eight SDM vertices of crner (the
/// first becoming corner 0), else the corners are found. 1 when stored; 0, nothing stored,
/// after an "MSH3D" information report. tol is not read.
int msh3d_sdm_trimap(float *tol, Region *r_sdm, int crner_flg, Vertex **crner);
/// 1 when the region (one shell, corners in box order) suits the map: the counts along the
/// three directions in ngd and the six base uses of the faces in beu.
int chk_trimap(Region *r_sdm, Vertex **corners, NumGPts *ngd, Edgeuse **beu);
/// The npts mesh vertices on the box edge from v_st to v_end (SDM vertices), ids and
/// coordinates; 0 when there is no such line.
int g_edge_mesh(Region *r_sdm, Vertex *v_st, Vertex *v_end, int npts, Pt_xyz *edge_xyz);
/// The interior vertices of one box face: entry [i][j] from net position vnet_os1 (i, j) or,
/// with flip_m, vnet_os2 (i, j).
int g_surf_mesh(Edgeuse *eu_base, int npts_m, int npts_n, int flip_m, Pt_xyz **surf_xyz);
/// The face's vertex net row by row (npts_n rows of npts_m) from the base use; 1.
int g_quad_vertnet(Edgeuse *eu_base, int npts_m, int npts_n, Vertex **net);
/// Net index i + j m, and m (j + 1) - i - 1 (the row read backwards).
int vnet_os1(int i, int j, int m);
int vnet_os2(int i, int j, int m);

// ---- Pyramids and tetrahedra ----

/// Covers every quadrilateral of the boundary with a pyramid inside the region, trying the apex
/// heights 0.1, 0.03, 0.01, 0.001 x diagonal (from 0.03 at a corner of a triangle, or with
/// pyr_flag 1) until its sides cut no boundary face nor earlier pyramid. Output arrays sized by
/// the caller for every face a quadrilateral. 1 when every quadrilateral got its pyramid.
int msh3d_pyramids(int num_nodes,
                   int num_elems,
                   elcNodeInfo *nodes,
                   elcElemInfo *elems,
                   elcNodeInfo *pyramid_nodes,
                   elcElemInfo *pyramid_elems,
                   elcElemInfo *pyr_tri_face,
                   int *face_to_replace,
                   int *num_pyr_node,
                   int *num_pyr_elem,
                   int *num_pyr_face,
                   int pyr_flag);
/// Where a pyramid's apex is a corner of a tetrahedron with a dihedral angle below 5 degrees,
/// raises the apex along the pyramid's axis, at most to a tenth of its quadrilateral's diagonal,
/// to the height where the least dihedral angle of the tetrahedra round it is largest, when that
/// is better than where it stands and the pyramid and every tetrahedron round the apex keep
/// their orientation. xyz: three coordinates for each of num_nodes nodes; pyramids: five nodes
/// each, the base's four and the apex; tets: four nodes each. The number of apexes moved.
int msh3d_raise_sliver_apexes(int num_nodes,
                              double *xyz,
                              int num_pyramids,
                              const int *pyramids,
                              int num_tets,
                              const int *tets);
/// 1 when the triangle (first three connectivity entries, in pyramid_nodes) cuts none of the
/// faces; faces sharing a base corner by index or within 1e-7 are skipped. The pyramid
/// arguments are not read.
int pyramid_face_intersect(elcElemInfo test_pyramid,
                           int num_pyramid_nodes,
                           elcNodeInfo *pyramid_nodes,
                           int num_elems,
                           elcElemInfo *elems,
                           int num_pyramid_elems,
                           elcElemInfo *pyramid_elems);
/// 0 when triangles abc and uvw intersect other than at a shared corner, 1 when they do not.
int face_face_intersect(int dir,
                        const double *a,
                        const double *b,
                        const double *c,
                        const double *u,
                        const double *v,
                        const double *w);
/// Fills the region with pyramids over its quadrilaterals and tetrahedra and stores the mesh;
/// auto_flag 0 asks for the refinement factor first (cancel: 0, nothing changed). 1 when
/// stored; 0, nothing stored, after a message. tol is not read.
int msh3d_sdm_arbmesh(float *tol, Region *r_sdm, int auto_flag, int pyr_flag);
/// The refinement factor of later tetrahedral meshing.
void msh3d_set_factor(float *factor);
/// The refinement factor in force (0.4 until set).
float msh3d_get_factor(void);

/// Wall-clock seconds of the phases of the last msh3d_sdm_arbmesh call (0 for phases it did not
/// reach): face survey and boundary gathering, pyramid layer, tetrahedral mesher, storage.
struct MshVolPhaseTimes {
  double gather;
  double pyramids;
  double tets;
  double store;
};
const MshVolPhaseTimes *msh3d_last_phase_times(void);

/// Meshes every unmeshed SDM region but crack regions: hexahedra where the map fits, else
/// pyramids and tetrahedra (tried twice); reports the summary and returns the regions left.
int msh3d_automatic(float *tol);

#endif
