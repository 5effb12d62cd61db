// The neighbourhood of one crack front sampled for the two-dimensional J-integral: rings of
// points around the front points written to a points file and a solver points file, rosettes
// of 27 points (15 on a symmetry plane) at the front points, the mesh nodes or the mid-points
// of the mesh front edges, and the J-integral and quarter-point correlation from the
// displacements of the finite-element results at those points.

#include "CrkObj/crk_jint.h"

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_matprops.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/jint.h"
#include "Dgb/dgb_crk.h"
#include "Dgb/dgb_value.h"
#include "Elc/mrp.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_fem_results.h"
#include "Gbl/gbl_vldrio.h"
#include "Gsw/gsw_Hilight.h"
#include "Host/host_pending.h"
#include "Sas/sas_sgquery.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace crksup;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// Only an initial reserve: a walk with more vertices simply grows the vector.
constexpr int kMeshWalkRoom = 50;
constexpr int kMoveOffTipTries = 50;

TdgVertex
tdg(const GeoPoint &p)
{
  return {p.x, p.y, p.z};
}

// An empty list sends nothing to the display.
void
hilite(const std::vector<GeoPoint> &pts)
{
  if (pts.empty())
    return;
  std::vector<TdgVertex> v;
  v.reserve(pts.size());
  for (const GeoPoint &p : pts)
    v.push_back(tdg(p));
  gsw_hilite_pts(static_cast<int>(v.size()), v.data());
}

// A half turn about e2: e1 changes sign, e2 stays, and e3 is rebuilt from their cross product so
// that the triad remains right-handed.
LocBasis
reversed(const LocBasis &b)
{
  LocBasis r = b;
  r.e1 = scale(b.e1, -1.0f);
  r.e3 = unit(cross(r.e1, r.e2));
  return r;
}

} // namespace

// The angle is in degrees and runs from e1 towards e2 in the plane normal to the front: r = 2 and
// theta = 90 give the local point (0, 2, 0), which is then turned into global axes at p.
GeoPoint
crk_jint_ring_point(const GeoPoint &p, const LocBasis &b, float r, float theta)
{
  const double t = theta * kDegToRad;
  const GeoPoint in{static_cast<float>(r * std::cos(t)), static_cast<float>(r * std::sin(t)), 0.0f};
  GeoPoint out{};
  Crk_RotToGlobalBasis(&b, &p, &in, &out);
  return out;
}

// Layout used again when the results are read: 0 is the front point, 1-9 the ring at R/4, 10-18
// the ring at R, and 19-26 the middles of the chords between neighbouring outer points. The chord
// middles therefore lie slightly inside the circle of radius R.
void
crk_jint_rosette(const GeoPoint &p, const LocBasis &b, float R, GeoPoint pts[27])
{
  pts[0] = p;
  for (int j = 0; j < 9; j++) {
    pts[1 + j] = crk_jint_ring_point(p, b, R / 4, kJintRingAngles[j]);
    pts[10 + j] = crk_jint_ring_point(p, b, R, kJintRingAngles[j]);
  }
  for (int j = 0; j < 8; j++)
    pts[19 + j] = scale(add(pts[10 + j], pts[11 + j]), 0.5f);
}

// Uses the first five ring angles only: 0 is the front point, 1-5 the inner ring, 6-10 the outer
// ring and 11-14 the four chord middles.
void
crk_jint_half_rosette(const GeoPoint &p, const LocBasis &b, float R, GeoPoint pts[15])
{
  pts[0] = p;
  for (int j = 0; j < 5; j++) {
    pts[1 + j] = crk_jint_ring_point(p, b, R / 4, kJintRingAngles[j]);
    pts[6 + j] = crk_jint_ring_point(p, b, R, kJintRingAngles[j]);
  }
  for (int j = 0; j < 4; j++)
    pts[11 + j] = scale(add(pts[6 + j], pts[7 + j]), 0.5f);
}

// A result of 1 guarantees a front index within the allocated fronts and non-null crk_options,
// which the callers then use without a test of their own. The geometry model stays selected
// afterwards.
int
crk_jint_front(OdcObject obj, Edge *edge, int *frt)
{
  red_setmodel(GEO_MODEL);
  *frt = -1;
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  if (!p || !edge ||
      !OdcSendMsg(obj, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(frt), 0, 0, 0, 0))
    return 0;
  return *frt >= 0 && *frt < p->alloc_fronts && p->crk_options ? 1 : 0;
}

// Finds which way along e1 the crack surface lies by stepping a distance d both ways from a front
// point. One point that answers settles the whole front: if the backward step hits, all n triads
// are reversed, so that e1 points onto the crack surface everywhere.
int
crk_jint_crack_side(OdcObject obj, int frt, int n, float d, int k_last)
{
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  SifResp &r = p->sif_resp[frt];
  float t = 0.1f * p->tolerance;
  // A front of fewer than three points has no third point to try: its last one is tried.
  const int first = n > 2 ? 2 : n - 1;
  for (int k = first; k >= 0 && k <= k_last && k < n; k++) {
    Face *face = nullptr;
    if (!OdcSendMsg(obj, "getCrkFaceFromPt", OdcPtrToArg(&r.pt_list[k]),
                    OdcPtrToArg(r.edge_list[k]), OdcPtrToArg(&t), OdcPtrToArg(&face), 0, 0) ||
        !face)
      continue;
    for (int sense = 0; sense < 2; sense++) {
      GeoPoint q = add(r.pt_list[k], scale(r.loc_triad[k].e1, sense == 0 ? d : -d));
      // The step, face and trial point are set afresh for each sense, because the call receives
      // their addresses.
      float step = 0.0f;
      Face *f = face;
      if (!PtOnCrkSurface(obj, &r.pt_list[k], &t, &step, &f, &q))
        continue;
      if (sense == 1)
        for (int i = 0; i < n; i++)
          r.loc_triad[i] = reversed(r.loc_triad[i]);
      return 1;
    }
  }
  return 0;
}

int
crk_jint_fill_front_points(OdcObject obj, int frt, int *n)
{
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  lstHandle el = p->fronts[frt].frontELST;
  // The extra element keeps the buffer from being empty when the front has no edge list.
  std::vector<int> scratch(static_cast<size_t>((el ? lstSIZE(el) : 0) + 1));
  *n = 0;
  if (!OdcSendMsg(obj, "fillCrackFrontPoints", frt, OdcPtrToArg(n), OdcPtrToArg(scratch.data()), 1,
                  0, 0))
    return 0;
  *n = p->sif_resp[frt].n_sdv + 1;
  return 1;
}

// Asks for the subdivisions, the angle step and the radius in turn, then writes the ring points to
// two files. A cancelled or non-positive answer ends the call with 0, but a subdivision count
// already accepted stays in the crack options.
OdcReturnVal
GetPtsAroundCrkFrt(ODC_METHOD_PARAMS)
{
  int frt = -1;
  if (!crk_jint_front(self, static_cast<Edge *>(OdcArgToPtr(a1)), &frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  uikglobal.gbl_message(Info, "Enter number of subdivision points along crack front");
  dgbIntValue iv{p->crk_options->n_sdv, const_cast<char *>("NUMBER OF SUBDIVISIONS ALONG FRONT")};
  if (!DgbBlockingIntValue(&iv) || iv.int_value <= 0)
    return 0;
  p->crk_options->n_sdv = iv.int_value;
  uikglobal.gbl_message(Info, "Enter angular increment around the front");
  dgbFloatValue fa{45.0f, const_cast<char *>("ANGULAR INCREMENT AROUND FRONT")};
  // Written as a negated comparison so that a NaN is refused too.
  if (!DgbBlockingFloatValue(&fa) || !(fa.float_value > 0))
    return 0;
  const float dtheta = fa.float_value;
  // Counts the angles strictly between 0 and 360, leaving out the direction of the crack surface
  // itself. A step of 45 gives 315 / 45 = 7 points, from 45 to 315; a step of 200 gives 0 and is
  // refused.
  const int n_ring = static_cast<int>((360.0f - dtheta) / dtheta);
  if (n_ring <= 0)
    return 0;
  uikglobal.gbl_message(Info, "Enter radial distance from the front");
  dgbFloatValue fr{p->tolerance, const_cast<char *>("RADIAL DISTANCE FROM FRONT")};
  if (!DgbBlockingFloatValue(&fr) || !(fr.float_value > 0))
    return 0;
  const float r = fr.float_value;
  int n = 0;
  if (!crk_jint_fill_front_points(self, frt, &n))
    return 0;
  // The rings need oriented triads, so this has to run before the points are computed. The last
  // front point is not tried.
  if (!crk_jint_crack_side(self, frt, n, r, n - 2)) {
    utl_echo_printf("GetPtsAroundCrkFrt: error getting crack surface vector");
    return 0;
  }
  SifResp &s = p->sif_resp[frt];
  // One row of n_ring points for each front point. Both files are written in this order.
  std::vector<GeoPoint> ring(static_cast<size_t>(n) * n_ring);
  for (int i = 0; i < n; i++) {
    // The angle is summed in floats, so the bound on k also holds the loop inside its row if
    // rounding would admit one more angle.
    float theta = dtheta;
    for (int k = 0; theta <= 360.0f - dtheta && k < n_ring; k++, theta += dtheta)
      ring[static_cast<size_t>(i) * n_ring + k] =
          crk_jint_ring_point(s.pt_list[i], s.loc_triad[i], r, theta);
  }
  hilite(ring);
  FILE *fp = nullptr;
  // The extra characters leave room for the suffix added below.
  char fname[GBL_FILE_NAME_ROOM + 8];
  if (!gbl_getopen_outputfile("pts", &fp, fname, 1))
    return 0;
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
  fprintf(fp, "\n# %s", name ? name : "");
  fprintf(fp, "\n#\tcrack_front:  %d", frt);
  fprintf(fp, "\n\n-1 FRTCOORD\n");
  fprintf(fp, "# Crack Front Coordinates (x, y, z)\n");
  for (int i = 0; i < n; i++)
    fprintf(fp, "  %f\t%f\t%f\n", s.pt_list[i].x, s.pt_list[i].y, s.pt_list[i].z);
  fprintf(fp, "-1 END");
  fprintf(fp, "\n\n-1 LOCBASIS\n");
  fprintf(fp, "# Local Crack Front Coordinate System (e1, e2, e3)\n");
  for (int i = 0; i < n; i++) {
    const LocBasis &b = s.loc_triad[i];
    fprintf(fp, "  %f %f %f \t%f %f %f \t%f %f %f \n", b.e1.x, b.e1.y, b.e1.z, b.e2.x, b.e2.y,
            b.e2.z, b.e3.x, b.e3.y, b.e3.z);
  }
  fprintf(fp, "-1 END");
  fprintf(fp, "\n\n-1 RADIALPTS\n");
  fprintf(fp, "# Radial Points Around the Crack Front\n");
  for (int i = 0; i < n; i++) {
    fprintf(fp, "front point number %d\n", i);
    for (int k = 0; k < n_ring; k++) {
      const GeoPoint &q = ring[static_cast<size_t>(i) * n_ring + k];
      fprintf(fp, "  %f %f %f\n", q.x, q.y, q.z);
    }
  }
  fprintf(fp, "-1 END");
  fclose(fp);
  // The second file takes the first one's name plus the suffix, and names its own output by adding
  // a further one. If it cannot be opened, the points file has already been written and the call
  // still returns 0.
  std::strcat(fname, ".tul");
  fp = fopen(fname, "w");
  if (!fp) {
    printf("Error opening file %s\n", fname);
    return 0;
  }
  fprintf(fp, "cd_dump_stress_at_points\n");
  fprintf(fp, "%d\n", n * n_ring);
  for (const GeoPoint &q : ring)
    fprintf(fp, "  %f %f %f\n", q.x, q.y, q.z);
  fprintf(fp, "%s.pt_stress\n", fname);
  fclose(fp);
  return 1;
}

// ---- The rosette builders.

namespace {

// Sets the caller's count to zero before any test, so a builder that fails early reports no
// points. The accepted options replace those stored with the crack.
int
builder_start(OdcObject obj, Edge *edge, int *count, const DgbCrkJIntOpt *opt, int *frt)
{
  *count = 0;
  if (!crk_jint_front(obj, edge, frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  jint_SetPlnMode(opt->pln_mode);
  p->crk_options->n_sdv = opt->n_sdv;
  p->crk_options->plt = opt->plt;
  return 1;
}

// Crack-side search and the rosettes of the n points of the front's response arrays; the
// highlighted points are those from index `from` on (10 leaves out the point and the inner
// ring, 1 the point alone).
int
builder_end(OdcObject obj, int frt, int n, float R, int half, int from, int *count, JPts **array)
{
  // The side search may reverse the triads, so it comes before they are copied into the result and
  // used to place the rosettes.
  if (n <= 0 || !crk_jint_crack_side(obj, frt, n, R, n - 1))
    return 0;
  SifResp &s = ThreeDCrkData(obj)->sif_resp[frt];
  // The array passes to the caller. Nothing returns between here and the hand-over, and on the
  // earlier failures the caller's pointer is left as it was.
  auto *g = static_cast<JPts *>(utl_calloc(n, sizeof(JPts)));
  const int npts = half ? JINT_HALF_ROSETTE_NODES : JINT_ROSETTE_NODES;
  std::vector<GeoPoint> shown;
  for (int i = 0; i < n; i++) {
    g[i].radius = R;
    g[i].triad = s.loc_triad[i];
    if (half)
      crk_jint_half_rosette(s.pt_list[i], s.loc_triad[i], R, g[i].pts);
    else
      crk_jint_rosette(s.pt_list[i], s.loc_triad[i], R, g[i].pts);
    for (int j = from; j < npts; j++)
      shown.push_back(g[i].pts[j]);
  }
  hilite(shown);
  *count = n;
  *array = g;
  return 1;
}

// The mesh vertices of a front from its start tip: along front edges, not back along the edge
// just taken, until a crack tip or the start vertex again (bounded by the level's edges).
std::vector<Vertex *>
mesh_front_walk(ThreeDCrkPart *p, int frt)
{
  std::vector<Vertex *> out;
  out.reserve(kMeshWalkRoom);
  Vertex *start = mesh_vertex_of(p->end_bdry_vt[frt]);
  KeepLevel keep;
  set_level(MSH);
  if (!start)
    return out;
  out.push_back(start);
  // Allows one step more than there are edges at this level, so a walk that runs into a loop
  // without meeting its start vertex still ends.
  const size_t bound = level_edges().size() + 1;
  Vertex *v = start;
  Edge *taken = nullptr;
  for (size_t step = 0; step < bound; step++) {
    // With no edge taken yet, the first front edge found at the start vertex sets the direction of
    // the walk.
    Edge *next = nullptr;
    for (Edge *e : edges_at(v))
      if (e != taken && sas_GetDCedge(e) == eFrntBdry) {
        next = e;
        break;
      }
    if (!next)
      break;
    Vertex *w = other_end(next, v);
    out.push_back(w);
    // Tested after the vertex is stored, so the end tip is part of the list. A closed front of
    // four edges gives five entries, the start vertex standing both first and last.
    if (sas_GetDCvt(w) == vMixedBdry || w == start)
      break;
    taken = next;
    v = w;
  }
  return out;
}

// The unit normal of the crack face at pt through the front edge; false (pt highlighted) when
// the point has no crack face.
bool
face_normal_at(OdcObject obj, GeoPoint pt, Edge *edge, GeoPoint *n)
{
  float tol = ThreeDCrkData(obj)->tolerance;
  Face *face = nullptr;
  if (!OdcSendMsg(obj, "getCrkFaceFromPt", OdcPtrToArg(&pt), OdcPtrToArg(edge), OdcPtrToArg(&tol),
                  OdcPtrToArg(&face), 0, 0) ||
      !face) {
    hilite({pt});
    return false;
  }
  sgCoordSys sys{};
  // A null normal is not a failure here: mesh_frame recognises it and takes over the frame of the
  // point before.
  if (!sgUnitTriadAtPt(face, &pt, &sys))
    sys.n3 = GeoPoint{0, 0, 0};
  *n = sys.n3;
  return true;
}

// The geometry front edge of a mesh vertex: its parent edge, or the first front edge at its
// parent vertex.
Edge *
geo_front_edge_of(Vertex *v)
{
  const sasTopEntity t = geo_parent(v);
  if (t.type == EDGE)
    return t.top.e;
  // A mesh vertex lying on a geometry vertex has no single parent edge, so the front edges meeting
  // there are searched at the geometry level.
  if (t.type == VERTEX && t.top.v) {
    KeepLevel keep;
    set_level(GEO);
    for (Edge *e : edges_at(t.top.v))
      if (sas_GetDCedge(e) == eFrntBdry)
        return e;
  }
  return nullptr;
}

// e2 from the face normal (the previous one where it is null), e3 given, e1 = e2 x e3.
bool
mesh_frame(SifResp &s, int i, const GeoPoint &normal, const GeoPoint &tangent)
{
  const float null_tol = 0.01f;
  GeoPoint n = normal;
  // The first point has no predecessor to borrow e2 from, so a null normal there fails the whole
  // build.
  if (GeoNullVec(&n, &null_tol)) {
    if (i == 0)
      return false;
    n = s.loc_triad[i - 1].e2;
  }
  // Both e2 and e3 must be in place before the call that derives e1 from them.
  s.loc_triad[i].e2 = n;
  s.loc_triad[i].e3 = unit(tangent);
  GetSurfVector(&s.loc_triad[i]);
  return true;
}

} // namespace

// Samples the geometry front at the requested subdivisions, giving one rosette more than there are
// subdivisions. Its frames come from the front's own filled response, unlike the two mesh-based
// builders, which make theirs with mesh_frame.
int
GetFEMJIntegralPts_GeomPt(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt)
{
  int frt = -1, n = 0;
  if (!builder_start(obj, edge, count, opt, &frt) || !crk_jint_fill_front_points(obj, frt, &n))
    return 0;
  return builder_end(obj, frt, n, opt->radius, 0, 10, count, array);
}

// Places one rosette at each vertex of the mesh front. The mesh decides the number of points, so
// the subdivisions asked for are replaced: five vertices give n_sdv = 4. Old response arrays are
// released before new ones are allocated for n points.
int
GetFEMJIntegralPts_Node(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt)
{
  int frt = -1;
  if (!builder_start(obj, edge, count, opt, &frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  if (p->sif_resp[frt].n_sdv != 0)
    FreeSifResp(obj, frt);
  const std::vector<Vertex *> verts = mesh_front_walk(p, frt);
  const int n = static_cast<int>(verts.size());
  if (n < 2)
    return 0;
  p->crk_options->n_sdv = n - 1;
  if (!AllocSifResp(obj, frt, n))
    return 0;
  SifResp &s = p->sif_resp[frt];
  // Positions are collected first because the tangent at a point needs the neighbour after it as
  // well.
  std::vector<GeoPoint> at(verts.size());
  for (int i = 0; i < n; i++)
    at[i] = xyz(verts[i]);
  for (int i = 0; i < n; i++) {
    s.pt_list[i] = at[i];
    s.edge_list[i] = geo_front_edge_of(verts[i]);
    GeoPoint normal{};
    if (!s.edge_list[i] || !face_normal_at(obj, at[i], s.edge_list[i], &normal))
      return 0;
    // The ends use their single chord, inner points the sum of the two adjoining ones. With points
    // at 0, 1 and 3 on a line the middle one gets 1 + 2 = 3; mesh_frame then scales it to unit
    // length.
    const GeoPoint t = i == 0       ? sub(at[1], at[0])
                       : i == n - 1 ? sub(at[n - 1], at[n - 2])
                                    : add(sub(at[i], at[i - 1]), sub(at[i + 1], at[i]));
    if (!mesh_frame(s, i, normal, t))
      return 0;
  }
  return builder_end(obj, frt, n, opt->radius, 0, 0, count, array);
}

// Places one rosette halfway along each mesh front edge, so five walked vertices give four points.
// The edge's own chord serves as the tangent.
int
GetFEMJIntegralPts_MidElem(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt)
{
  int frt = -1;
  if (!builder_start(obj, edge, count, opt, &frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(obj);
  if (p->sif_resp[frt].n_sdv != 0)
    FreeSifResp(obj, frt);
  const std::vector<Vertex *> verts = mesh_front_walk(p, frt);
  const int n = static_cast<int>(verts.size()) - 1;
  if (n < 1)
    return 0;
  p->crk_options->n_sdv = n;
  if (!AllocSifResp(obj, frt, n))
    return 0;
  SifResp &s = p->sif_resp[frt];
  for (int i = 0; i < n; i++) {
    const GeoPoint a = xyz(verts[i]), b = xyz(verts[i + 1]);
    s.pt_list[i] = scale(add(a, b), 0.5f);
    Edge *me = nullptr;
    {
      // The inner scope ends the work at mesh level before the parent of the edge is looked up.
      KeepLevel keep;
      set_level(MSH);
      if (!EdgesBtwnTips(verts[i], verts[i + 1], &me) || !me)
        return 0;
    }
    const sasTopEntity t = geo_parent(me);
    // A mesh edge that does not lie on a geometry edge stops the build, since the face normal is
    // found through that geometry edge.
    if (t.type != EDGE || !t.top.e)
      return 0;
    s.edge_list[i] = t.top.e;
    GeoPoint normal{};
    if (!face_normal_at(obj, s.pt_list[i], s.edge_list[i], &normal) ||
        !mesh_frame(s, i, normal, sub(b, a)))
      return 0;
  }
  return builder_end(obj, frt, n, opt->radius, 0, 0, count, array);
}

OdcReturnVal
GetFEMJIntegralPts(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *count = static_cast<int *>(OdcArgToPtr(a2));
  auto *array = static_cast<JPts **>(OdcArgToPtr(a3));
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!p || !p->crk_options || !count || !array)
    return 0;
  // The dialog starts with a radius a little above the tolerance: 0.5 offers 0.6. The location
  // choice it returns selects the builder below.
  DgbCrkJIntOpt opt{0, p->crk_options->n_sdv, 1.2f * p->tolerance, 1, 0};
  if (!DgbBlockingCrkJIntOpt(&opt) || opt.n_sdv <= 0 || !(opt.radius > 0))
    return 0;
  switch (opt.loc_opt) {
  case 0:
    return GetFEMJIntegralPts_MidElem(self, edge, count, array, &opt);
  case 1:
    return GetFEMJIntegralPts_GeomPt(self, edge, count, array, &opt);
  case 2:
    return GetFEMJIntegralPts_Node(self, edge, count, array, &opt);
  default:
    return 0;
  }
}

// Builds half rosettes at the geometry front points whatever location the dialog returns. The
// front is looked up once before the dialog, because its opening values come from crk_options, and
// again in builder_start.
OdcReturnVal
SymCrkGetFEMJIntegralPts(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *count = static_cast<int *>(OdcArgToPtr(a2));
  auto *array = static_cast<JPts **>(OdcArgToPtr(a3));
  if (!count || !array)
    return 0;
  *count = 0;
  int frt = -1;
  if (!crk_jint_front(self, edge, &frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  DgbCrkJIntOpt opt{0, p->crk_options->n_sdv, p->tolerance, 1, 1};
  if (!DgbBlockingCrkJIntOpt(&opt) || opt.n_sdv <= 0 || !(opt.radius > 0))
    return 0;
  int n = 0;
  if (!builder_start(self, edge, count, &opt, &frt) || !crk_jint_fill_front_points(self, frt, &n))
    return 0;
  return builder_end(self, frt, n, opt.radius, 1, 1, count, array);
}

// ---- The J-integral from the finite-element results.

namespace {

// Reads the displacements at each rosette point, turns them into the local frame and passes each
// rosette to the integral. The entries of g are converted in place, so an array from the builders
// serves for one run; n must not exceed its length.
int
compute_fem_jintegral(OdcObject self, Edge *edge, int n, JPts *g, bool sym)
{
  int frt = -1;
  if (!crk_jint_front(self, edge, &frt) || n <= 0 || !g)
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  float L = 0.0f;
  // L stays 0 if the message sets no length; the positions along the front are then left at 0
  // instead of being divided by it.
  OdcSendMsg(self, "crackFrontLength", OdcPtrToArg(edge), OdcPtrToArg(&L), 0, 0, 0, 0);
  const GeoPoint v = xyz(p->end_bdry_vt[frt]);
  elcHandle *mrp = nullptr;
  if (!gbl_fem_get_mrp(&mrp) || !mrp)
    return 0;
  float tol = mrp->tol > 0 ? mrp->tol : 0.01f;
  // K1 and K2 hold the first two modes from the integral, K3 and K4 the same two from displacement
  // correlation; K3 is not the third mode. Points without a result keep the initial zero.
  std::vector<float> K1(n), K2(n), K3(n), K4(n);
  SifResp &s = p->sif_resp[frt];
  const int npts = sym ? JINT_HALF_ROSETTE_NODES : JINT_ROSETTE_NODES;
  // The positions are stored with the front only if its array exists and has at least n places, as
  // the response may have been sized for another count.
  const bool room = s.csi && s.n_sdv + 1 >= n;
  float csi = 0.0f;
  GeoPoint prev = v;
  for (int i = 0; i < n; i++) {
    JPts &j = g[i];
    // Copied because pts[0] is overwritten with local coordinates below, while the material lookup
    // and the distances along the front need the global point.
    const GeoPoint P = j.pts[0];
    // The builders left e1 pointing onto the crack surface; this turns it to point ahead of the
    // front.
    j.triad = reversed(j.triad);
    CrkPointMat m{};
    if (!Crk_MatProps(self, edge, P, &m.mtype, m.emod, m.nu, m.gmod, m.kic, m.angles, &m.temp))
      return 0;
    int failed = 0;
    for (int k = 0; k < npts; k++) {
      // In the full rosette the first and last angles of both rings, points 1 and 10, then 9 and
      // 18, carry query flags of their own. The half rosette uses 1 throughout.
      int flag = 1;
      if (!sym)
        flag = k == 1 || k == 10 ? 3 : k == 9 || k == 18 ? 4 : 1;
      // Room for every value the query can write: the node values, then the element-node ones.
      float vals[MRP_MAX_NODE_VALUES + MRP_MAX_ELEM_VALUES] = {};
      // The query takes the global point, so it must come before the rotation that overwrites it.
      if (!mrpQuery(mrp, j.pts[k], &tol, vals, flag, 1))
        failed++;
      j.dsp[k] = {vals[0], vals[1], vals[2]};
      GeoPoint q{};
      Crk_RotToLocBasis(&j.triad, &j.pts[k], &q);
      j.pts[k] = q;
      Crk_RotToLocBasis(&j.triad, &j.dsp[k], &q);
      j.dsp[k] = q;
    }
    // One failed query drops the whole rosette: its values stay 0, but the loop goes on and the
    // call still returns 1.
    if (failed == 0) {
      if (sym) {
        double G[1], K[1], DC[1];
        T6Jintegral_Sym(j.pts, j.dsp, m.emod[0], m.nu[0], j.radius, G, K, DC);
        K1[i] = static_cast<float>(std::fabs(K[0]));
        K3[i] = static_cast<float>(DC[0]);
      } else {
        double G[2], K[3], DC[3];
        T6Jintegral(j.pts, j.dsp, m.emod[0], m.nu[0], j.radius, G, K, DC);
        K1[i] = static_cast<float>(K[0]);
        K2[i] = static_cast<float>(K[1]);
        K3[i] = static_cast<float>(DC[0]);
        K4[i] = static_cast<float>(DC[1]);
      }
    }
    // Running distance along the front as a fraction of L, starting with the gap from the front's
    // first vertex. With L = 10, a gap of 1 and a spacing of 2, the points get 0.1, 0.3 and 0.5.
    if (L > 0)
      csi = i == 0 ? dist(P, v) / L : csi + dist(P, prev) / L;
    prev = P;
    if (!sym && i == n - 1 && csi > 1.0f)
      csi = 1.0f;
    if (room)
      s.csi[i] = csi;
  }
  if (p->crk_options->plt) {
    const float *x = room ? s.csi : nullptr;
    std::vector<float> own(n);
    if (!x) {
      // Without stored positions the plot spaces the points evenly, 0, 0.25, 0.5, 0.75 and 1 for
      // five. A single point is put at 0, which avoids dividing by n - 1 = 0.
      for (int i = 0; i < n; i++)
        own[i] = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
      x = own.data();
    }
    if (sym) {
      const char *name =
          reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
      Crk_PlotKs(0, 1, n, K1.data(), x, name ? name : "", frt, 0);
      Crk_PlotKs(0, 1, n, K3.data(), x, "Displacement Correlation", frt, 0);
    } else {
      Crk_PlotKs(0, 2, n, K2.data(), x, "Equivalent Domain (Slice) Integral", frt, 1);
      Crk_PlotKs(0, 1, n, K1.data(), x, "Equivalent Domain (Slice) Integral", frt, 1);
      Crk_PlotKs(0, 2, n, K4.data(), x, "Quarter Point Displacement Correlation", frt, 1);
      Crk_PlotKs(0, 1, n, K3.data(), x, "Quarter Point Displacement Correlation", frt, 1);
    }
  }
  return 1;
}

} // namespace

OdcReturnVal
ComputeFEMJIntegral(ODC_METHOD_PARAMS)
{
  return compute_fem_jintegral(self, static_cast<Edge *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                               static_cast<JPts *>(OdcArgToPtr(a3)), false);
}

OdcReturnVal
SymCrkComputeFEMJIntegral(ODC_METHOD_PARAMS)
{
  return compute_fem_jintegral(self, static_cast<Edge *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                               static_cast<JPts *>(OdcArgToPtr(a3)), true);
}

// Slides a trial point along the edge until the ring of 15 points around it lies in the solid. The
// results are ring and triad; pt is only the starting place and is not changed. The first move
// comes before the first test, so even a ring that starts inside is shifted once.
int
MovePtOffTip(
    GeoPoint *pt, LocBasis *triad, Edge *edge, GeoPoint *ring, double radius, double sdv_len)
{
  GeoPoint o = *pt;
  const float ell = segLength(edge);
  if (!(ell > 0))
    return 0;
  for (int tries = 0; tries < kMoveOffTipTries; tries++) {
    float rho = 0.0f;
    segRatioAtPt(edge, &o, &rho);
    GeoPointPar c = 0;
    segParCenter(edge, &c);
    // The length ratio is mapped onto a parameter running from 0 to twice the centre value.
    GeoPointPar u = rho * 2 * c;
    // Each move is 2% of the subdivision length, expressed in that parameter: sdv_len = 5, ell =
    // 10 and c = 0.5 give 0.01. It is added below the centre and subtracted above it, so the point
    // heads away from the nearer end.
    const GeoPointPar du = static_cast<GeoPointPar>(0.02 * sdv_len / ell * 2 * c);
    u = u < c ? u + du : u - du;
    segPtAtPar(edge, &u, &o);
    sgCoordSys sys{};
    segLocalSys(edge, &u, &sys);
    LocBasis b = *triad;
    b.e2 = sys.n3;
    // The curve's own axes can point either way; comparing them with the previous triad keeps e3
    // and e1 from flipping between moves.
    b.e3 = dot(sys.n1, triad->e3) < 0 ? scale(sys.n1, -1.0f) : sys.n1;
    const GeoPoint e1 = cross(sys.n3, sys.n1);
    b.e1 = dot(e1, triad->e1) < 0 ? scale(e1, -1.0f) : e1;
    *triad = b;
    bool inside = true;
    // After the first point outside, only the region checks stop; the ring is still filled to the
    // end, so it is complete even when the call gives up.
    for (int k = 0; k < 15; k++) {
      ring[k] = crk_jint_ring_point(o, b, static_cast<float>(radius), kJintTulAngles[k]);
      Region *r = nullptr;
      if (inside && !gbl_chk_region(GEO, &ring[k], &r))
        inside = false;
    }
    if (inside)
      return 1;
  }
  printf("MovePtOffTip: the ring of points stays outside the solid after %d moves.\n",
         kMoveOffTipTries);
  return 0;
}
