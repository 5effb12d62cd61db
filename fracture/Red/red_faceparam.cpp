// Construction parameters of new faces (corner parameters, construction point and normal per
// face type), the normal of an existing face from its loops, and the least-squares plane of a
// geometry-level face.

#include "Red/red_facefunc.h"

#include "Red/red_config.h"

#include "Err/err_pckg.h"
#include "Red/red_gensurf.h"
#include "Red/red_geom_int.h"
#include "Sas/sas_defs.h"

#include <cmath>
#include <vector>

namespace {

// Messages go out at information level and without a parameter. The functions below signal the
// failure itself by returning 0.
void
report(const char *mnemonic)
{
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

// Compares each axis on its own, so the accepted region is a box and not a sphere: two points may
// lie up to about 1.73 times tol apart and still match. A NaN coordinate makes the result false.
bool
matches(const GeoPoint &a, const GeoPoint &b, float tol)
{
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

void
set_map(Map_pnt *mp, const GeoPoint &p, float u, float v)
{
  mp->x = p.x;
  mp->y = p.y;
  mp->z = p.z;
  mp->u = u;
  mp->v = v;
}

// Writes *normal in both cases, with the zero vector on failure, so a caller that ignores the
// return value still reads a defined vector.
int
normal_of(int n, const GeoPoint *pts, GeoPoint *normal)
{
  GeoPoint nrm;
  if (GeoPolyNormal(&n, pts, &nrm) != GeoValid) {
    *normal = GeoPoint{0, 0, 0};
    return 0;
  }
  *normal = nrm;
  return 1;
}

// Walks the comparison sequence: each candidate is compared with the next unmatched corner;
// `corner` marks candidates that must match.
struct Matcher {
  Tplgy_pts *vts;
  Map_pnt *coords;
  float tol;
  int next = 0;
  bool full = false; ///< a point was offered with every corner placed

  bool offer(const GeoPoint &p, float u, float v)
  {
    // With all corners placed there is nothing left to compare, and coords has no entry for a
    // further one. The surplus point is only noted in full, and red_vtxparvalbspl decides whether
    // it matters.
    if (next >= vts->n_verts) {
      full = true;
      return false;
    }
    // A miss leaves next where it is, so the same corner waits for the following candidate. The
    // corners must therefore come in the order of the walk.
    if (!matches(red_geom_pt(vts->points, next), p, tol))
      return false;
    set_map(&coords[next], p, u, v);
    ++next;
    return true;
  }
};

} // namespace

// ---- Corner parameters ----

int
red_vtxparvalplan(Tplgy_pts *vts, Intrp_pts *, Map_pnt *coords)
{
  GeoNormPlane frame;
  int n = vts->n_verts;
  const GeoPoint *pts = reinterpret_cast<const GeoPoint *>(vts->points);
  if (n < 3 || GeoGenPoly(&n, pts, &frame) != GeoValid) {
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  // The coordinates of a corner are stored before its plane test, so after a NON_PLANAR_POLYGON
  // failure the front part of coords has been written.
  for (int i = 0; i < n; ++i) {
    const GeoPoint p = pts[i];
    coords[i].x = p.x;
    coords[i].y = p.y;
    coords[i].z = p.z;
    if (GeoIsOnPlane(&p, &frame) != GeoTrue) {
      report("NON_PLANAR_POLYGON");
      return 0;
    }
    GeoPoint d;
    GeoDiffVec(&p, &frame.a, &d);
    // The parameters are the offset from the frame's point a, projected on the two frame axes. A
    // corner that coincides with a gets (0, 0).
    coords[i].u = GeoDotProd(&d, &frame.u);
    coords[i].v = GeoDotProd(&d, &frame.v);
  }
  return 1;
}

// Goes once round the border of the grid and pairs its points with the corners in vts, which must
// start at grid point (0, 0) and run in the same sense. With np = 2 and mp = 3 the indices offered
// are 0, 3, 6, then 9, 10, then 11, 8, 5, then 2, 1. Vertices may also sit on border points
// between the four grid corners.
int
red_vtxparvalbspl(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  if (np < 1 || mp < 1 || !pts->points) {
    report("CORNER_ISNOT_VERT");
    return 0;
  }
  GeoSurfPar step;
  red_gen_bsplstepsize(vts, pts, &step);
  auto grid = [&](int i, int j) { return red_geom_pt(pts->points, w * j + i); };
  const GeoPoint g00 = grid(0, 0), g10 = grid(1, 0), g01 = grid(0, 1);
  // The tolerance follows the size of the patch, taken from the first grid step in each direction:
  // steps of 1 and 3 give 0.002.
  Matcher match{vts, coords, 0.0005f * (GeoDist(&g00, &g10) + GeoDist(&g00, &g01))};
  const float su = step.u, sv = step.v;
  const float fnp = static_cast<float>(np), fmp = static_cast<float>(mp);

  // The four sides in turn; the first point of each is a corner.
  for (int side = 0; side < 4; ++side) {
    const int len = side % 2 == 0 ? mp : np;
    for (int k = 0; k < len; ++k) {
      int i, j;
      switch (side) {
      case 0:
        i = 0, j = k;
        break;
      case 1:
        i = k, j = mp;
        break;
      case 2:
        i = np, j = mp - k;
        break;
      default:
        i = np - k, j = 0;
        break;
      }
      float u = static_cast<float>(i) * su, v = static_cast<float>(j) * sv;
      if (i == np)
        u = fnp * su;
      if (j == mp)
        v = fmp * sv;
      const bool hit = match.offer(grid(i, j), u, v);
      // On the first three sides a surplus point means that a later grid corner can no longer find
      // its vertex. With the switch off, the same input ends at the corner test below under the
      // other message. On the fourth side, points after the last vertex are normal.
      if (red_vtxpar_stops_when_placed && side < 3 && match.full) {
        report("WRNG_NUMB_TOPOL_PT");
        return 0;
      }
      if (k == 0 && !hit) {
        report("CORNER_ISNOT_VERT");
        return 0;
      }
    }
  }
  // A vertex that met no border point stops the matcher there, and the vertices after it stay
  // unplaced too.
  if (match.next != vts->n_verts) {
    report("WRNG_NUMB_TOPOL_PT");
    return 0;
  }
  return 1;
}

// The ten points form a triangle in rows of 4, 3, 2 and 1. kWalk goes round its border and leaves
// out index 5, the one inner point. Index 8 is in row 2 at place 1, so it gets u = 2/3 and v =
// 1/3.
int
red_vtxparvalbzie(Tplgy_pts *vts, Intrp_pts *pts, Map_pnt *coords)
{
  static constexpr int kWalk[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  static constexpr int kRow[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 3};
  static constexpr int kRowStart[4] = {0, 4, 7, 9};
  if (!pts->points || pts->n < 10) {
    report("CORNER_ISNOT_VERT");
    return 0;
  }
  const GeoPoint p0 = red_geom_pt(pts->points, 0), p1 = red_geom_pt(pts->points, 1),
                 p4 = red_geom_pt(pts->points, 4);
  Matcher match{vts, coords, 0.0005f * (GeoDist(&p0, &p1) + GeoDist(&p0, &p4))};
  for (int idx : kWalk) {
    const int r = kRow[idx], k = idx - kRowStart[r];
    const bool hit = match.offer(red_geom_pt(pts->points, idx), static_cast<float>(r) / 3.0f,
                                 static_cast<float>(k) / 3.0f);
    // Indices 0, 3 and 9 are the tips of the triangle, and each has to be a vertex. The other six
    // border points may pass unmatched.
    if ((idx == 0 || idx == 3 || idx == 9) && !hit) {
      report("CORNER_ISNOT_VERT");
      return 0;
    }
  }
  return 1;
}

// ---- Construction points ----

void
red_constrpntplan(Tplgy_pts *vts, Intrp_pts *, GeoPoint *cnstrpt)
{
  int n = vts->n_verts;
  if (n < 1) {
    *cnstrpt = GeoPoint{0, 0, 0};
    return;
  }
  GeoCentroid(&n, reinterpret_cast<const GeoPoint *>(vts->points), cnstrpt);
}

// Averages the grid points around the middle. An odd count has no middle point, so its two
// neighbours are used: np = 3 and mp = 4 give i = 1 and 2 with j = 2 twice. With both counts even,
// all four entries are the same point.
void
red_constrpntbspl(Tplgy_pts *, Intrp_pts *pts, GeoPoint *cnstrpt)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  const int i0 = np / 2, j0 = mp / 2, i1 = i0 + np % 2, j1 = j0 + mp % 2;
  const GeoPoint q[4] = {
      red_geom_pt(pts->points, w * j0 + i0), red_geom_pt(pts->points, w * j0 + i1),
      red_geom_pt(pts->points, w * j1 + i0), red_geom_pt(pts->points, w * j1 + i1)};
  int four = 4;
  GeoCentroid(&four, q, cnstrpt);
}

void
red_constrpntbzie(Tplgy_pts *, Intrp_pts *pts, GeoPoint *cnstrpt)
{
  *cnstrpt = red_geom_pt(pts->points, 5);
}

// ---- Construction normals ----

int
red_constrnormplan(Tplgy_pts *vts, Intrp_pts *, GeoPoint *normal)
{
  if (vts->n_verts < 3 ||
      !normal_of(vts->n_verts, reinterpret_cast<const GeoPoint *>(vts->points), normal)) {
    *normal = GeoPoint{0, 0, 0};
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}

namespace {

// The unit normal of the least-squares plane of the construction points, where the
// configuration tries that first.
bool
lstsqr_normal(int ok, const GeoNormPlane &plane, GeoPoint *normal)
{
  if (!red_constrnorm_fits_plane || ok != 1)
    return false;
  *normal = plane.n;
  // A zero vector is passed on as it is, since it cannot be scaled to unit length.
  if (GeoVecLen(normal) > 0.0f)
    GeoVecNormalize(normal, normal);
  return true;
}

} // namespace

int
red_constrnormbspl(Tplgy_pts *, Intrp_pts *pts, GeoPoint *normal)
{
  const int np = pts->n, mp = pts->m, w = np + 1;
  if (red_constrnorm_fits_plane) {
    int n = np, m = mp;
    GeoNormPlane plane{};
    if (lstsqr_normal(
            spl_get_qua_lstsqrplane(&n, &m, reinterpret_cast<GeoPoint *>(pts->points), &plane),
            plane, normal))
      return 1;
  }
  // The second way takes a quadrilateral from grid point (0, 0) to three quarters of each
  // direction, rounded up: a count of 4 gives 3, and 5 gives 4. Its points run along j first, and
  // that order fixes the side the normal points to.
  const int ci = static_cast<int>(std::ceil(0.75f * static_cast<float>(np)));
  const int cj = static_cast<int>(std::ceil(0.75f * static_cast<float>(mp)));
  const GeoPoint q[4] = {red_geom_pt(pts->points, 0), red_geom_pt(pts->points, w * cj),
                         red_geom_pt(pts->points, w * cj + ci), red_geom_pt(pts->points, ci)};
  // The object has to live until normal_of has returned. It does, because the return expression is
  // evaluated before locals are destroyed.
  RedTightTolerance tight;
  return normal_of(4, q, normal);
}

int
red_constrnormbzie(Tplgy_pts *, Intrp_pts *pts, GeoPoint *normal)
{
  if (red_constrnorm_fits_plane) {
    GeoNormPlane plane{};
    if (lstsqr_normal(spl_get_tri_lstsqrplane(reinterpret_cast<GeoPoint *>(pts->points), &plane),
                      plane, normal))
      return 1;
  }
  const GeoPoint q[4] = {red_geom_pt(pts->points, 1), red_geom_pt(pts->points, 3),
                         red_geom_pt(pts->points, 8), red_geom_pt(pts->points, 5)};
  RedTightTolerance tight;
  return normal_of(4, q, normal);
}

// ---- Normal of an existing face ----

int
red_faceconstrnorm(Face *f, GeoPoint *normal)
{
  // The vertices of all loops go into one list, which is handed over as a single polygon. A loop
  // that consists of a vertex use adds nothing.
  std::vector<GeoPoint> pts;
  if (f && f->ffu_ptr && f->ffu_ptr->fulu_ptr) {
    // Bounds both ring walks, so a ring that never comes back to its start still ends.
    constexpr int kMaxWalk = 1 << 24;
    Loopuse *lu0 = f->ffu_ptr->fulu_ptr, *lu = lu0;
    int nl = 0;
    do {
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr) {
        Edgeuse *eu0 = lu->dwn.lueu_ptr, *eu = eu0;
        int ne = 0;
        do {
          GeoPoint p;
          red_geom_vertex_xyz(eu->euvu_ptr->vuv_ptr, &p);
          pts.push_back(p);
          eu = eu->fwd.lueu_cw;
        } while (eu && eu != eu0 && ++ne < kMaxWalk);
      }
      lu = lu->fulu_next;
    } while (lu && lu != lu0 && ++nl < kMaxWalk);
  }
  if (pts.size() < 3 || !normal_of(static_cast<int>(pts.size()), pts.data(), normal)) {
    *normal = GeoPoint{0, 0, 0};
    report("NULL_FACEFNC_NORMAL");
    return 0;
  }
  return 1;
}

int
red_facefunc_get_order(
    Fgeomdesc_attr *fdesc, Geo_type f_type, GeoSurfPar *par0, GeoSurfPar *par1, int *order)
{
  switch (f_type) {
  case PLAN_FACE:
    *order = 1;
    return 1;
  case BZIE_FACE:
    *order = 3;
    return 1;
  case BSPL_FACE: {
    if (!fdesc || !fdesc->data)
      return 0;
    const Spl_qua *qua = reinterpret_cast<const Spl_qua *>(fdesc->data);
    // The direction with the larger parameter change picks the order, and a tie goes to m + 1.
    // From (0, 0) to (1, 3) the change in v is larger, so the result is n + 1.
    const bool more_in_v = std::fabs(par1->v - par0->v) > std::fabs(par1->u - par0->u);
    *order = more_in_v ? qua->n + 1 : qua->m + 1;
    return 1;
  }
  default:
    return 0;
  }
}
