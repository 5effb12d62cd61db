// Test host of the model display.
#include "Gsw/test/gsw_test_host.h"

#include "Gas/gas_crk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_CoreDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Odcp/odc_object.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/test/red_hier_fixture.h"
#include "Sas/sas_defs.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cmath>
#include <cstddef>
#include <iterator>

namespace gswt {

// The settings that Scene::SetUp puts back before each test, so a test may change `resources`
// freely.
GswResources
fallback_resources()
{
  GswResources r = {};
  r.GEOdefault[1] = r.SDMdefault[1] = r.SRGdefault[1] = r.MSHdefault[1] = 1;
  r.SDVdefault[0] = r.SDVdefault[1] = 1;
  r.crackFaces = 1;
  r.crackEdges = 1;
  r.crackVerts = 0;
  r.FE_mesh = 0;
  return r;
}

GswResources resources = fallback_resources();
// -1 means that no object has been shown since the scene was set up.
int shown_dspobj = -1;
int dspobj_calls = 0;
int center_bias_calls = 0, ansys_bias_calls = 0;

} // namespace gswt

// Returns the struct by value, so a change to gswt::resources is seen at the next call and not by
// a holder of an earlier result.
GswResources
GswGetResources(void)
{
  return gswt::resources;
}

// Each call is counted, but only 0 to 4 are recorded: SetDspObj(5) raises the count and leaves the
// shown object as it was.
void
SetDspObj(DspObj n)
{
  gswt::dspobj_calls++;
  if (n >= 0 && n <= 4)
    gswt::shown_dspobj = n;
}

namespace {

// Evenly spaced points between the edge's end vertices: enough to count and place markers.
void
even_points(Edge *edge, int n_seg, float *par, GeoPoint *coords)
{
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(edge, &a, &b);
  GeoPoint p = {}, q = {};
  sas_vertex(GET_XYZ, red_hier_arg(a->a_ptr), red_hier_arg(&p), 0, 0);
  sas_vertex(GET_XYZ, red_hier_arg(b->a_ptr), red_hier_arg(&q), 0, 0);
  // Fills n_seg - 1 entries of both arrays and leaves out the end vertices: four segments give t =
  // 0.25, 0.5 and 0.75 in entries 0 to 2. With one segment nothing is written.
  for (int i = 1; i < n_seg; i++) {
    const float t = float(i) / float(n_seg);
    par[i - 1] = t;
    coords[i - 1] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
  }
}

// The test crack class.
struct CrackRec {
  // The part inherited from OdcObject comes first; the class is defined with sizeof(CrackRec),
  // which leaves room for the fields after it.
  OdcCorePart core;
  int type_of;
  sgCoordSys frame;
  float metric;
};

// Answers through the return value itself, unlike the next two methods, which write through a2 and
// return 1.
OdcReturnVal
crack_type_of(ODC_METHOD_PARAMS)
{
  return OdcReturnVal(static_cast<CrackRec *>(OdcObjectInstance(self))->type_of);
}

// a2 carries the address of the caller's sgCoordSys, so the caller must supply storage of that
// type.
OdcReturnVal
crack_tip_sys(ODC_METHOD_PARAMS)
{
  *reinterpret_cast<sgCoordSys *>(a2) = static_cast<CrackRec *>(OdcObjectInstance(self))->frame;
  return 1;
}

OdcReturnVal
crack_tip_metric(ODC_METHOD_PARAMS)
{
  *reinterpret_cast<float *>(a2) = static_cast<CrackRec *>(OdcObjectInstance(self))->metric;
  return 1;
}

const OdcSelEntry crack_sels[] = {
    {"typeOf", crack_type_of}, {"tipCoordSys", crack_tip_sys}, {"tipMetric", crack_tip_metric}};

} // namespace

ODC_DECLARE_CLASS(GswTestCrack);
ODC_DEFINE_CLASS(GswTestCrack,
                 "GswTestCrack",
                 OdcObject,
                 sizeof(CrackRec),
                 crack_sels,
                 std::size(crack_sels),
                 nullptr,
                 0,
                 nullptr,
                 0);

// The bias value is ignored and the surface parameters are left unwritten. The points come out
// evenly spaced whichever routine runs, so a test tells them apart by the counters.
int
gbl_sdv_center_bias(
    Edge *edge, int n_seg, float, float *par, GeoSurfPar *, GeoSurfPar *, GeoPoint *coords)
{
  gswt::center_bias_calls++;
  even_points(edge, n_seg, par, coords);
  return 1;
}

int
gbl_sdv_ansys_bias(
    Edge *edge, int n_seg, float, float *par, GeoSurfPar *, GeoSurfPar *, GeoPoint *coords)
{
  gswt::ansys_bias_calls++;
  even_points(edge, n_seg, par, coords);
  return 1;
}

namespace gswt {

OdcObject
make_crack(int type_of, const sgCoordSys &frame, float metric)
{
  // The record is reached directly to set its fields, which is done before the crack is
  // registered, so the list receives a finished object.
  OdcObject o = OdcSendFactoryMsg(GswTestCrackClass, "new", 0, 0, 0, 0, 0);
  auto *r = static_cast<CrackRec *>(OdcObjectInstance(o));
  r->type_of = type_of;
  r->frame = frame;
  r->metric = metric;
  // Filed under crack type 0 whatever type_of is; that value shows up only in the answer to
  // typeOf.
  gas_AddCRK(gasCrkType(0), o);
  return o;
}

// Builds two nested squares as separate faces, then moves the inner loop into the outer face. The
// result is one face with a hole and a second face without loops, which the caller gets as
// `emptied`.
HoleFace
make_hole_face(const RedStepCheck &check)
{
  HoleFace h;
  RedFixture &fx = h.fx;
  fx = red_build_model(GEO_MODEL);
  red_build_vertices(fx, {0,    0,    0, 2,    0,    0, 2,    2,    0, 0,    2,    0,
                          0.5f, 0.5f, 0, 1.5f, 0.5f, 0, 1.5f, 1.5f, 0, 0.5f, 1.5f, 0},
                     check);
  red_build_edges(fx, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}}, check);
  EXPECT_EQ(red_build_face(fx, {0, 1, 2, 3}, check), 1);
  EXPECT_EQ(red_build_face(fx, {4, 5, 6, 7}, check), 1);
  h.face = fx.f[0];
  h.emptied = fx.f[1];
  // Taken before the moves, because they change the loop list that lul_ptr leads to.
  Loop *outer_loop = h.face->ffu_ptr->fulu_ptr->lul_ptr;
  red_lmove(h.emptied->ffu_ptr->fulu_ptr->lul_ptr, h.face);
  // The outer loop already belongs to this face, so this second move concerns its place among the
  // loops: the planar face test expects its points before those of the hole.
  red_lmove(outer_loop, h.face);
  Vertex *lone = nullptr;
  Loop *lone_loop = nullptr;
  EXPECT_EQ(red_m_vl(h.face, &lone, &lone_loop), 1);
  GeoPoint far = {9, 9, 9};
  // The lone vertex is put far from the squares, so it would stand out if a display operation drew
  // it; the expected point counts leave no room for it.
  sas_vertex(SET_XYZ, red_hier_arg(lone->a_ptr), red_hier_arg(&far), 0, 0);
  return h;
}

// Finds the first face whose vertices all have exactly this z, or null. A face without vertices
// never matches, and there is no tolerance, so z must be the coordinate as stored.
Face *
face_at_z(const std::vector<Face *> &faces, float z)
{
  for (Face *f : faces) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex *> vs(size_t(n > 0 ? n : 0));
    if (n > 0)
      red_g_vflist(f, vs.data(), n);
    bool all = n > 0;
    for (Vertex *v : vs)
      all = all && xyz_of(v).z == z;
    if (all)
      return f;
  }
  return nullptr;
}

// The pointers lead into the segment's own records, so they must not be used after fresh(). A null
// segment gives an empty list.
std::vector<TdgXStructVect *>
vectors_of(TdgSegment s)
{
  std::vector<TdgXStructVect *> v;
  if (!s)
    return v;
  auto *ref = reinterpret_cast<TdgXStructRef *>(s->vect_ref);
  for (TdgXStructNode *n = ref->structure; n; n = n->next)
    v.push_back(reinterpret_cast<TdgXStructVect *>(n));
  return v;
}

std::vector<TdgXStructPoly *>
polygons_of(TdgSegment s)
{
  std::vector<TdgXStructPoly *> v;
  if (!s)
    return v;
  auto *ref = reinterpret_cast<TdgXStructRef *>(s->poly_ref);
  for (TdgXStructNode *n = ref->structure; n; n = n->next)
    v.push_back(reinterpret_cast<TdgXStructPoly *>(n));
  return v;
}

int
vector_vertices(TdgSegment s)
{
  int n = 0;
  for (TdgXStructVect *v : vectors_of(s))
    n += v->num_vert;
  return n;
}

GeoPoint
xyz_of(Vertex *v)
{
  GeoPoint p = {0, 0, 0};
  sas_vertex(GET_XYZ, red_hier_arg(v->a_ptr), red_hier_arg(&p), 0, 0);
  return p;
}

// Looks at the vector records' flag alone; a null segment counts as off.
bool
seg_on(TdgSegment s)
{
  return s && reinterpret_cast<TdgXStructRef *>(s->vect_ref)->on;
}

void
Scene::SetUp()
{
  RedEdit::SetUp();
  resources = fallback_resources();
  shown_dspobj = -1;
  dspobj_calls = 0;
  center_bias_calls = ansys_bias_calls = 0;
  tdg_reset_library();
  ASSERT_TRUE(xth::open(400, 300));
  Arg args[3];
  XtSetArg(args[0], XtNwidth, W);
  XtSetArg(args[1], XtNheight, H);
  XtSetArg(args[2], XtNbackground, BlackPixelOfScreen(XtScreen(toplevel)));
  area = XtCreateManagedWidget("modelingWindow", widgetClass, toplevel, args, 3);
  // The widget must be realized before XtWindow below has a window to return.
  XtRealizeWidget(area);
  xth::pump();
  ctx = TdgMakeTDGWindow(XtDisplay(area), XtWindow(area), area, 0, 0, W, H,
                         area->core.background_pixel);
  ASSERT_NE(ctx, nullptr);
  look_from({0.5f, 0.5f, 4.0f}, {0.5f, 0.5f, 0.5f});
  gsw_Init();
}

void
Scene::TearDown()
{
  // The context is null if its creation failed in SetUp, and TearDown runs even then. It is
  // destroyed before the display closes because it was made on that connection.
  if (ctx)
    TdgDestroyCtx(ctx);
  ctx = nullptr;
  xth::close();
  RedEdit::TearDown();
}

void
Scene::build_block(int block)
{
  ASSERT_EQ(red_block_build(RedBlock(block), &faces, check), 1);
  gbl_vldrcurr(CLR_EMPTY_DATABASE, 0, 0);
}

// `faces` points into the model being dropped, so it is cleared together with it.
void
Scene::fresh_model()
{
  reset();
  faces.clear();
}

void
Scene::display_reset()
{
  for (int i = 0; i < 7; i++)
    gbl_vldrcurr(SET_DSPOBJ_AGE, i, 0);
  gsw_Reset();
}

// The segment needs the context, so the base set-up runs first. Colours and mode are global and
// are put back here, so a test does not inherit what an earlier one set.
void
SegmentScene::SetUp()
{
  Scene::SetUp();
  gsw_SetDefaultColors();
  gsw_set_colormode(DEFAULT_COLOR);
  seg = TdgOpenSegment(ctx, nullptr);
  ASSERT_NE(seg, nullptr);
}

void
SegmentScene::TearDown()
{
  gsw_set_colormode(DEFAULT_COLOR);
  Scene::TearDown();
}

// Reopening the same segment empties it, so records fetched earlier are gone. The colour mode is
// kept.
void
SegmentScene::fresh()
{
  TdgCloseSegment(ctx);
  seg = TdgOpenSegment(ctx, seg);
}

void
Scene::look_from(TdgVertex eye, TdgVertex target)
{
  TdgCameraAtts a = tdg_initial_camera();
  a.cam = eye;
  a.ref = target;
  // The clipping planes lie 2 on either side of the target. For an eye at z = 4 and a target at z
  // = 0.5, d is 3.5 and the planes are at 1.5 and 5.5. An eye closer than 2 would put the front
  // plane behind it.
  const float dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  a.front = d - 2;
  a.back = d + 2;
  // The up vector may not be parallel to the line of sight, so y replaces z when looking straight
  // along z.
  a.up = std::fabs(dx) + std::fabs(dy) < 1e-6f ? TdgVertex{0, 1, 0} : TdgVertex{0, 0, 1};
  TdgFlags f = 0x1F;
  ASSERT_EQ(TdgCamera(ctx, &a, &f), 1);
}

void
Scene::pixel_of(TdgVertex p, int *x, int *y)
{
  float m[4][4];
  TdgInqCameraMatrix(ctx, m);
  // Points are row vectors, so the translation is in row 3 of the matrix. The depth column is left
  // out because just the position on screen is wanted.
  double X = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  double Y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  double Wh = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  // Both axes are scaled by half the height, and `extra` centres that square in the wider window.
  // If W were 400 and H 300, half would be 150 and extra 50, so X / Wh = 0 falls on column 200 and
  // 1 on 350. Rows count downwards, hence the minus for y.
  int half = H / 2, extra = (W - H) / 2;
  *x = int(X / Wh * half + half + extra);
  *y = int(half - Y / Wh * half);
}

xth::Capture
Scene::shot()
{
  TdgXRequestTraversal(ctx);
  // Waits until the server has carried out the drawing, so the capture does not read a
  // half-finished picture; False keeps queued events.
  XSync(XtDisplay(area), False);
  // The library's pixmap is read instead of the window, so it does not matter whether the window
  // is covered.
  return xth::capture(tdg_pixmap(ctx), W, H, area->core.colormap);
}

} // namespace gswt
