#ifndef GEOM_FILE_READER_H
#define GEOM_FILE_READER_H

// A reader of the geometry file for the tests: the grammar the analysis reads (items separated
// by white space, the first line the tolerance with an optional "Version_3" marker that adds a
// retain flag to every record head), each record turned into its face's vertex loop.

#include <array>
#include <string>
#include <vector>

using GeomPt = std::array<float, 3>;

struct GeomRecord {
  std::string name;
  int kind = 0;
  int retain = 0;
  std::vector<GeomPt> points; ///< the points of the body, as read
  int nu = 0, nv = 0;         ///< spline patches: spans
  std::vector<std::pair<int, int>> pairs;
  std::vector<GeomPt> loop; ///< the vertices of the face, in loop order
};

struct GeomFile {
  bool ok = false;
  std::string error;
  float tol = 0;
  bool version3 = false;
  std::vector<GeomRecord> records;
};

GeomFile geom_read_file(const std::string &path);

/// The faces of a file as one region: its edges (vertices equal when their coordinates are),
/// edges not in exactly two faces, connected parts, and whether each edge is run once each way.
struct GeomRegion {
  int faces = 0;
  int edges = 0;
  int bad_edges = 0;
  int degenerate_faces = 0;
  int parts = 0;
  bool oriented = false;
  bool closed() const
  {
    return faces > 0 && bad_edges == 0 && degenerate_faces == 0 && parts == 1;
  }
};

GeomRegion geom_region(const GeomFile &file);

#endif
