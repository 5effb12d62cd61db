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
  int *connectivity;  ///< node numbers as read; 0-based node indices once hashed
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

/// The response codes at the nodes, then those at the element nodes, into codes (sized by the
/// caller for both); their number.
int mrpRespCodes(elcHandle *mrp, int *codes);
/// 1 and the index of the entry numbered elnum (linear search); 0 when none is.
int mrpElemIndex(elcHandle *mrp, int elnum, int *el_idx);
/// *real = the node's real_resp; fval[0..2] receive its DISPL_X, DISPL_Y, DISPL_Z values,
/// components without a value stay as they were.
void mrpNodeDisp(elcHandle *mrp, int nd_idx, double *fval, int *real);

/// Values at pt interpolated in the element found there (elc_find_element with *tol, crk_flag
/// and search_flag; with search_flag 1 retried with 10 * *tol, then without the tree): the node
/// values first, then the element-node values, into fval. 0 when no element is found, or with
/// a message when the mesh has more than 15 values or the element more than 20 nodes.
int mrpQuery(elcHandle *mrp, GeoPoint pt, float *tol, float *fval, int crk_flag, int search_flag);
/// mrpQuery with a single search.
int
mrpQueryBasic(elcHandle *mrp, GeoPoint pt, float *tol, float *fval, int crk_flag, int search_flag);
/// The displacements (three doubles) of the first node, in connectivity order, of the element
/// found as by mrpQueryBasic that lies within *tol of pt; that node's real_resp, 0 when none.
int mrpCloseNodeDisp(
    elcHandle *mrp, GeoPoint pt, float *tol, double *fval, int crk_flag, int search_flag);

/// Writes the two lines of an error of this package by the echo rule; 0.
int mrpError(const char *failing_routine, const char *warning_msg);
/// The next line of stream (at most size - 1 characters) that begins with neither a newline
/// nor '#'; 0 at the end of the stream.
int _getline(char *buffer, int size, FILE *stream);
/// The code of a response name, else the type code of an element-type name; for a name in
/// neither table MRP_UNKNOWN_CODE.
inline constexpr int MRP_UNKNOWN_CODE = -999;
int string_to_code(const char *string);

#endif
