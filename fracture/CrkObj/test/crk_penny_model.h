#ifndef CRK_PENNY_MODEL_H
#define CRK_PENNY_MODEL_H

// A meshed penny crack: a flat polygonal disk face of unit radius in the plane z = 0, held on all
// five levels, its edges subdivided and the face meshed in triangles, with the crack codes set on
// the geometry and the mesh levels. The disk is the crack's only face, on the symmetry side or
// on the main side; its boundary is the crack's one closed front. No test framework needed, so
// that benchmarks build it too.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

#include <vector>

/// The shape of a penny: polygon sides, segments per side, crack side of the disk.
struct CrkPennyShape {
  int sides = 48;
  int segments = 2;
  DSentity side = sSymm;
};

struct CrkPennyModel {
  Face *geo = nullptr;
  OdcObject crk = 0;
  int mesh_front_verts = 0;
  std::vector<Edge *> front_edges, inner_edges; ///< mesh edges on and off the front
  Face *mate_geo = nullptr;                     ///< the other side's strip, when made
};

/// Resets the program state, installs the crack classes, builds the penny and its crack, and
/// leaves the boundary-element analysis type with empty tables. false when a step fails.
bool crk_penny_build(const CrkPennyShape &shape, CrkPennyModel *model);

/// A penny (or, with semi_x and semi_y, an elliptical crack) meshed finely only near its front:
/// the disk of unit radius cut into an annulus of `sectors` faces between the radii
/// inner_radius and 1 and an inner polygon face of `sectors` sides. The front is the polygon of
/// `sides` sides (a multiple of sectors), each cut into `segments`; the radial edges are cut into
/// radial_segments graded from the front's segment length at the front to that of the inner
/// polygon's sides, each cut into inner_segments. The faces are meshed one by one, their interiors
/// graded by the quadtree from the fine front to the coarse inner edges.
struct CrkGradedPennyShape {
  int sides = 192;
  int segments = 3;
  int sectors = 16;
  float inner_radius = 0.8f;
  int radial_segments = 6;
  int inner_segments = 4;
  DSentity side = sSymm;
  /// Semi-axes along x and y: other than 1 an ellipse, whose front corners lie on it at equal
  /// arc lengths, the inner polygon and the sector corners scaled from them by inner_radius.
  float semi_x = 1.0f, semi_y = 1.0f;
  /// When > 0, a layer of elements of this width along the front: a ring of `sectors` faces
  /// between the front and its corners moved inwards along the normal by ring, the ring's sides
  /// cut as the front's and its short edges not at all, so that the chain of mesh edges behind
  /// the front runs at the distance ring from it. The annulus lies inside the ring then.
  float ring = 0.0f;
};

/// The same as crk_penny_build for the graded penny; model->geo is the inner face (it holds the
/// centre).
bool crk_graded_penny_build(const CrkGradedPennyShape &shape, CrkPennyModel *model);

/// A through crack in a plate: the strip |x| <= half_length, 0 <= y <= t of the plane z = 0,
/// whose edges x = -half_length and x = half_length are its two fronts and whose edges y = 0
/// and y = t are open (the plate's faces). The long sides are cut into `cuts` geometry edges as
/// long as the thickness t, so that every edge takes the same number of segments.
struct CrkThroughShape {
  float half_length = 1.0f;
  int cuts = 10; ///< geometry edges along each long side
  int segments = 5;
  DSentity side = sSymm;
  /// When > 0 (side sMain; well above 1e-6), a second strip at z = -mate_gap is meshed alike,
  /// not coded with the crack, and its mesh faces are made the other side (sOther) of the
  /// strip's, one to one: the two faces of the crack get nodes of their own in the tables.
  float mate_gap = 0.0f;
};

/// Meshes a plane GEO face in triangles, its edges cut already; inside is a point of the face.
/// false when the mesher fails.
bool crk_mesh_plane_face(Face *geo, GeoPoint inside);

/// Rows of elements along the front of a crack face shaped as a sector: a front edge and two
/// straight edges that meet at the face's third corner. The front edge is cut into
/// front_segments; the rows run parallel to it, the first ring wide, each further one growth
/// times as wide as the one before, down to offset_depth; inside them come rows of the front
/// scaled about the corner by scaled_from, then each scaled_step nearer the corner down to
/// scaled_to, and the corner last. All lengths in model units.
struct CrkFrontRows {
  int front_segments = 192;
  float ring = 0.0f;
  float growth = 1.4f;
  float offset_depth = 0.0f;
  float scaled_from = 0.6f;
  float scaled_step = 0.15f;
  float scaled_to = 0.08f;
};

/// Meshes the plane crack face geo (main or symmetry side, unmeshed; its straight edges not cut
/// yet unless by an earlier call on the neighbouring face) in triangles laid out in model space in
/// the rows of `rows`. The nodes on the front and on the straight edges are the edges' own cuts;
/// the others lie where the rows put them, and take face parameters interpolated between the
/// front's and the corner's along the rows, so that a face whose parametrisation does not follow
/// its front (a patch over a curved edge) still takes the rows. On a crack face with a mate the
/// mate's elements are made with them. false when the face is not a sector or an element cannot
/// be written.
bool crk_mesh_front_rows(Face *geo, const CrkFrontRows &rows);

/// The same as crk_penny_build for a through crack; model->geo is the strip.
bool crk_through_build(const CrkThroughShape &shape, CrkPennyModel *model);

#endif
