#ifndef CRK_FLAWSHAPE_H
#define CRK_FLAWSHAPE_H

// The seven standard flaw shapes as flaw descriptions in the flaw's own frame (the xy plane):
// control points, the control edges joining them (straight or curved through interior
// points) and the flaw's plane. Rotating the description into the model, writing it to a flaw
// file, showing it and inserting it are done by the callers, which fill the trans_ fields.
// All memory comes from utl_calloc; a description is released with ArbFreeCrackPointDesc.
//
// In the ellipse shapes a is the semi-axis along y (the depth from the crack mouth on the x
// axis) and b the one along x; the extended half ellipse and the donut say otherwise below.

struct ArbPoint {
  double x, y, z;
};
typedef ArbPoint *ArbPointList;

struct CtrlPoint {
  ArbPoint coords;
  ArbPoint trans_coords;
  int location; ///< 1 on the model's surface, 0 inside the solid
};
typedef CtrlPoint *CtrlPointList;

enum : int {
  CRK_EDGE_CURVE = 0, ///< a curve through all points
  CRK_EDGE_LINE = 1,  ///< a straight line
  CRK_EDGE_MOUTH = 6  ///< straight across the crack face from a front point to the mouth
                      ///< (2, 3 and 4: a polynomial fit of that order)
};

struct CtrlEdge {
  int ctrl_pt0, ctrl_pt1;
  int num_intr_pts;         ///< 0 for a straight edge
  ArbPoint *intr_pts;       ///< from ctrl_pt0 towards ctrl_pt1, ends excluded
  ArbPoint *trans_intr_pts; ///< as many, zeroed, for the caller
  int location;             ///< 1 on the model's surface, 0 inside
  int edge_type;
};
typedef CtrlEdge *CtrlEdgeList;

struct arbCrackPointsDescRec {
  int type; ///< 1 quarter, 2 half, 3 full, 4 partial ellipse, 5 through, 6 extended half, 7 donut
  int num_ctrl_pts;
  CtrlPoint *ctrl_pts;
  int num_ctrl_edges;
  CtrlEdge *ctrl_edges;
  double plane_eqn[4]; ///< (0, 0, 1, 0) from every generator
  double trans_plane_eqn[4];
  ArbPoint plane_centroid; ///< the mean of the shape's reference control points
  ArbPoint trans_plane_centroid;
};
typedef arbCrackPointsDescRec *ArbCrackPointDesc;

/// Parameter records of the template dialog (dimensions float, counts and choices int). fit
/// is the index of the curve-fit choice "bsp", "p2", "p3", "p4" (0-3), which the template
/// operations turn into an edge-type choice with ArbCurveFitChoice; a point count given as a
/// toggle index picks 36, 64 or 128.
struct ArbQrtrRec {
  int num_pts;
  float a, b;
  int fit;
};
struct ArbHalfRec {
  int num_pts;
  float a, b;
  int fit;
};
struct ArbFullRec {
  int num_pts;
  float a, b;
  int fit;
};
struct ArbPartRec {
  int num_pts;
  float a, b, c;
  int fit;
};
struct ArbThroughRec {
  int num_pts;
  float a, b, c, d;
  int fit;
};
struct ArbExtRec {
  int num_pts;
  float a, b, c;
  int fit;
};
struct ArbDonutRec {
  int num_pts;
  float a, b, c, d;
  int inner, outer;
};

// The fit argument of the generators is the edge-type choice of their curved front edges:
// 0 a spline through the points, 1 a straight line, 2, 3 and 4 a polynomial of that degree;
// ArbFrontEdgeType falls back to the spline when an edge has too few points for the choice.
// Batch flaw records pass their crv_fit code as it stands (it already is the degree); the
// dialog's curve-fit index goes through ArbCurveFitChoice ("bsp" 0, "p2" 2, "p3" 3, "p4" 4).

/// Type 1, a corner crack: the front from (0, a) to (b, 0) with num_pts points.
ArbCrackPointDesc QrtrEllipsePoints(float a, float b, int num_pts, int fit);
/// Type 2, a surface crack with n_face (2, 4 or 6) faces and num_pts points on the front.
ArbCrackPointDesc HalfEllipsePoints(float a, float b, int n_face, int num_pts, int fit);
/// Type 3, an embedded crack with num_pts points around it (fit is not used).
ArbCrackPointDesc FullEllipsePoints(float a, float b, int num_pts, int fit);
/// Type 4, a sector of c degrees (0 to 360) of an ellipse.
ArbCrackPointDesc PartEllipsePoints(float a, float b, float c, int num_pts, int fit);
/// Type 5, a through crack whose front is the parabola through (0, a), (d/2, b) and (d, c).
ArbCrackPointDesc ThroughPoints(float a, float b, float c, float d, int num_pts, int fit);
/// Type 6, a flat-bottomed surface crack: quarter ellipses of semi-axes a (x) and c (y) on
/// either side of a flat front of width b.
ArbCrackPointDesc ExtHalfEllipsePoints(float a, float b, float c, int num_pts, int fit);
/// Type 7, a ring between the ellipses of semi-axes c (x), a (y) inside and d (x), b (y)
/// outside; inner and outer are 1 when that ring lies on the model's surface.
ArbCrackPointDesc
DonutPoints(float a, float b, float c, float d, int inner, int outer, int num_pts, int fit);

/// The template choices: the number of faces of a half ellipse from its proportions and the
/// point count that goes with it; the point count of a toggle index (0: 36, 1: 64, else 128).
int ArbHalfEllipseFaces(float a, float b);
int ArbHalfEllipseCount(int n_face, int num_pts);
int ArbToggleCount(int index);
/// The edge type of a curved front edge with k points for the edge-type choice fit: 4 from 8
/// points on, 3 from 6, 2 from 4, 1 from 2; a choice the edge cannot carry, or any other
/// value, gives 0 (the spline).
int ArbFrontEdgeType(int fit, int k);
/// The edge-type choice of the dialog's curve-fit index: 0 ("bsp") gives 0, 1 to 3 ("p2",
/// "p3", "p4") give the degree 2 to 4; any other index gives 0.
int ArbCurveFitChoice(int index);

/// num_pts points at nearly equal arc length on x = b cos t, y = a sin t, t from start_ang to
/// finish_ang; pts holds num_pts + 1 points and point num_pts - 1 is the end of the arc.
void
ArbGenEllip(int num_pts, ArbPointList pts, double a, double b, double start_ang, double finish_ang);
/// num_pts points at nearly equal arc length on the parabola through (0, a), (d/2, b), (d, c).
void ArbGenThrough(int num_pts, ArbPointList pts, double a, double b, double c, double d);
/// The mean of the coords of the first num_pts control points.
void ArbFlawCentroid(int num_pts, CtrlPointList pts, ArbPoint *centroid);

/// Frees a description and everything it owns (null is ignored).
void ArbFreeCrackPointDesc(ArbCrackPointDesc desc);

#endif
