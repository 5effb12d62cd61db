#ifndef GBL_MSH_FIXTURE_H
#define GBL_MSH_FIXTURE_H

// Surface-meshed fixture of the meshing and mesh-page tests: the unit cube of all five levels
// with every subregion edge cut in n and every face meshed, and lookups of its mesh vertices.

#include "Red/red_defs.h"

/// The cube meshed by the bilinear map (quadrilaterals or triangles by the element type), or
/// free with generated points. A failed step fails the calling test.
void meshed_cube(int n, bool free_mesh);
/// The mesh vertex at the point (within 1e-4 in each coordinate), or null.
Vertex *msh_vertex_at(float x, float y, float z);
/// The subregion face a mesh vertex lies inside, or null for one on an edge or a vertex.
Face *srg_face_of(Vertex *msh_v);

#endif
