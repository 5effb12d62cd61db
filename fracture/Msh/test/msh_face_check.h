#ifndef MSH_FACE_CHECK_H
#define MSH_FACE_CHECK_H

// One independent checker of surface meshes written into a five-level model, knowing nothing of
// how they were made: per face (orientation, area, side uses, vertices on the face, quality) and
// over the whole boundary of the regions (closed, conforming, consistently oriented).

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Red/red_pnts.h"

#include <string>
#include <vector>

namespace mshcheck {

/// The SDV twin of an SRG face.
Face *sdv_of(Face *f_srg);
GeoSurfPar uv_of(Vertexuse *vu);
GeoPoint xyz_of(Vertex *v);
/// The mesh faces written on an SDV face.
std::vector<Face *> mesh_faces(Face *f_sdv);

/// Elements of the SDV face with a corner closer to c than h in the max-norm of x and y.
int elements_near(Face *f_sdv, GeoPoint c, double h);

struct MeshReport {
  int elems = 0;
  int wrong_turn = 0; ///< elements not clockwise in the face parameters, or degenerate
  double area = 0;    ///< model-space area
  int once = 0, twice = 0, more = 0; ///< vertex pairs by the number of elements using them
  double off_face = 0;               ///< largest distance of a mesh vertex from the face
  double min_angle = 180;            ///< degrees, model space
  std::vector<double> shape;         ///< per element: smallest corner angle over the ideal one
  /// The q-th quantile (0 to 1) of the shape measures.
  double quantile(double q) const;
  void print(const std::string &what) const;
  /// Adds another report's elements (area, counts, angles and shapes).
  void add(const MeshReport &o);
};

/// The mesh of one SDV face against its geometry face.
MeshReport check_mesh(Face *f_sdv, Face *geo_face);

/// The mesh faces of the SDV faces taken as one surface: every vertex pair that an element side
/// joins must be used by exactly two elements, in opposite directions, except the sides on a
/// crack flank (a mesh edge with a crack code), used once and closing into loops with the other
/// flank.
struct ShellReport {
  int elems = 0;
  int twice = 0;          ///< pairs used twice in opposite directions
  int same_direction = 0; ///< pairs used twice the same way: orientation flips there
  int once_crack = 0;     ///< pairs used once on a crack flank
  int once_other = 0;     ///< pairs used once elsewhere: a gap or a hanging node
  int more = 0;           ///< pairs used more than twice
  int open_flank = 0;     ///< vertices where the once-used crack sides do not close
  /// Empty when the surface is closed and conforming, else what is wrong.
  std::string fault() const;
};
ShellReport check_shell(const std::vector<Face *> &sdv_faces);

} // namespace mshcheck

#endif
