#ifndef RED_GEO_FIXTURE_H
#define RED_GEO_FIXTURE_H

// Solids and faces built through the modeler's add operators for its kernel tests: faces given
// by corner lists and nets, the cube of six planar faces, a cylinder of B-spline side patches
// with planar ends, a tetrahedron of Bezier triangles; counts of the current model's entities.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"

#include <vector>

/// A face to add: kind, corners (x, y, z each) and net (with its counts n, m).
struct GeoFace {
  Geo_type type;
  std::vector<float> corners;
  std::vector<float> net;
  int n, m;
};

/// red_a_gextf on the face with tolerance 1e-4; edges gets one entry per corner.
int geo_add(const GeoFace &gf, Face **f, std::vector<Edge *> *edges, int last);
/// red_a_gintf on the face in region r (null: found from the face).
int geo_add_interior(const GeoFace &gf, Region *r, Face **f, std::vector<Edge *> *edges);

/// The six faces of the box [a, b] x [c, d] x [e, g]; corners clockwise seen from outside.
std::vector<GeoFace> geo_box(float a, float b, float c, float d, float e, float g);
/// k B-spline side patches (net n x m each) of the cylinder of radius r about the z axis from
/// z 0 to h, then the bottom and the top (planar, k corners).
std::vector<GeoFace> geo_cylinder(int k, float r, float h, int n, int m);
/// The four Bezier triangles of the tetrahedron (0,0,0), (1,0,0), (0,1,0), (0,0,1).
std::vector<GeoFace> geo_tetrahedron();

/// Adds the faces in order, last set on the final one, checking the kernel after each; false
/// at the first refusal.
bool geo_build(const std::vector<GeoFace> &faces, std::vector<Face *> *made);

/// Entities of the current model.
int geo_count_faces();
int geo_count_edges();
int geo_count_vertices();
int geo_count_regions();
std::vector<Region *> geo_regions();
std::vector<Face *> geo_faces();
std::vector<Edge *> geo_edges();
std::vector<Vertex *> geo_vertices();

/// The stored box of a region (x min, x max, y min, y max, z min, z max).
std::vector<float> geo_region_box(Region *r);
/// The position of a vertex.
GeoPoint geo_xyz(Vertex *v);

#endif
