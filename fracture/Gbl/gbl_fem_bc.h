#ifndef GBL_FEM_BC_H
#define GBL_FEM_BC_H

// Boundary conditions of the assembled finite-element model: prescribed displacements, nodal
// forces and face tractions answered per node or face and layer, body temperatures, frames of
// coordinate systems, and the output base name of the FE file commands. Answers are added into
// a record the caller has cleared (comp -1, values 0, counts 0).

#include "Gas/gas_bc.h"
#include "Gbl/gbl_fem.h"
#include "Sas/sas_sgquery.h"

/// Prescribed displacements at a node: comp[i] 1 marks disp[i]; local 1 with num_normal face
/// normals (at most three) and the first tangent of each face in fvec.
struct KinBC {
  int defined;
  int cs_num;
  int comp[6];
  float disp[6];
  int local;
  int num_normal;
  float normal[3][3];
  float fvec[3][3];
};

/// Nodal force: comp[i] 2 marks force[i].
struct NodeForceBC {
  int comp[6];
  float force[6];
};

/// Tractions on one element face: comp[i] 3 marks press[k][i] at corner k.
struct DistPress {
  int cs_num;
  int local;
  int element;
  int element_type;
  int type;    ///< 2: a face
  int type_id; ///< face number within the element
  int eflag;   ///< 1 uniform, 2 from a result mesh
  int num_nodes;
  int nodes[4];
  int comp[6];
  float press[4][6];
  float normal[3];
};

extern const int NODE_BC_CODE[6];
extern const char *const axes[3];
extern const char *const cs_name[3];
extern const char *const g_type[2];

/// Prescribed displacements of FE node node_id (shell node for the shell variant) for layer;
/// kin_bc's defined (0 also when a result mesh fails). A node that gets different values of one
/// component from several conditions is refused: -1 with a message naming the node, the
/// component and the conditions. Conditions giving one value apply it once.
int gbl_fem_node_kinbc(int node_id, KinBC *kin_bc, int layer, int bc_set);
int gbl_fem_shell_node_kinbc(int node_id, KinBC *kin_bc, int layer, int bc_set);
/// Adds one face (edge) condition at coord: 1, or 0 when its result mesh cannot be read or
/// queried. A component already prescribed keeps its value.
int gbl_fem_face_kinbc(GeoPoint coord, gasFaceBCs face_bc, KinBC *kin_bc, sgCoordSys triad);
int gbl_fem_edge_kinbc(GeoPoint coord, gasEdgeBCs edge_bc, KinBC *kin_bc);
/// Vertex forces of FE node node_id; 1 when a force was added.
int gbl_fem_node_force(int node_id, NodeForceBC *node_force, int layer, int bc_set);
/// The six values of a vertex condition in coordinate system cs_num turned into global
/// components in place; 0 with a message, nothing changed, for a system not in cs_table.
int gbl_fem_transform(gasBoolean force[6], float unif_val[6], int cs_num);
/// Tractions of FE face face_id (of a shell element for the shell variant); 1 when any was
/// added.
int gbl_fem_face_press(int face_id, DistPress *face_press, int layer, int bc_set);
int gbl_fem_shell_face_press(int face_id, DistPress *face_press, int layer, int bc_set);
/// Body temperature of every FE node from the model condition's result mesh into temp_bf
/// (num_global_nodes entries); 0 when the condition has none.
int gbl_fem_model_bc(int layer, int bc_set, float *temp_bf);
/// trans, alpha, beta, gamma (radians) from cs->local; 0, nothing changed, for a zero axis.
int DefineTransRot(CoordSys *cs);
/// name cut at the delimiters of token and joined with "." up to the first piece equal to
/// ext; a static buffer of 80 characters, overwritten by the next call.
char *gbl_output_basename(const char *name, const char *token, const char *ext);

#endif
