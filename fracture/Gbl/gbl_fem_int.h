#ifndef GBL_FEM_INT_H
#define GBL_FEM_INT_H

// What the files of the finite-element assembly share: attribute-call helpers, ring walks,
// the subdomain regions that carry volume meshes, reporting, and growable arrays of the program
// allocator.

#include "Gbl/gbl_fem.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Utl/utl_mm.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gbl_fem_detail {

inline Sas_arg
arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}
inline long
num(const char *r)
{
  return static_cast<long>(reinterpret_cast<intptr_t>(r));
}
inline char *
cp(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}

/// The current level's regions (faces, edges, vertices) in ring order, bounded by the pool.
std::vector<Region *> level_regions(void);
std::vector<Face *> level_faces(void);
std::vector<Edge *> level_edges(void);
std::vector<Vertex *> level_vertices(void);

/// The subdomain regions of the current (subdomain) level that the assembly walks: all but the
/// first (outer) region and crack regions.
std::vector<Region *> fem_regions(void);
/// A region's volume-mesh number and its mesh (null when none is stored).
int region_mesh_num(Region *r_sdm);
mshMesh3dHandle region_mesh(Region *r_sdm);

/// The short text through the message hook (Info) when one is installed.
void fem_message(const char *text);

/// A zero-filled array of n records of the program allocator (null for n < 1).
template <class T>
T *
fem_alloc(int n)
{
  return n > 0 ? static_cast<T *>(utl_calloc(size_t(n), sizeof(T))) : nullptr;
}
/// Makes room for one more record past count, growing by step; the array may move.
template <class T>
void
fem_room(T **a, int count, int *alloc, int step)
{
  if (count < *alloc && *a)
    return;
  const int n = *alloc + (step > 0 ? step : 1);
  T *b = static_cast<T *>(utl_calloc(size_t(n), sizeof(T)));
  if (*a && count > 0)
    std::memcpy(b, *a, size_t(count) * sizeof(T));
  if (*a)
    utl_free(*a);
  *a = b;
  *alloc = n;
}
inline void
fem_free(void *p)
{
  if (p)
    utl_free(p);
}

/// Ids of the mesh-level vertex (edge) a global node lies on, -1 inside a mesh.
inline int
node_vertex_id(const gblElemNodes &n)
{
  return n.node_type == 0 ? n.msh_node_cnt : -1;
}

/// Mid-side maps: pairs of corner positions, the k-th pair the k-th mid-side node.
extern const int mid_mapT4[6][2];
extern const int mid_mapP5[8][2];
extern const int mid_mapW6[9][2];
extern const int mid_mapB8[12][2];
/// The mid-side map of a linear element of n corners (4, 5, 6, 8) and its pair count; null for
/// another size.
const int (*mid_map_of(int n, int *pairs))[2];

} // namespace gbl_fem_detail

#endif
