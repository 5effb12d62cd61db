#ifndef GAS_GROUP_H
#define GAS_GROUP_H

// Groups (named sets of geometry-level regions, faces, edges and vertices) and cohesive
// surfaces (named sets of faces with the constants of a cohesive law). Both tables start
// empty and number their entries by position from 0. Each entry owns its record; a copy of an
// entry shares it.

#include "Gas/gas_defs.h"

struct region_desc;
struct face_desc;
struct edge_desc;
struct vertex_desc;
using Region = region_desc;
using Face = face_desc;
using Edge = edge_desc;
using Vertex = vertex_desc;

/// The lists of a group; an array exists only while its count is above 0. An element is null
/// when the model file named an entity that the geometry level does not have.
struct groupHandle {
  int num_reg, num_face, num_edge, num_vert;
  Region **regions;
  Face **faces;
  Edge **edges;
  Vertex **verts;
};

struct gasGroup {
  groupHandle *handle;
  gasString32 name;
};

struct cohsurfMat {
  int mat_id;
  int mat_type; ///< 0 or 1: the first or second cohesive law
  float sigma_crit;
  float initial_k;
  float delta_normal_crit;
  float delta_tangent_crit;
  float delta_soft_crit;
  float beta;
};

struct cohsurfHandle {
  int num_face;
  Face **faces; ///< exists only while num_face is above 0
  cohsurfMat mat;
};

struct gasCohSurf {
  cohsurfHandle *cohsurf_handle;
  gasString32 name;
};

/// How the tables reach the geometry level, which they cannot see themselves: the id of an
/// entity (its descriptor's `cnt`, negative while it lies free in its pool) and the
/// geometry-level entity of an id (made current for the look-up and restored, the model's ring
/// of that kind walked for the id; null when none has it). Kinds are the descriptor kinds:
/// gasGeoRegion, gasGeoFace, gasGeoEdge, gasGeoVertex. Installed by the program at start-up.
struct gasGeoLevel {
  int (*id_of)(int kind, const void *entity);
  void *(*find)(int kind, int id);
};
enum : int { gasGeoRegion = 1, gasGeoFace = 3, gasGeoEdge = 5, gasGeoVertex = 6 };

/// Installs the geometry-level look-up (null: none; ids then cannot be written and every id
/// read resolves to null).
void gas_SetGeoLevel(const gasGeoLevel *level);
/// The installed look-up, or null.
const gasGeoLevel *gas_GetGeoLevel(void);

/// Takes the entity (of a kind above) out of every group, closing the gaps in list order; an
/// emptied list loses its array. Told by the attribute layer of each geometry-level entity
/// that the kernel frees, so that no group keeps a descriptor the pool may hand out again.
void gas_GroupForget(int kind, const void *entity);
/// Takes the face out of every cohesive surface in the same way, for the same reason.
void gas_CohSurfForget(const void *face);

/// Empty the table, releasing every record.
void gas_InitGroup(void);
void gas_InitCohSurf(void);
/// Marks the model changed; when no entry has the name, fills *group (the name, at most 31
/// characters, and a new empty record), adds a copy, stores its key and returns 1; otherwise
/// prints "Group name already exists" and returns 0.
int gas_NewGroup(const char *name, gasGroup *group, int *key);
/// As gas_NewGroup; the message is "Cohesive surface name already exists".
int gas_NewCohSurf(const char *name, gasCohSurf *cohsurf, int *key);
/// Mark the model changed; add a copy of the entry and store its key.
void gas_AddGroup(gasGroup *group, int *key);
void gas_AddCohSurf(gasCohSurf *cohsurf, int *key);
/// Mark the model changed; overwrite the entry of key (slot table's message and gasFalse for a
/// key not in use).
gasBoolean gas_SetGroup(gasGroup *group, int key);
gasBoolean gas_SetCohSurf(gasCohSurf *cohsurf, int key);
/// Mark the model changed; release the entry's record and remove it (slot table's message and
/// gasFalse for a key not in use).
gasBoolean gas_DeleteGroup(int key);
gasBoolean gas_DeleteCohSurf(int key);
/// A copy of the entry of key; gasFalse with the slot table's message for a key not in use.
gasBoolean gas_GetGroup(int key, gasGroup *group);
gasBoolean gas_GetCohSurf(int key, gasCohSurf *cohsurf);
/// A pointer to the group's name inside the table; gasFalse, silently, for a key not in use.
gasBoolean gas_GetGroupName(int key, char **name);
int gas_GetNumGroup(int *num);
int gas_GetNumCohSurf(int *num);
gasBoolean gas_GetFirstGroup(int *key);
gasBoolean gas_GetNextGroup(int *key);
gasBoolean gas_GetFirstCohSurf(int *key);
gasBoolean gas_GetNextCohSurf(int *key);
/// Key of the slot-th entry counting from 0 and 1; for a slot out of range the first key (-1
/// when empty) and 0.
int gas_GetGroupnumGroup(int slot, int *key);
int gas_GetCohSurfnumCohSurf(int slot, int *key);

/// Release the record and the arrays it holds; null is ignored.
void groupFree(groupHandle *record);
void cohsurfFree(cohsurfHandle *record);

#endif
