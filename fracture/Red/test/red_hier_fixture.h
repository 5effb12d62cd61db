#ifndef RED_HIER_FIXTURE_H
#define RED_HIER_FIXTURE_H

// Test support for the five-level model: blocks built face by face through red_a_gextf, a
// checker of the links between the levels, and a snapshot of all five levels that tells
// whether an edit changed anything.

#include "Red/red_defs.h"
#include "Red/red_pnts.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"

#include <string>
#include <vector>

/// One face of a block: its type, corners (x, y, z each) and net (empty for a plane).
struct RedBlockFace {
  Geo_type type;
  std::vector<float> corners;
  std::vector<float> net;
  int n = 0, m = 0; ///< net intervals of a B-spline face
};

/// The unit cube, the box [0, 2] x [0, 1] x [0, 1], the unit cube with a 3x3 B-spline top, a
/// wedge under the plane y + z = 1 with a Bezier triangle at x = 1, the cube [0.25, 0.75]^3,
/// the box [0, 2] x [0, 1] x [0, 1] whose four long sides are two unit quads each (left
/// half bottom, y = 0, x = 0, y = 1, top, then the right half's, x = 2 in the middle), and the
/// box [0, 3] x [0, 1] x [0, 1] whose long sides are three unit quads each (left third as the
/// left half, the middle third's bottom, y = 0, y = 1, top, then the right third's).
enum class RedBlock {
  Cube,
  Box2x1x1,
  CubeBsplTop,
  WedgeBezierEnd,
  InnerCube,
  Box2x1x1Halves,
  Box3x1x1Thirds
};

/// The faces of the block in the order that closes the volume on the last one; each face's
/// corners run clockwise seen from outside.
std::vector<RedBlockFace> red_block_faces(RedBlock block);
/// Adds one face with red_a_gextf at tolerance 1e-4; its answer, the GEO face in *f.
int red_block_add(const RedBlockFace &face, Face **f);
/// Builds the whole block, calling check after every face; 1 when every face was added.
int red_block_build(RedBlock block, std::vector<Face *> *faces, void (*check)(const char *));

/// One line per broken link between the levels ("" when every entity below GEO has a live
/// parent, which links back down to it when it is of the entity's own kind, and every entity
/// above MSH a live child whose up link comes back). The current level is kept.
std::string red_hier_report(void);
/// Counts, positions, (u, v), boxes, codes and links of all five levels, as text. The current
/// level is kept.
std::string red_hier_snapshot(void);
/// Records what reaches the user through the message hook while it lives (one at a time).
class RedMessageLog {
public:
  RedMessageLog();
  ~RedMessageLog();
  RedMessageLog(const RedMessageLog &) = delete;
  RedMessageLog &operator=(const RedMessageLog &) = delete;
  /// Whether a message so far holds the text (a tag such as "RED-I-NO_AMNFE_SELFLOOP").
  bool has(const std::string &tag) const;
  /// Whether one message so far was exactly the text.
  bool said(const std::string &text) const;
  void clear();
};

/// The model of the level (GEO_MODEL .. MSH_MODEL), or null.
Model *red_hier_model(M_sub_type level);
/// The regions (the free region first), faces, edges and vertices of the level in ring order.
std::vector<Region *> red_hier_regions(M_sub_type level);
std::vector<Face *> red_hier_faces(M_sub_type level);
std::vector<Edge *> red_hier_edges(M_sub_type level);
std::vector<Vertex *> red_hier_vertices(M_sub_type level);
/// A descriptor or record as an attribute-request argument, and as the untyped pointer the
/// level links take.
inline Sas_arg
red_hier_arg(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}
inline char *
red_hier_ptr(const void *p)
{
  return reinterpret_cast<char *>(const_cast<void *>(p));
}
/// The bytes of a file ("" when it cannot be read).
std::string red_file_bytes(const std::string &path);

#endif
