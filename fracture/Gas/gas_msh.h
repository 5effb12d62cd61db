#ifndef GAS_MSH_H
#define GAS_MSH_H

// The volume-mesh table: the solid meshes that the volume meshers make for regions, each
// under a name and saved with the model file when persistent. The table owns its meshes.

#include "Gas/gas_defs.h"

#include <cstdio>

struct mshMesh3dPt {
  int local_id;
  int vt_cnt; ///< id of the topological vertex at the node, or -1 for a generated node
  float x, y, z;
};

inline constexpr int MSH_MAX_ELEM_NODES = 20;

struct mshEl3d {
  int elm_type; ///< the element's mesh type
  int msh_num;
  int num_nodes;                     ///< 0 to MSH_MAX_ELEM_NODES
  int vec_nodes[MSH_MAX_ELEM_NODES]; ///< node indices into coo_nodes
};

struct mshMesh3d {
  int num_nodes;
  int num_elems;
  mshMesh3dPt *coo_nodes;
  mshEl3d *con_elems;
};
typedef mshMesh3d *mshMesh3dHandle;

struct gasMsh {
  mshMesh3dHandle msh_handle;
  int persistent; ///< 1 when the mesh is saved with the model file
  gasString32 fname;
};

/// Empties the table, releasing every mesh (mshFreeRep).
void gas_InitMSH(void);
/// Marks the model changed; adds {mesh, persistent as 0 or 1, the first 31 characters of
/// fname} and stores the key.
void gas_AddMSH(gasBoolean persistent, const char *fname, mshMesh3dHandle mesh, int *key);
/// Marks the model changed; releases the mesh of a key in use and removes the entry.
void gas_DeleteMSH(int key);
/// The table's mesh of key; gasFalse, silently, for a key not in use.
gasBoolean gas_GetMSH(int key, mshMesh3dHandle *mesh);
/// A pointer to the entry's name inside the table; gasFalse for a key not in use.
gasBoolean gas_GetMSHfname(int key, char **fname);

/// A new mesh of nd nodes and el elements, zero-filled (no array for a count below 1).
mshMesh3dHandle mshNewRep(int nd, int el);
/// Releases the arrays and the record; null is ignored.
void mshFreeRep(mshMesh3dHandle mesh);
/// Reads a mesh from its text form: a line beginning "%+", the element and node counts, the
/// elements ("%d %d %d" and the node indices), the nodes ("%d %g %g %g"). 1 and the new mesh
/// on success; 0 on a failed conversion or a count, node count (0 to 20) or node index out of
/// range, with nothing left allocated.
int mshNewRepFromFile(FILE *fp, mshMesh3dHandle *mesh);
/// Prints the routine and the message by the echo rule; returns 0.
int mshError(const char *routine, const char *message);
/// Prints "Type <return> to continue. . ." and waits for one character of standard input.
void mshFuncPause(void);
/// Does nothing.
void mshDumpMesh(mshMesh3dHandle mesh);

#endif
