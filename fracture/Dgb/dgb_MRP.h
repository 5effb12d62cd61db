#ifndef DGB_MRP_H
#define DGB_MRP_H

// The result-mesh dialog: a user-defined distributed boundary condition as a small result mesh
// of nodes, elements and values at both, each value column tagged with a response code.
#include <cstdio>

/// Most nodes of an element, most value columns, most entries a sheet edits (larger lists are
/// shown cut and cannot be edited there), longest name kept.
inline constexpr int DGB_MRP_MAX_ELEM_NODES = 20;
inline constexpr int DGB_MRP_MAX_VALUES = 25;
inline constexpr int DGB_MRP_SHEET_LIMIT = 50;
inline constexpr int DGB_MRP_NAME_LEN = 79;

typedef struct {
  int id;
  float x, y, z;
} NodePoint;

typedef struct {
  int id;
  int type; ///< element type code (Mesh_type)
  int mat;
  int num_nodes;
  int conn[DGB_MRP_MAX_ELEM_NODES]; ///< node numbers
} ElemData;

typedef struct {
  int node_id;
  int real_resp;
  float resp_value[DGB_MRP_MAX_VALUES];
} NodeValues;

typedef struct {
  int elem_id;
  int real_resp;
  float resp_value[DGB_MRP_MAX_ELEM_NODES][DGB_MRP_MAX_VALUES]; ///< per element node, column
} ElemValues;

/// The caller's record; its arrays come from utl_calloc and the dialog replaces (and frees)
/// them on Accept.
typedef struct {
  int created; ///< 1 when the record holds a result mesh
  char *name;
  int num_nodes;
  int num_elems;
  int num_node_values; ///< value columns per node
  int num_elem_values; ///< value columns per element node
  int num_crk_elems;   ///< carried through unchanged
  int extrapolate;     ///< 0 interpolate in volume, 1 extrapolate to surface
  NodePoint *nodes;
  ElemData *elems;
  int *node_resp_codes;
  NodeValues *node_values;
  int *elem_resp_codes;
  ElemValues *elem_values;
} dgbMRP;

/// Edits a working copy of the record: 1 when Accept stored it (the record's old arrays freed,
/// its name then pointing to a copy the dialog keeps until its next call); 0 on Cancel or when
/// the copy has no nodes or no elements, with the record unchanged.
int DgbBlockingMRP(dgbMRP *mrp);

/// The code of a response name; -1 with a printed error for "PICK BC" and for unknown names.
int Resp_Code(const char *name);
/// The name of a code: "PICK BC" below 1, "NO_RESP" with a printed error for unknown codes.
const char *Resp_Code_GetString(int code);

/// Nodes of an element of the type code (0..19); -1 for any other code.
int dgb_mrp_type_nodes(int type);
/// Most value columns a result-mesh file holds per node (per_elem 0) or per element node.
int dgb_mrp_file_values(int per_elem);

/// Frees the arrays of a record and zeroes its counts (the name is left alone).
void dgb_mrp_free_lists(dgbMRP *mrp);

// Services of the program state and the interaction kernel that the dialog calls.

/// Writes the record to the stream as an ASCII result-mesh file; 1 on success.
int gbl_sim_MRPwrite(FILE *fp, char *name, dgbMRP *mrp);
/// Reads an ASCII result-mesh file into the record (created 1, new arrays, name kept by the
/// reader); on failure created becomes 0 and nothing else changes.
void gbl_sim_MRPread(FILE *fp, char *name, dgbMRP *mrp);
/// Modal list of the NULL-terminated entries: the 0-based index chosen, -1 when cancelled.
int BlockingScrollList(char **entries);

#endif
