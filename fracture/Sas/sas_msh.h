#ifndef SAS_MSH_H
#define SAS_MSH_H

// Positions of the midside nodes of mesh edges and node normals of mesh vertices, computed
// from the mesh-level records and the geometry of the faces the mesh lies on.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"

/// Position of the edge's midside node: the quarter point next to the end that lies on a
/// crack front (a crack tip or a vertex of category vFrntBdry) when only one end does, else
/// the midpoint. 1; 0 (out untouched) for an edge without two end vertices.
int sas_GetENodeCoords(Edge *e, GeoPoint *out);
/// The same rule on the (u, v) of the two end vertices' uses on face f. 1; 0 (out untouched)
/// when an end has no use on f.
int sas_GetENodeParCoords(Edge *e, Face *f, GeoSurfPar *out);
/// Unit normal of the geometry surface under the mesh face f_msh at the vertex v_msh (or its
/// crack mate, when only the mate lies on the face): 1 when written, 0 when the face lies
/// inside a region, the vertex is not on it, or the chain up to the geometry face breaks.
int sas_GetVFaceNormal(Vertex *v_msh, Face *f_msh, GeoPoint *out);

#endif
