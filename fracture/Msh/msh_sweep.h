#ifndef MSH_SWEEP_H
#define MSH_SWEEP_H

// Swept volume meshes: a region whose source and target faces carry identical surface meshes
// and whose sweep-direction faces carry structured quadrilateral meshes is filled with layers
// of wedges (W6) over source triangles and hexahedra (B8) over source quadrilaterals, with one
// column of points per source vertex; and the copy of one face mesh onto another face of the
// same topology, which gives a sweep its matching target. One sweep or copy at a time.

#include "Gas/gas_msh.h"
#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

// ---- Sweep data ----

/// A source vertex and its position in the vertex list.
struct VtIndex {
  Vertex *vt;
  int index;
};
/// A source face use, its vertex count (3 or 4) and the list positions of its vertices.
struct FuIndex {
  Faceuse *fu;
  int num_vts;
  int vt_index[4];
};
/// Points with their point numbers (idx may be null where not used).
struct PtsList {
  GeoPoint *pt;
  int *idx;
};
/// The data of one sweep: layer and vertex counts, per layer its boundary ring, per source
/// vertex its column of points (point numbers and mesh-vertex ids, -1 for a generated point),
/// and the four edge uses found by the checks (source surface, source-side sweep-direction
/// mesh, target surface, target-side sweep-direction mesh).
typedef struct Sweep_desc {
  int num_rings;      ///< point layers from source (0) to target (num_rings - 1)
  int size_ring;      ///< distinct vertices of the source face uses
  int size_ring_bdry; ///< points on one boundary ring
  int num_fuA;        ///< source face uses
  float *s_par;       ///< [num_rings] sweep parameter, 0 at the source, 1 at the target
  VtIndex *vt_index;  ///< [size_ring]
  FuIndex *fu_index;  ///< [num_fuA]
  PtsList *ring;      ///< [num_rings] boundary ring points (room for size_ring each)
  PtsList *pt_list;   ///< [size_ring] column points and numbers (num_rings each)
  int **vt_cnt;       ///< [size_ring][num_rings] mesh-vertex id or -1
  float *wtA, *wtB;   ///< [size_ring] weights of an interior vertex on the first and last ring
  Edgeuse *euA_surf, *euA_bdry, *euB_surf, *euB_bdry;
} SwpData;

/// Allocates every array from num_rings, size_ring and num_fuA (zero-filled); 1, or 0 with
/// nothing allocated for a count below 1.
int alloc_sweepdata(SwpData *sd);
/// Frees what alloc_sweepdata made (by the same counts) and nulls the pointers.
void free_sweepdata(SwpData *sd);

// ---- Columns and elements ----

/// Counts and indices of the sweep from the source face uses: layers along the line from the
/// target-side use to the source, distinct vertices in order of first appearance, face-use
/// vertex positions; allocates the arrays. 0, nothing allocated, when a face has other than
/// 3 or 4 vertices ("Can only sweep 3 or 4 noded elements.") or the line does not close.
int
msh3d_sweep_data(Region *r_sdm, Vertex **vA, Vertex **vB, Faceuse **fuA, int len_fuA, SwpData *sd);
/// Rings, sweep parameters and columns; 1, or 0 when a ring or line walk breaks off.
int msh3d_gen_ringdata(Faceuse **fuA, int len_fuA, SwpData *sd);
/// Nodes and elements into mesh (room as the sweep needs), counts in nd_num and el_num (0 on
/// entry); 1, or 0 at a degenerate element (what was written stays).
int msh3d_sweep_facetoface(
    Region *r_sdm, float *tol, SwpData *sd, mshMesh3dHandle mesh, int *nd_num, int *el_num);
/// The column of an interior source vertex (list position s) from v_start to v_dest.
void compute_path(SwpData *sd, Vertex *v_start, Vertex *v_dest, int s);
/// Inverse-distance weights of p against the n ring points and the residual p - sum w B.
void
compute_interp_params(const GeoPoint *p, int n, const GeoPoint *ring, float *wt, GeoPoint *resid);
/// out = sum of wt[j] pts[j] over the n points.
void apply_wts(int n, const GeoPoint *pts, const float *wt, GeoPoint *out);
/// The point of an interior column on ring i at sweep parameter s, from the weights and
/// residuals of both ends, pulled onto the ring's least-squares plane when it has one.
void interp_pt(SwpData *sd, int i, float s, const GeoPoint *rA, const GeoPoint *rB, GeoPoint *out);
/// The orientation class of a wedge (nodes of vec_nodes in mesh): 1 right-handed, 2 to be
/// flipped, 0 degenerate (first vertical edge within 1e-5).
int w6_elem_flavor(mshMesh3dHandle mesh, const int *vec_nodes);
/// The same for a hexahedron.
int b8_elem_flavor(mshMesh3dHandle mesh, const int *vec_nodes);
/// Least-squares plane of num_pts points: normal of the smallest scatter eigenvalue, d its
/// dot product with the centroid. 1, or 0 for no points.
int MshLstSquaresPlane(int num_pts, const GeoPoint *pts, GeoPlanEqn *plan_eqn);
/// Cyclic Jacobi eigenvalues (unsorted, in d) and eigenvectors (columns of v) of the
/// symmetric 3 x 3 matrix a_in, at most 50 sweeps; a_in is not changed.
void EigenValues3x3(const float a_in[3][3], float d[3], float v[3][3]);

// ---- Volume sweep ----

/// Fills r_sdm with wedges and hexahedra between its source faces src_f and target faces
/// tgt_f (SDM faces), vA and vB the MSH vertex pairs at the start of the first sweep chain on
/// each (replaced by crack mates where needed). 1 with the mesh stored and the region flagged;
/// 0, nothing stored, after an "MSH3D" report. tol is passed on, not read.
int msh3d_sweep(float *tol,
                Region *r_sdm,
                Vertex **vA,
                Vertex **vB,
                int n_src,
                Face **src_f,
                int n_tgt,
                Face **tgt_f);
/// Wall-clock seconds of the phases of the last msh3d_sweep call (0 for phases it did not
/// reach): the checks with the pairing walk, the counts and indices, the rings and columns,
/// the element stacks with their node look-up, and storage.
struct MshSweepPhaseTimes {
  double checks;
  double indices;
  double columns;
  double elements;
  double store;
};
const MshSweepPhaseTimes *msh3d_sweep_last_times(void);
/// The checks of the volume sweep: an inner one-shell region not yet meshed, every face
/// meshed, identical source and target meshes, structured sweep-direction meshes.
int msh3d_chk_sweep(Region *r_sdm,
                    Vertex **vA,
                    Vertex **vB,
                    int n_src,
                    Face **src_f,
                    int n_tgt,
                    Face **tgt_f,
                    SwpData *sd);
/// The edge uses on the source (vA) and target (vB) boundary edges: surface use and
/// sweep-direction use on each side; 1, else 0.
int get_bdry_eus(Vertex **vA,
                 Vertex **vB,
                 Region *r_sdm,
                 Edgeuse **euA_surf,
                 Edgeuse **euA_bdry,
                 Edgeuse **euB_surf,
                 Edgeuse **euB_bdry,
                 int n_src,
                 Face **src_f,
                 int n_tgt,
                 Face **tgt_f);
/// 1 when the source and target meshes pair edge use by edge use (marks left set).
int chk_surfmsh_ident(Region *r_sdm,
                      Vertex **vA,
                      Vertex **vB,
                      int n_src,
                      Face **src_f,
                      int n_tgt,
                      Face **tgt_f,
                      SwpData *sd);
/// The pairing walk from a source and a target use; collects source face uses in the
/// face-use list. 1, or 0 at a mark that does not fit.
int dfs_surf(Edgeuse *euA, Edgeuse *euB);
/// 1 when every mesh line between the boundary rings has the same number of segments.
int chk_swptmsh_okay(SwpData *sd);
/// 1 when the radial partner of eu is a boundary-ring use (marked with itself).
int on_swpbdry(Edgeuse *eu);
/// Follows the line from eu_st until a use ends at v_target; 1 with the uses walked (eu_st
/// counting 1), 0 after 500.
int trav_to_v(Edgeuse *eu_st, Vertex *v_target, int *numsegs);
/// The edge-use mark (null for none).
Edgeuse *msh_eu_mark(Edgeuse *eu);
/// Sets the edge-use mark.
void msh_eu_setmark(Edgeuse *eu, Edgeuse *mark);

// ---- Surface mesh copy ----

/// A mesh copy: source SRG face with its tolerances (face1), a source SRG vertex and an edge
/// leaving it, and the target face, vertex and edge that match them.
struct DuplMesh {
  Map_pnt face1;
  VtxPnt vert1;
  EdgPnt edge1;
  Map_pnt face2;
  VtxPnt vert2;
  EdgPnt edge2;
};
/// Copies the mesh of face1 onto face2 (boundary subdivisions made to agree, points mapped
/// through the corner planes). 1 when the target carries the copy or the user keeps its own
/// mesh; 0 on failure: refusals come before any change, later failures leave it unmeshed.
int msh3d_duplicate_surfmesh(DuplMesh *dm);
/// The first edge at v0 that is also at v1: 1 with edge and ne 1, else 0 with ne 0. f is not read.
int msh3d_edge_btwn_vts(Face *f, Vertex *v0, Vertex *v1, Edge **edge, int *ne);

#endif
