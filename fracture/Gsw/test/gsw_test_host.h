#ifndef GSW_TEST_GSW_TEST_HOST_H
#define GSW_TEST_GSW_TEST_HOST_H

// Test host of the model display: the program's view flags and Model-dialog record, graded
// subdivisions, a crack class answering the crack selectors, and a scene: a fresh program
// state with a context on a bare Core widget of the virtual display as the modelling window.

#include <gtest/gtest.h>

#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_host.h"
#include "Odcp/odc_defs.h"
#include "Red/test/red_build.h"
#include "Red/test/red_edit_util.h"
#include "Sas/sas_sgquery.h"
#include "Tdg/tdg_lists.h"
#include "Xtk/test/xtest_host.h"

#include <string>
#include <vector>

namespace gswt {

/// What GswGetResources answers: the fallback values of the program (GEO, SDM, SRG and MSH
/// edges, SDV edges and vertices; crack faces and edges, no crack vertices, no volume mesh).
extern GswResources resources;
GswResources fallback_resources();
/// The last object SetDspObj recorded (-1 none) and its number of calls.
extern int shown_dspobj;
extern int dspobj_calls;
/// Calls of the two graded subdivisions.
extern int center_bias_calls, ansys_bias_calls;

/// A crack object that answers "typeOf" with type_of, "tipCoordSys" with the frame and
/// "tipMetric" with the metric; entered in the crack table.
OdcObject make_crack(int type_of, const sgCoordSys &frame, float metric);

/// Records of a segment: vector and polygon records in list order.
std::vector<TdgXStructVect *> vectors_of(TdgSegment s);
std::vector<TdgXStructPoly *> polygons_of(TdgSegment s);
/// Vertices of all vector records of the segment.
int vector_vertices(TdgSegment s);
bool seg_on(TdgSegment s);
/// The stored position of a vertex.
GeoPoint xyz_of(Vertex *v);

/// A GEO face [0, 2]^2 at z = 0 with the hole [0.5, 1.5]^2 (loops: outer, hole, then a lone
/// vertex at (9, 9, 9)); the face that gave up the hole's loop is left without loops.
struct HoleFace {
  RedFixture fx; ///< vertices 0-3 outer, 4-7 hole
  Face *face = nullptr, *emptied = nullptr;
};
HoleFace make_hole_face(const RedStepCheck &check);
/// The face whose corners all lie at height z, or null.
Face *face_at_z(const std::vector<Face *> &faces, float z);

/// A fresh program state and display scene around every test. The context is the global
/// ctx; the camera looks at the unit cube from above (down -z).
class Scene : public RedEdit {
protected:
  void SetUp() override;
  void TearDown() override;
  /// A five-level block (Red/test/red_hier_fixture.h), the database marked not empty.
  void build_block(int block);
  /// Empties the program state and forgets the block.
  void fresh_model();
  /// Program reset of the display (with the current resources).
  void display_reset();
  /// Eye position; the camera looks at target.
  void look_from(TdgVertex eye, TdgVertex target);
  /// Pixel of a world point under the current camera.
  void pixel_of(TdgVertex p, int *x, int *y);
  /// The context's pixmap after a redraw.
  xth::Capture shot();
  Widget area = nullptr;
  std::vector<Face *> faces;
};

/// A scene with one segment open for drawing, on the built-in colours in DEFAULT_COLOR mode.
class SegmentScene : public Scene {
protected:
  void SetUp() override;
  void TearDown() override;
  /// Empties the segment for the next drawing.
  void fresh();
  TdgSegment seg = nullptr;
};

constexpr int W = 200, H = 200;

} // namespace gswt

#endif
