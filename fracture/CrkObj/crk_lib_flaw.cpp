// The current flaw of the flaw library: placing a template in the model by its rotations and
// translation, copying the placed template into the current flaw, and showing its points in
// the modeling window.
#include "CrkObj/crk_lib.h"

#include "Gbl/gbl_crkncl.h"
#include "Gsw/gsw_Hilight.h"
#include "Host/host_display.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <vector>

namespace {

// Carries a flaw template from its own coordinates to marks on the screen, with one process-wide
// state holding the current flaw and its display segment. ArbPlaceTemplate must run first, because
// it writes the trans_ fields of the descriptor and crk_lib_FillGlobalData reads nothing but those
// for its coordinates. The copy owns its arrays, so the descriptor is not needed afterwards.
// crk_lib_ShowFlaw then draws from the copy. Data and display have separate lifetimes: discarding
// the flaw leaves the segment shown, and clearing the segment leaves the flaw data in place.
constexpr double kDegToRad = 3.141592653589793 / 180.0;

struct FlawState {
  CrkLibFlaw flaw;
  TdgSegment segment = nullptr; ///< where the flaw is shown, or null
};

// Constant initialisation means the state is ready before any dynamic initialiser runs, so
// start-up order does not matter.
constinit FlawState g_state{};

FlawState &
state()
{
  return g_state;
}

using Matrix = double[3][3];

void
identity(Matrix m)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      m[i][j] = i == j ? 1.0 : 0.0;
}

// The rotation by theta radians about axis 0 (x), 1 (y) or 2 (z); the identity for any other.
void
axis_rotation(int axis, double theta, Matrix t)
{
  identity(t);
  const double c = std::cos(theta), s = std::sin(theta);
  switch (axis) {
  case 0:
    t[1][1] = c, t[1][2] = -s, t[2][1] = s, t[2][2] = c;
    break;
  case 1:
    t[0][0] = c, t[0][2] = s, t[2][0] = -s, t[2][2] = c;
    break;
  case 2:
    t[0][0] = c, t[0][1] = -s, t[1][0] = s, t[1][1] = c;
    break;
  default:
    break;
  }
}

// r := a * b (r may be either operand).
void
multiply(const Matrix a, const Matrix b, Matrix r)
{
  // The product is built in a local matrix because callers pass r as an operand too; writing into
  // r directly would overwrite entries still to be read.
  Matrix p;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      p[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r[i][j] = p[i][j];
}

GeoPoint
to_float(const ArbPoint &p)
{
  return {float(p.x), float(p.y), float(p.z)};
}

// Rotates then translates the points in place.
void
place(std::vector<ArbPoint> &pts, int axis[3], float angle[3], int euler, float trans[3])
{
  if (pts.empty())
    return;
  ArbRotatePoints(axis, angle, int(pts.size()), pts.data(), pts.data(), euler);
  ArbTranslatePoints(trans, int(pts.size()), pts.data());
}

} // namespace

// The reference stays valid for the whole run, but the arrays reached through it are freed by the
// next discard or fill, so pointers into them must not be kept across those calls.
CrkLibFlaw &
crk_lib_flaw()
{
  return state().flaw;
}

// Frees the point and edge arrays, not the model edges or vertices that they refer to. Pointers
// and counts are reset, so a second call does nothing; the plane equation and plane point keep
// their old values.
void
crk_lib_DiscardFlaw()
{
  CrkLibFlaw &f = state().flaw;
  for (int i = 0; i < f.nlib_edges; i++) {
    EdgeLib &e = f.edge_lib[i];
    if (e.num_pts != 0 && e.pts)
      utl_free(e.pts);
    if (e.num_edges != 0 && e.edges)
      utl_free(e.edges);
  }
  if (f.edge_lib)
    utl_free(f.edge_lib);
  if (f.ctrl_pts)
    utl_free(f.ctrl_pts);
  f.edge_lib = nullptr;
  f.nlib_edges = 0;
  f.ctrl_pts = nullptr;
  f.nctrl_pts = 0;
}

// The old flaw is dropped before the descriptor is checked, so a rejected template leaves no flaw
// rather than the previous one. All edges are checked before anything is allocated, so a bad edge
// cannot leave a half-filled flaw.
void
crk_lib_FillGlobalData(ArbCrackPointDesc desc)
{
  crk_lib_DiscardFlaw();
  if (!desc || desc->num_ctrl_pts <= 0)
    return;
  // An edge that names a point the template does not have would make an edge out of nothing:
  // such a template gives no flaw.
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    const CtrlEdge &c = desc->ctrl_edges[i];
    if (c.ctrl_pt0 < 0 || c.ctrl_pt0 >= desc->num_ctrl_pts || c.ctrl_pt1 < 0 ||
        c.ctrl_pt1 >= desc->num_ctrl_pts || c.num_intr_pts < 0 ||
        (c.num_intr_pts > 0 && !c.trans_intr_pts))
      return;
  }
  CrkLibFlaw &f = state().flaw;
  f.nctrl_pts = desc->num_ctrl_pts;
  f.ctrl_pts = static_cast<CtrlPtLib *>(utl_calloc(size_t(f.nctrl_pts), sizeof(CtrlPtLib)));
  for (int i = 0; i < f.nctrl_pts; i++) {
    CtrlPtLib &p = f.ctrl_pts[i];
    p.pt_num = i;
    p.location = desc->ctrl_pts[i].location;
    p.coord = to_float(desc->ctrl_pts[i].trans_coords);
    p.vt = nullptr;
  }
  f.nlib_edges = desc->num_ctrl_edges > 0 ? desc->num_ctrl_edges : 0;
  if (f.nlib_edges > 0)
    f.edge_lib = static_cast<EdgeLib *>(utl_calloc(size_t(f.nlib_edges), sizeof(EdgeLib)));
  for (int i = 0; i < f.nlib_edges; i++) {
    const CtrlEdge &c = desc->ctrl_edges[i];
    EdgeLib &e = f.edge_lib[i];
    e.edge_num = i;
    e.end_pts[0] = c.ctrl_pt0;
    e.end_pts[1] = c.ctrl_pt1;
    e.location = c.location;
    e.edge_type = c.edge_type;
    // The two control points are stored with the interior ones: 3 interior points give num_pts 5,
    // with the ends at 0 and 4 and the interior at 1 to 3.
    e.num_pts = c.num_intr_pts + 2;
    e.pts = static_cast<GeoPoint *>(utl_calloc(size_t(e.num_pts), sizeof(GeoPoint)));
    e.pts[0] = f.ctrl_pts[c.ctrl_pt0].coord;
    for (int k = 0; k < c.num_intr_pts; k++)
      e.pts[k + 1] = to_float(c.trans_intr_pts[k]);
    e.pts[e.num_pts - 1] = f.ctrl_pts[c.ctrl_pt1].coord;
    e.num_edges = 0;
    e.edges = nullptr;
  }
  f.plane_eqn = {float(desc->trans_plane_eqn[0]), float(desc->trans_plane_eqn[1]),
                 float(desc->trans_plane_eqn[2]), float(desc->trans_plane_eqn[3])};
  f.plane_pt = to_float(desc->trans_plane_centroid);
}

void
crk_lib_ClearFlaw()
{
  FlawState &s = state();
  if (!s.segment)
    return;
  TdgOffSegment(ctx, s.segment);
  TdgFreeSegment(ctx, s.segment);
  s.segment = nullptr;
}

// With no edges it returns early, and whatever was shown before stays. The existing segment is
// handed to the open call, and a failed open keeps the old handle so that crk_lib_ClearFlaw can
// still free it.
void
crk_lib_ShowFlaw()
{
  FlawState &s = state();
  const CrkLibFlaw &f = s.flaw;
  if (f.nlib_edges <= 0)
    return;
  // Every point of every edge, so a control point shared by two edges is marked twice.
  std::vector<TdgVertex> marks;
  for (int i = 0; i < f.nlib_edges; i++) {
    const EdgeLib &e = f.edge_lib[i];
    for (int k = 0; k < e.num_pts; k++)
      marks.push_back({e.pts[k].x, e.pts[k].y, e.pts[k].z});
  }
  TdgSegment seg = TdgOpenSegment(ctx, s.segment);
  if (!seg)
    return;
  s.segment = seg;
  gsw_hilite_pts(int(marks.size()), marks.data());
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, s.segment);
}

int
crk_lib_UpdateDisplay()
{
  return gbl_ncl_update_display();
}

// Angles are in degrees, and rotations are about the origin. With euler set, axis is not read and
// r is Rz·Rx·Ry, so a point is turned about y first, then x, then z. Otherwise each turn is
// multiplied on the left, so they act in array order about the fixed axes. For angles {90, 90, 0},
// the point (1, 0, 0) goes to (0, 1, 0) with euler, but to (0, 0, 1) with axes {2, 0, 1} without
// it.
void
ArbRotatePoints(int axis[3], float angle[3], int n, ArbPoint *in, ArbPoint *out, int euler)
{
  Matrix r;
  identity(r);
  if (euler) {
    Matrix t;
    axis_rotation(2, angle[0] * kDegToRad, t);
    multiply(r, t, r);
    axis_rotation(0, angle[1] * kDegToRad, t);
    multiply(r, t, r);
    axis_rotation(1, angle[2] * kDegToRad, t);
    multiply(r, t, r);
  } else {
    for (int k = 0; k < 3; k++) {
      if (angle[k] == 0.0f)
        continue;
      Matrix t;
      axis_rotation(axis[k], angle[k] * kDegToRad, t);
      multiply(t, r, r);
    }
  }
  for (int i = 0; i < n; i++) {
    // The point is copied first because in and out may be the same array, as they are in place().
    const ArbPoint p = in[i];
    out[i] = {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
              r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
              r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z};
  }
}

int
ArbTranslatePoints(float trans[3], int n, ArbPoint *pts)
{
  for (int i = 0; i < n; i++) {
    pts[i].x += trans[0];
    pts[i].y += trans[1];
    pts[i].z += trans[2];
  }
  return n;
}

// Placement starts from the untransformed coordinates each time and writes only the trans_ fields,
// so repeated calls replace the earlier placement instead of adding to it.
void
ArbPlaceTemplate(ArbCrackPointDesc desc, int axis[3], float angle[3], int euler, float trans[3])
{
  if (!desc)
    return;
  std::vector<ArbPoint> pts(size_t(desc->num_ctrl_pts > 0 ? desc->num_ctrl_pts : 0));
  for (size_t i = 0; i < pts.size(); i++)
    pts[i] = desc->ctrl_pts[i].coords;
  place(pts, axis, angle, euler, trans);
  for (size_t i = 0; i < pts.size(); i++)
    desc->ctrl_pts[i].trans_coords = pts[i];

  for (int k = 0; k < desc->num_ctrl_edges; k++) {
    CtrlEdge &e = desc->ctrl_edges[k];
    if (e.num_intr_pts <= 0 || !e.intr_pts || !e.trans_intr_pts)
      continue;
    // Works on a copy, since place() changes its points and the template's own interior points
    // must stay as they are.
    std::vector<ArbPoint> intr(e.intr_pts, e.intr_pts + e.num_intr_pts);
    place(intr, axis, angle, euler, trans);
    std::copy(intr.begin(), intr.end(), e.trans_intr_pts);
  }

  // The normal turns with the flaw but does not move; the centroid does both.
  ArbPoint normal = {desc->plane_eqn[0], desc->plane_eqn[1], desc->plane_eqn[2]};
  ArbRotatePoints(axis, angle, 1, &normal, &normal, euler);
  desc->trans_plane_eqn[0] = normal.x;
  desc->trans_plane_eqn[1] = normal.y;
  desc->trans_plane_eqn[2] = normal.z;
  desc->trans_plane_centroid = desc->plane_centroid;
  ArbRotatePoints(axis, angle, 1, &desc->trans_plane_centroid, &desc->trans_plane_centroid, euler);
  ArbTranslatePoints(trans, 1, &desc->trans_plane_centroid);

  const ArbPoint p0 = pts.empty() ? desc->trans_plane_centroid : pts[0];
  // The fourth term makes normal·p + d zero at the first placed control point, or at the centroid
  // when there are no points. A normal of (0, 0, 1) and a point at z = 5 give d = -5.
  desc->trans_plane_eqn[3] = -(normal.x * p0.x + normal.y * p0.y + normal.z * p0.z);
}
