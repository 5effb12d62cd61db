#ifndef RED_PLANE_GEOM_H
#define RED_PLANE_GEOM_H

// Geometry for the modeler's kernel fixtures: plane descriptors on faces, straight edges, each
// vertex use's (u, v) in its face's plane with the face box, region boxes; and a closed shell
// of triangles on a sphere.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/test/red_build.h"

/// Gives f a plane through the corners of its first loop (normal on its first use's side),
/// straight edges, the plane's (u, v) on its vertex uses and the box of those.
void red_plane_face(Face *f);
/// red_plane_face on every face, then the region boxes.
void red_plane_all(RedFixture &fx);

/// Straight geometry on an edge without one.
void red_plane_line(Edge *e);

/// The position of a vertex.
GeoPoint red_plane_xyz(Vertex *v);

/// A closed shell of 12 k^2 planar triangles on the unit sphere about the origin (a cube's
/// faces split k by k, each square cut into two, pushed onto the sphere), with planes,
/// straight edges and its region's box; regions[0] is the ball. Only the last face is tested
/// for closing the volume.
RedFixture red_plane_sphere(int k);

#endif
