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

// ---- Sweep chains and sweep-direction faces ----

/// One sweep-direction edge; in an ordered chain v0 is the end nearer the source face.
struct EdgeChain {
  Edge *edge;
  Vertex *v0, *v1;
};
/// A picked source or target face (SDM): flag 1 once paired, its vertices and edges, and
/// the face it is paired with. nswp, swpline, src_vert and src_edge are not filled.
struct SwpFace {
  int flag;
  Face *face;
  int nv;
  Vertex **vert;
  int ne;
  Edge **edge;
  int nswp;
  EdgeChain *swpline;
  Vertex *src_vert;
  Edge *src_edge;
  Face *tgt_f;
};
/// The edge classes of one sweep-direction face: chain edges, edges on its far side, edges
/// it shares with the chain's other sweep-direction faces (face edge order in each).
struct SwpFaceEdge {
  Face *face;
  int n_swp_edge;
  Edge **swp_edge;
  int n_nxt_edge;
  Edge **nxt_edge;
  int n_adj_edge;
  Edge **adj_edge;
};

/// The first source vertex (faces, then their vertices, in order) that ends a chain entry:
/// that vertex and the entry's edge; 0 when there is none.
int msh_swp_init_chain(int num_src,
                       SwpFace *swp_src,
                       int num_swp,
                       EdgeChain *swp_tmp,
                       Vertex **src_vt,
                       Edge **swp_edge);
/// The num_swp entries ordered from src_v along edge swp_e into swp_chain (room num_swp);
/// always 1.
int
msh_swp_chain(int num_swp, EdgeChain *swp_tmp, Vertex *src_v, Edge *swp_e, EdgeChain *swp_chain);
/// The sweep-direction faces along the chain (room *num_swp_face on entry, the count found on
/// return), skipping the previous chain's faces, with the source face and edge at the chain's
/// start and the target face, edge and vertex at its end; 0 when none is found or room runs out.
int msh_swp_dir_faces(int num_src,
                      SwpFace *swp_src,
                      int num_tgt,
                      SwpFace *swp_tgt,
                      int num_swp,
                      EdgeChain *swp_chain,
                      int num_prev,
                      Face **prev_swp,
                      int *num_swp_face,
                      Face **swp_face,
                      Vertex **tgt_v,
                      Edge **src_e,
                      Edge **tgt_e,
                      Face **src_f,
                      Face **tgt_f);
/// Fits the subdivisions of the chain's sweep-direction faces to the chain and src_e, meshes
/// them with structured quadrilaterals and appends their far-side edges to nxt_swp_edge (room:
/// the faces' edge count summed). 0 when a fit or a mesh fails; what was done stays.
int msh_swp_bilinear(int num_src,
                     SwpFace *swp_src,
                     int num_tgt,
                     SwpFace *swp_tgt,
                     int num_swp,
                     EdgeChain *swp_chain,
                     int num_swp_face,
                     Face **swp_face,
                     Edge *src_e,
                     int *num_nxt,
                     Edge **nxt_swp_edge);
/// The chain list of the next sweep edges (utl_calloc, the caller frees), 0 and null when
/// none of them ends at the far end of src_e from src_v.
int
msh_swp_nxt_chain(Vertex *src_v, Edge *src_e, int num_nxt, Edge **nxt_swp_e, EdgeChain **nxt_chain);
/// Pairs source face idx through a paired neighbour with the unpaired target face across
/// that neighbour's target, copying the mesh; 1 when both are paired.
int msh_swp_find_tgt(int idx, int num_src, SwpFace *swp_src, int num_tgt, SwpFace *swp_tgt);
/// Copies the mesh of src_f onto tgt_f (SDM entities), src_v and src_e matching tgt_v and tgt_e.
int
msh_swp_dup_src(Face *src_f, Face *tgt_f, Edge *src_e, Edge *tgt_e, Vertex *src_v, Vertex *tgt_v);
/// Shares n segments out over the k edges (SDM, re-subdivided on their SRG edges, ratio 1),
/// the remainder to the longest; 1, else 0.
int msh_swp_share_segments(int n, int k, Edge **edges);
/// Takes segments off the k edges, one per edge and pass, until their sum is n; 0 when every
/// edge is down to one segment first.
int msh_swp_reduce_segments(int n, int k, Edge **edges);

// ---- Sweep meshing of a region ----

/// Sweeps the region from its source faces to its target faces along the chain of SDM edges
/// swpline: target meshes kept (auto_flag 1 or the user's answer) or cleared and copied,
/// sweep-direction faces fitted and meshed, then msh3d_sweep. reg may be null or the free
/// region (found from the faces); src and tgt may be replaced by their crack mates. 1 when
/// the mesh is stored; 0 after a message, the surface work done so far staying.
int msh3d_sdm_sweep(float *tol,
                    int num_src,
                    Face **src,
                    int num_tgt,
                    Face **tgt,
                    int num_swp,
                    Edge **swpline,
                    Region *reg,
                    int auto_flag);
/// The same for a region around a crack front, the source meshed as a crack-tip rosette.
int msh3d_sdm_sweep_crkfrt(float *tol,
                           int num_src,
                           Face **src,
                           int num_tgt,
                           Face **tgt,
                           int num_swp,
                           Edge **swpline,
                           Region *reg,
                           int auto_flag);
/// msh3d_sweep with the inner points of each layer on the spokes of the source rosette; 0,
/// nothing stored, also when the source boundary has no front vertex, fewer than two crack
/// rings or fewer than two spokes.
int msh3d_sweep_crkfrt(float *tol,
                       Region *r_sdm,
                       Vertex **vA,
                       Vertex **vB,
                       int n_src,
                       Face **src_f,
                       int n_tgt,
                       Face **tgt_f);
/// msh3d_gen_ringdata with the ring vertices kept and, when every inner source vertex lies on
/// the rosette (at the radius of a crack ring, in the direction of a spoke), the columns inside
/// placed on its spokes; the inner columns of any other source are blended as in
/// msh3d_gen_ringdata.
int msh3d_gen_ringdata_crkfrt(Faceuse **fuA, int len_fuA, SwpData *sd);
/// The column of an interior source vertex (list position s) on the spokes of the rosette:
/// ring_vts[l] the boundary vertices of layer l, the front vertex at tip_pos, crk_cnt crack
/// rings. 0, nothing written, when those do not describe a rosette.
int compute_path_crkfrt(Vertex *v_start,
                        Vertex *v_dest,
                        int s,
                        SwpData *sd,
                        Vertex ***ring_vts,
                        int crk_cnt,
                        int tip_pos);

#endif
