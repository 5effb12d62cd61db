#ifndef TRN_H
#define TRN_H

// Records through which the finite-element translators hand an imported model, its loads and
// results to each other and to the analysis runs. Plain records without behaviour.

#include "Geo/geo_defs.h"

#include <cstdio>
#include <string_view>

/// One node slot of an imported model; node -1 marks an empty slot.
struct NodeInfo {
  int node; ///< number in the imported deck
  int used; ///< 1 when an accepted element references the node, -1 otherwise
  double x, y, z;
};

/// One element of an imported model; num -1 (and mat -1) mark an empty slot.
struct ElemInfo {
  int n[20];  ///< deck node numbers while read, node indices once accepted
  int ncnt;   ///< node count
  int mat;    ///< material number
  int type;   ///< shape code: -1, 0, 1, 2, 4, 5, 6, 8, 10, 13, 15, 20
  int num;    ///< element number in the deck
  int flavor; ///< 0 not determined, 1 positive orientation product, 2 zero or negative
  double max[3], min[3];
};

/// A replacement facet: a structured grid of (n + 1) x (m + 1) nodes.
struct FacetInfo {
  int n, m;
  int **node_ids; ///< n + 1 rows of m + 1 node numbers
  int dir;        ///< orientation against the boundary of the mesh, 1 or 0
};

/// An imported model. node_info, elem_info and cm_id come from the program-wide allocator and
/// are freed by the caller (each when its count is non-zero); facet belongs to the caller.
struct FEMData {
  int num_node;
  NodeInfo *node_info;
  int num_elem;
  ElemInfo *elem_info;
  int mat_id; ///< material number of the first accepted element
  int num_cm;
  int *cm_id; ///< node indices of the named node component, -1 for a number not in the table
  int num_facet;
  FacetInfo *facet;
};

/// A nodal force of a load case.
struct NodeForceData {
  int node_id;  ///< deck number as read (-1 unreadable), node index after the import
  int node_fnd; ///< -1 until the import finds the node among the used nodes, then 1
  float force[3];
};

struct LoadCaseData {
  int load_case;
  int num_node_forces;
  NodeForceData *forces;
};

struct ResidStressData {
  int num_vt;
  int *vt_cnt;    ///< id numbers of mesh vertices
  float *resid;   ///< residual stress at each vertex
  GeoPoint *norm; ///< crack-face normal at each vertex
};

/// Residual traction on one element face.
struct CrackResid {
  int elem_id;
  int face;     ///< face number of the element
  int num_node; ///< corner count of the face, 3 or 4
  GeoPoint norm;
  float face_tract[4];
};

/// A node held by the displacement constraints.
struct Constraint {
  int node_id;
};

// Working tables of the ANSYS model import. An entry with id or node -1 is empty.

struct ETypeInfo {
  int et_set; ///< element type number of an "ET" record (0 empty)
  int etype;  ///< ANSYS element type of that number (-1 empty)
};

struct MatTemp {
  int id;
  char *label; ///< own copy
  int tcnt;    ///< number of points (while reading: 0 no arrays yet, else last position filled)
  double *temp;
  double *data;
};

struct MatInfo {
  int id;
  char *label;
  double const_val;
  double ref_temp;
  MatTemp *temp_data;
};

struct CPInfo {
  int id;
  char *label;
  int num;
  int *cp_nodes;
};

struct BFInfo {
  int node;
  double temp;
};

struct DspInfo {
  int node;
  int set[3];
  double disp[3];
};

struct ForceInfo {
  int node;
  int set[3];
  double force[3];
};

struct SfeInfo {
  int elem;       ///< element index
  int face;       ///< ANSYS face number
  int num_node;   ///< 3 or 4, 0 for a face without a node list
  int node[4];    ///< node indices, -1 past the last
  double pres[4]; ///< pressure at each face node
};

struct StressInfo {
  int node;
  int set[6];
  double stress[6]; ///< in the order of the response codes 20 to 25
};

struct FEMNodeElemMap {
  int element;  ///< element index, -1 when the node is no mid-side node
  int node_pos; ///< position of the node in that element, -1 likewise
};

struct FEMDataInfo {
  int node; ///< node index, -1 no values
  double data[6];
};

// Records of the shell extraction.

struct Conn3d {
  int num_nodes;
  int nodes[20];
  int retain;
};
typedef Conn3d *Conn3dList;

struct Conn2d {
  int num_nodes; ///< 3 or 4, 0 for a face taken out
  int nodes[4];
  int retain; ///< 1 when every node of the face belongs to the named component
};
typedef Conn2d *Conn2dList;

struct Conn1d {
  int nodes[2];
  int retain;
};
typedef Conn1d *Conn1dList;

struct Coords {
  int used;
  double coord[3];
};
typedef Coords *CoordList;

struct FEMPatch_ {
  char name[80];
  int patch_type; ///< 0 triangle, 2 quadrilateral
  int num_coord;
  GeoPoint coords[4];
  int num_u, num_v;
  int interior;
  int retain;
};
typedef FEMPatch_ FEMPatch;

/// A half of a boundary quadrilateral split along a diagonal, in the mixed-mesh pass.
struct TriFace {
  int indx;     ///< the quadrilateral's position in the boundary-face list
  int type;     ///< 1: split from its first to its third node, 2: from its second to its fourth
  int nodes[3]; ///< ascending; -1 in nodes[0] marks a half that a triangle of the mesh covers
};

/// Writes the boundary of the solid elements of fem_data to the geometry file fname (replaced
/// only when complete), facets as spline patches. 1 written; 0 when it cannot be made.
int Trn_ConnToShell(FEMData *fem_data, const char *fname);
/// The faces of one solid element only (each quadrilateral that two mesh triangles cover taken
/// out), less those cut out by facets (whose dir it sets), and one coordinate per node: both new
/// arrays (utl_calloc) that the caller frees with utl_free; null and 0 faces for an empty mesh.
void Trn_ConnToShell_Help(FEMData *fem_data,
                          int *num_unique,
                          Conn2dList *unique_faces,
                          CoordList *coords);
/// Writes the faces with num_nodes > 0 and the facets of fem_data to fname (dim 3: solid).
/// 1 written; 0 after a message when the file cannot be made or written.
int trn_shell_to_geometry(int dim,
                          int num_faces,
                          Conn2dList unique_faces,
                          CoordList coords,
                          FEMData *fem_data,
                          const char *fname);

/// (fr_trn_tract) Writes for each load case the traction result mesh ftmp + "_lc_<case>.mrp" over
/// the boundary of the volume mesh of ftmp + "_force_bc.mrp". 1 when all were written; 0 when the
/// force file cannot be opened or read or a case file cannot be made (files already written stay).
int trn_load_case_mrp(int num_cases, LoadCaseData *load_cases, const char *ftmp);

/// Labels of the material properties the material files carry, in file order.
constexpr int NUM_MAT_CODES = 26;
static constexpr const char *mat_code_table[NUM_MAT_CODES] = {
    "TEMP", "EX",   "EY",   "EZ",   "ALPX", "ALPY", "ALPZ", "REFT", "PRXY",
    "PRYZ", "PRXZ", "NUXY", "NUYZ", "NUXZ", "GXY",  "GYZ",  "GXZ",  "DAMP",
    "MU",   "DENS", "C",    "ENTH", "KXX",  "KYY",  "KZZ",  "K1C"};
static_assert(sizeof(mat_code_table) / sizeof(mat_code_table[0]) == NUM_MAT_CODES);
static_assert(std::string_view(mat_code_table[0]) == "TEMP" &&
              std::string_view(mat_code_table[7]) == "REFT" &&
              std::string_view(mat_code_table[11]) == "NUXY" &&
              std::string_view(mat_code_table[19]) == "DENS" &&
              std::string_view(mat_code_table[NUM_MAT_CODES - 1]) == "K1C");

// ABAQUS ASCII results (".fil") to the FE results file (".ffr").

/// Values collected for one node: entry k of an array belongs to node number k + 1.
struct _RespVals {
  int nid;         ///< node number, 0 while no record of the node was read
  double resp[12]; ///< displacements, rotations, forces, moments
};
typedef _RespVals *Resp;

/// 1 while a conversion succeeds; abaqus_convert_fil answers it.
extern int VALID_MODEL_FLAG;

/// Reads the results of fp_fil (closed here, also on failure; null reads nothing) for a model
/// of num_nodes nodes and writes ffr_fname, one line per model node. 0, with a message and no
/// file written, on a byte the reader does not accept or an output that cannot be made.
int abaqus_convert_fil(FILE *fp_fil, const char *fil_fname, const char *ffr_fname, int num_nodes);
/// Reads every record of fil_fd into RespVals (num_nodes entries; n is not used); 0 after
/// "Processing of file failed:" when a record boundary holds anything but "*".
int read_abaqus_results(FILE *fil_fd,
                        int *n,
                        const char *ffr_fname,
                        const char *fil_fname,
                        int num_nodes,
                        Resp RespVals);
/// Writes the num_nodes lines of RespVals to ffr_fname, replacing it only when complete;
/// 0 after "Cannot open file: (name)" when it cannot be made.
int write_VELDR_file(const char *ffr_fname, Resp RespVals, int num_nodes);

#endif
