#ifndef MESH_SURFACE_H
#define MESH_SURFACE_H

// Front end of the planar unstructured mesher. Calling order: msh_Init; boundary points with
// their edges, loop after loop; isolated points; interior points; msh_CreateMesh; read the
// mshMesh; msh_Free. One mesher at a time. After a failed stage the mesher has freed itself:
// every entry but msh_Init then answers mshFalse with a warning until the next msh_Init.

#include "Geo/geo_defs.h"
#include "Msh/msh_defs.h"
#include "Red/red_defs.h"

/// Prints "mshPause():  Type <return> to continue. . ." and waits for a line on standard input
/// (returns at its end, or at the end of the input).
void mshPause(void);

/// Starts a mesher with copies of the parameters; mapping_func is used when mapfunc_flag is set.
void msh_Init(mshGenType gen_flag,
              const mshQtreeParams *quadtree_params,
              const mshMergeParams *merging_params,
              const mshDisplayParams *disp_params,
              mshBoolean mapfunc_flag,
              mshIntFunc mapping_func);
/// Appends one boundary point; refused once interior points were given.
mshBoolean msh_AddBdryPt(const mshPt *bdryPt);
/// Appends num_pts boundary points; refused once interior points were given.
mshBoolean msh_AddBdryPts(const mshPt *bdryPtList, int num_pts);
/// Appends an isolated boundary point (a fixed point inside the region).
mshBoolean msh_AddInteriorBdryPt(const mshPt *bdryPt);
/// Appends given interior points; just_use_these: generate no others. No points clears the
/// "points given" state.
mshBoolean msh_AddInteriorPts(mshBoolean just_use_these, const mshPt *intPtList, int num_pts);
/// Adds the boundary edge endpt0 -> endpt1 at the end (out_rt), else endpt1 -> endpt0 at the
/// front. The region lies on the left of the resulting edges.
mshBoolean msh_AddEdge(int endpt0, int endpt1, mshBoolean out_rt);
/// Meshes the region: the output arrays in *mesh belong to the mesher until msh_Free.
mshBoolean msh_CreateMesh(mshMesh *mesh);
/// msh_CreateMesh for a region in a plane of the face: the triangulator measures angles at the
/// model-space points of the vertices (a boundary point's own, else the face point under the
/// plane point). *n_intpts receives the interior point count.
mshBoolean msh_CreateMesh_PlanarUV(Face *face,
                                   mshMesh *mesh,
                                   GeoNormPlane *plane,
                                   int npts,
                                   GeoPoint *pt_list,
                                   GeoSurfPar *surfpar_list,
                                   mshPt *msh_pt_list,
                                   int *n_intpts,
                                   int just_userpts);
/// First stage of msh_CreateMesh: the triangulator is set up and interior points placed.
mshBoolean msh_CreateInternalPts(mshMesh *mesh);
/// Second stage: elements, smoothing, the all-quadrilateral steps and the output.
mshBoolean msh_CreateElements(mshMesh *mesh);
/// Frees everything, the output arrays of *mesh included; acts once per msh_Init.
void msh_Free(mshMesh *mesh);
/// Frees the tables and lists without the triangulator's data and the output.
mshBoolean msh_FreeBdryPts(void);
/// Merges triangles of the mesh into acceptable quadrilaterals and polygons.
mshBoolean mtpMergePolygons(tblHandle vtTB, mdbMesh mesh);
/// Splits every polygon of in_mesh into quadrilaterals in mesh, sharing side mid vertices
/// through the split table setb of num_nodes vertex keys; 0 on failure.
mshBoolean
mtpSplitPolygons(tblHandle vtTB, tblHandle setb, int num_nodes, mdbMesh in_mesh, mdbMesh mesh);
/// Splits every quadrilateral of mesh with a corner wider than max_corner degrees into two
/// triangles along the diagonal from that corner; 0 on failure.
mshBoolean mtpSplitFlatQuads(tblHandle vtTB, mdbMesh mesh, float max_corner);
/// Echoes the two-line warning, tells the message hook, returns mshFalse.
mshBoolean mshWarning(const char *routine, const char *text);
/// Reports a failed stage, frees the mesher with the mesh, returns mshFalse.
mshBoolean mshError(const char *routine, mshMesh *mesh);

#endif
