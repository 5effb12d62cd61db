#ifndef MRP_H
#define MRP_H

// Result meshes: nodes with coordinates, elements with type, material and connectivity, values
// at the nodes and at the element nodes (each column tagged with a response code), and a list
// of crack elements; the record in memory and the result-mesh file (".mrp", binary or ASCII).
// Every record and array comes from utl_calloc and goes back through mrpFreeRep.

#include "Elc/elc_defs.h"

#include <cstdio>

struct _HashTableRec;
struct KDTreeEntry;

struct Elc3DVect {
  float x, y, z;
};

struct elcNodeInfo {
  int node_num;
  Elc3DVect coords;
};

struct elcElemInfo {
  int elem_num;
  Mesh_type elem_type;
  int mat_num;
  int num_nodes;
  int *connectivity; ///< node numbers as read; 0-based node indices once hashed
  Elc3DVect max, min; ///< box of the element's nodes (0 after reading; set by hashing)
};

struct elcNodeResp {
  int node_num;
  int real_resp;     ///< 1 when the values are real responses
  float *resp_value; ///< num_fvs_per_node values, in the order of node_resp_code
};

struct elcElemResp {
  int elem_num;
  int num_nodes;
  int real_resp;
  float **resp_value; ///< num_nodes rows of num_fvs_per_elem values
};

struct elcHandle {
  float tol; ///< search tolerance of point queries (0: not set)
  int num_nodes;
  elcNodeInfo *node_info;
  elcNodeResp *node_resp; ///< entry i belongs to node entry i
  int num_fvs_per_node;
  int *node_resp_code;
  int num_elems;
  elcElemInfo *elem_info;
  elcElemResp *elem_resp; ///< entry i belongs to element entry i
  int num_fvs_per_elem;
  int *elem_resp_code;
  int num_crk_elems;
  int *crk_elems;      ///< element indices
  int *crk_elem_flags; ///< crack flag of each crack element
  int extrapolate;
  int hash_created;
  _HashTableRec *hash; ///< node number to node index (Utl/hash.h)
  int kdtree_created;
  KDTreeEntry *kdtree; ///< over the element boxes (Utl/kdtree.h)
};

/// Most values per node record, most values per element node, most nodes of an element that
/// the reader takes.
inline constexpr int MRP_MAX_NODE_VALUES = 15;
inline constexpr int MRP_MAX_ELEM_VALUES = 15;
inline constexpr int MRP_MAX_ELEM_NODES = 27;

/// Releases the record and all it owns (only what is there); null is ignored.
void mrpFreeRep(elcHandle *mrp);
/// Writes one record, binary or ASCII (ascii non-zero), headed "%+ Creator: mrpWrite()
/// [tol=...]". Entries numbered -1 are left out and the counts written are those of the
/// entries written. 1 on success; 0 after the first failed write (reported on standard output).
int mrpWrite(FILE *fp, int ascii, elcHandle *mrep);
/// Allocates a zeroed record into *mrep before reading anything (the caller releases it with
/// mrpFreeRep also after a failure) and reads one record; the tolerance comes from a header
/// "[tol=...]". The record read is raw (node numbers in the connectivity, not hashed). 1 on
/// success; 0 on a header without "%+", a count out of range, or a short or bad file.
int mrpRead(FILE *fp, int ascii, elcHandle **mrep);
/// As mrpRead, for the record layout of model files of versions 2.0 and 2.1.
int mrpRead_vers_2_1(FILE *fp, int ascii, elcHandle **mrep);

#endif
