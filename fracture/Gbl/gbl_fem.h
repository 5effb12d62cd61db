#ifndef GBL_FEM_H
#define GBL_FEM_H

// The assembled finite-element model: one flat, numbered view of the volume-meshed model
// (global nodes with mid-side nodes, solid elements with their faces and edges, materials,
// cohesive surfaces, groups, boundary-condition numbers and coordinate systems), built by
// gbl_fem_initialize and released as a whole by gbl_fem_done. Every table comes from the
// program allocator and belongs to this module; readers never free anything in it.

#include "Gas/gas_group.h"
#include "Gas/gas_mp.h"
#include "Gas/gas_msh.h"
#include "Gbl/gbl_fem_deck.h"
#include "Gbl/gbl_fem_hash.h"
#include "Geo/geo_defs.h"
#include "Msh/msh_defs.h"
#include "Red/red_defs.h"

typedef int TwoInt[2];

/// One element use of a node, face or edge: the element and the position within it.
struct EIncid {
  int elem;
  int type_id;
};

/// One FE node; its index in global_nodes is its number.
struct gblElemNodes {
  int node_index;
  int num_use;        ///< (mesh, local node) uses merged into this node
  int *msh_num;       ///< volume mesh of each use; -1 for shell nodes
  TwoInt *local_node; ///< (local index, -1) of a corner use, the end pair of a mid-side use
  mshPt3d coord;
  int node_type;      ///< 0 corner or interior, 1 mid-side
  int msh_node_cnt;   ///< id of the mesh-level vertex (edge) it lies on, -1 inside a mesh
  char *msh_node_ptr; ///< that vertex or edge, or null
  int parent_type;    ///< Desc_type of the geometry-level owner, -1 when none
  char *parent_ptr;
  int num_incid_edges, num_iedges_alloc;
  int *incid_edges; ///< edge_table indices
  int num_incid_faces, num_ifaces_alloc;
  int *incid_faces; ///< face_table indices
  int num_incid_elems, num_ielems_alloc;
  EIncid *incid_elems;
  int node_bc_num; ///< -1 for none
};

/// One element face on mesh-level entities, recorded once per owning element.
struct gblElemFace {
  int face_num;
  int num_nodes;
  int nodes[9];
  int num_incid_elems; ///< always 1
  EIncid incid_elems[2];
  char *msh_face_ptr; ///< the mesh-level face, or null
  int parent_type;    ///< -1 when none
  char *parent_ptr;
  int face_bc_num;
  int elem_type; ///< 1 face of a solid element, 0 shell element
};

/// One element edge on mesh-level entities: the end nodes first, the mid-side node last.
struct gblElemEdge {
  int edge_num;
  int num_nodes; ///< 2 or 3
  int nodes[3];
  int num_incid_elems; ///< always 1
  EIncid incid_elems[1];
  char *msh_edge_ptr;
  int parent_type;
  char *parent_ptr;
  int edge_bc_num;
  int elem_type; ///< 1 solid, 0 shell
};

/// Working record of node definition: one volume-mesh node.
struct NodeVert {
  int msh_num;
  int node_num;
  mshPt3d coord;
  int vert_num; ///< mesh-level vertex id, -1 for an interior node
  char *msh_vert;
};

/// Working record of node definition: one distinct element edge of a volume mesh.
struct NodeEdge {
  int msh_num;
  int node_num[2];
  mshPt3d mid_pt;
  int edge_num; ///< mesh-level edge id, -1 when none joins the ends
  char *msh_edge;
};

/// A base material with the volume meshes made of it and its temperature records.
struct gblMatList {
  int num_msh;
  int *msh;
  gasMatProps mat;
  int cur_mnum;          ///< key in the material table
  int num_temp;          ///< at most gasMaxTempRecords
  gasMatProps *temp_mat; ///< ascending reference temperature
  int msh_alloc;         ///< room of msh
};

/// A cohesive surface with its mesh-level members keyed by id.
struct gblCohSurf {
  char name[32];
  cohsurfMat mat;
  GeoPoint normal;
  int vcnt, ecnt, fcnt;
  HashPtrTable vhash, ehash, fhash;
};

struct gblCohNode {
  int msh;
  int mat;  ///< mat_table index
  int node; ///< FE node
  int mate; ///< FE node of the same mesh vertex in the other region, -1 when none
};

struct gblCohesiveNodes {
  char name[32];
  GeoPoint normal;
  int cnt;
  gblCohNode *coh_nodes;
  int alloc;
};

/// A named group as mesh-level member sets (and geometry-level member regions).
struct gblGrp {
  char name[32];
  int vcnt, ecnt, fcnt, rcnt;
  HashPtrTable vhash, ehash, fhash, rhash;
};

/// FE node numbers (type 0) or element indices (type 1) of a group.
struct gblGroup {
  char name[32];
  GeoPoint normal;
  int type;
  int cnt;
  int *id;
  int alloc;
};

/// Crack nodes of the shell model with the crack-surface normal at each.
struct gblShellGroup {
  char name[32];
  int type;
  int cnt;
  int *id;
  GeoPoint *norm;
};

/// Analysis-interface node to FE node.
struct MshAitNodeMap {
  int node_id;
  Vertex *vt;
  int ait_num;
};

/// The tables of the assembled model; all zero (and null) when none is assembled.
struct GblFemModel {
  HashPtrTable vt_hash, et_hash;
  int num_global_nodes;
  gblElemNodes *global_nodes;
  int num_shell_nodes;
  gblElemNodes *shell_nodes;
  int num_elems;
  mshEl3d *elem_table;
  int num_shell_elems;
  mshEl3d *shell_elems;
  int num_faces, faces_alloc;
  gblElemFace *face_table;
  int num_edges, edges_alloc;
  gblElemEdge *edge_table;
  int num_mats;
  gblMatList *mat_table;
  int num_coords;
  CoordSys *cs_table;
  int num_cohesive_surface;
  gblCohSurf *cohesive_surface;
  int num_cohesive_nodes;
  gblCohesiveNodes *cohesive_nodes;
  int num_groups;
  gblGrp *group;
  int num_node_groups;
  gblGroup *node_group;
  int num_elem_groups;
  gblGroup *elem_group;
  int num_shell_node_groups;
  gblShellGroup *shell_node_group;
  int num_grp_reg;
  Region **grp_reg;
  int *crk_num_reg;
  int *local_global_node;
  int mesh_max_node;
  int num_mesh;
  HashNodeTable local_node_hash;
  HashMidNodeTable local_midnode_hash;
  HashEdgeVtsTable edge_vts_hash;
  HashFaceVtsTable face_vts_hash;
  HashFaceParentTable face_parent_hash;
  HashGlobalCntTable node_cnt_hash, midnode_cnt_hash;
  int num_nodes;
  NodeVert *node_vert_list;
  int num_midside_nodes;
  NodeEdge *node_edge_list;
  int fem_node_cnt;
  MshAitNodeMap *fem_ait_node_map;
  /// Faces bounding the shell region that are no triangle or quadrilateral (not surface
  /// meshed), so that no shell element could be made of them; such a shell is refused.
  int num_unmeshed_shell_faces;
};
extern GblFemModel gbl_fem;

/// The assembly flag of the model now assembled, -1 when none is (0 before the first reset).
extern int gbl_fem_initialized;

/// The twelve element names of the FE model, by code.
extern const char *const elem_types[12];

/// Assembles the FE model (init_flag 0 linear, 1 quadratic, 2 and 3 the same without cohesive
/// surfaces, groups, conditions and coordinate systems; shell_flag 1 for a shell model). The
/// model assembled before is released first. 1, or 0 after reporting the failed step; a model
/// without its subdomain and mesh levels is refused before any step.
int gbl_fem_initialize(int init_flag, int shell_flag);
/// Releases everything the assembly built and sets gbl_fem_initialized to -1; harmless when
/// nothing is assembled.
void gbl_fem_done(void);
/// num_global_nodes.
int gbl_fem_num_nodes(void);
/// Gives the mesh-level vertices (then, for flags 1 and 3, the edges) node numbers in list
/// order; the count given out.
int gbl_femio_number_nodes(int quad_flag);
/// Gives the mesh-level faces element numbers in list order; the count.
int gbl_femio_number_elems(void);
/// vt_hash (et_hash): every mesh-level vertex (edge) under its id; the entries made.
int gbl_fem_hash_vt(void);
int gbl_fem_hash_et(void);
/// Builds mat_table from the material table and the subdomain regions; 1.
int gbl_fem_define_mats(void);
/// 1 and the mat_table index listing volume mesh msh_num, or 0 when none lists it.
int gbl_fem_msh_mat(int msh_num, int *mat_num);
/// Cohesive surfaces as mesh-level member sets; 1.
int gbl_fem_define_cohesion(int quad_flag);
/// Named groups, "crack_nodes" and the crack-front regions; 1.
int gbl_fem_define_groups(int quad_flag);

/// Global nodes from the volume meshes; 0 for a solid model with a region without one.
int gbl_fem_define_nodes(int quad_flag, int shell_flag, int num_nds);
/// Fills node_vert_list (room for every volume-mesh node) and *num_nodes.
void gbl_fem_node_vert(NodeVert *node_vert_list, int *num_nodes, int shell_flag);
/// edge_vts_hash and face_vts_hash from the mesh level; 0 at a face of other than 3 or 4
/// vertices.
int gbl_fem_MSH_edge_face_vts(void);
/// The number of element edges of all volume meshes in *max_mid_nodes.
int gbl_fem_num_mid_nodes(int *max_mid_nodes, int shell_flag);
/// node_edge_list: the distinct element edges, growing by num_alloc.
int gbl_fem_define_mid_nodes(int num_alloc, int shell_flag);
/// The shell model of the one region without a volume mesh; 0 unless exactly one, and 0 when
/// a face bounding it is no triangle or quadrilateral (counted in num_unmeshed_shell_faces).
int gbl_fem_define_shellmesh(int quad_flag, int cnt_nd, int cnt_el);
/// The surface mesh bounding shell region r_sdm from the mesh-level numbering (cnt_nd nodes,
/// cnt_el elements); a face that is no triangle or quadrilateral gives no element and adds one
/// to num_unmeshed_shell_faces. The caller frees both arrays of *shell_mesh with utl_free.
void gbl_femio_shell_mesh(
    int quad_flag, Region *r_sdm, int cnt_nd, int cnt_el, int *max_nodes, mshMesh2d *shell_mesh);

/// elem_table from the volume meshes, quarter points along crack fronts, element groups.
int gbl_fem_define_elems(int quad_flag, int shell_flag);
/// Faces, edges and their links, then node incidence; the result of the first step.
int gbl_fem_define_incidence(void);
int gbl_fem_faces_edges(void);
void gbl_fem_face_incidence(void);
void gbl_fem_edge_incidence(void);
void gbl_fem_node_incidence(void);
/// 1 with the mesh-level face (edge) or null when all corners (ends) lie on mesh-level
/// vertices; 0 otherwise.
int gbl_fem_get_faceptr(const gblElemFace *face, Face **face_ptr);
int gbl_fem_get_edgeptr(const gblElemEdge *edge, Edge **edge_ptr);

/// Orientation of a linear pyramid, wedge or brick: 1 when (a x b) . c > 0 with b = p1 - p0 and
/// a, c = p2, p4 (pyramid), p2, p3 (wedge), p3, p4 (brick) less p0; else 2; 0 for a null
/// element or a node outside global_nodes.
int gbl_fem_p5elem_flavor(const mshEl3d *elem);
int gbl_fem_w6elem_flavor(const mshEl3d *elem);
int gbl_fem_b8elem_flavor(const mshEl3d *elem);

/// Faces of an element of one of the eight solid types (0 for another type).
int gbl_fem_num_faces(int elm_type);
/// The element positions of the corners of face face (internal face numbering: the rows the
/// face table and the results mesh use) into corners; their count, 0 for a face or type
/// outside the tables.
int gbl_fem_face_corners(int elm_type, int face, int corners[4]);
/// The element positions of all nodes of face face of a quadratic solid type, in the face's
/// cyclic order (corners and mid-side nodes alternating); their count (6 or 8), 0 for a linear
/// type or a face outside the tables.
int gbl_fem_face_nodes(int elm_type, int face, int nodes[8]);

/// Boundary-condition numbers of nodes, edges and faces from their geometry parents; 1.
int gbl_fem_define_bcs(void);
/// cs_table from the simulation table; 1.
int gbl_fem_define_coordsys(void);

#endif
