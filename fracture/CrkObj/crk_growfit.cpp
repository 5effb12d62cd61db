// The new front of a growth step fitted to the model: a smooth curve through the scattered new
// points (one polynomial, polynomial pieces, or a closed Hermite curve), its points classified
// into the model's regions, and its ends placed on the model surfaces where the curve crosses
// them.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_grow_int.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_sup_int.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_params.h"
#include "Gbl/gbl_chk.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace crksup;

namespace {

// The front being fitted: its record, its geometry and the faces at its tips.
struct FitFront {
  OdcObject crk;
  int frt;
  SifResp *r;
  int n;     ///< points
  int n_sdv; ///< steps
  float ctol;
  std::vector<Face *> tip_faces;
};

Region *
free_region()
{
  KeepLevel keep;
  set_level(GEO);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  return m ? m->mr_ptr : nullptr;
}

bool
located(const SifResp *r, int i)
{
  return r->fit_pts[i].pt.face || r->fit_bdry[i];
}

void
unlocate(SifResp *r, int i)
{
  r->fit_pts[i].pt.face = nullptr;
  r->fit_bdry[i] = CrkFalse;
}

// The fitted points into fit_pts with their regions (and the faces they lie on); the number of
// distinct regions, 0 when the first point lies in no region.
int
classify(FitFront &f, std::vector<GeoPoint> &fitted)
{
  float tol = 0.1f * f.ctol;
  for (int i = 0; i < f.n; i++)
    f.r->fit_bdry[i] = CrkFalse;
  int n_reg = 0;
  if (!gbl_chk_PtsInSameReg(GEO, f.n, fitted.data(), &tol, f.r->fit_pts, &n_reg, 1))
    return 0;
  return n_reg > 0 ? n_reg : 1;
}

// Points that fall into several regions of a one-region model are put into that region, in
// batch runs and when the user agrees.
void
force_single_region(FitFront &f, int n_reg)
{
  int model_regions = 0;
  Region *only = nullptr;
  {
    KeepLevel keep;
    set_level(GEO);
    gbl_chk_NumReg(&model_regions, &only);
  }
  if (n_reg == 1 || model_regions != 1 || !only)
    return;
  uikglobal.gbl_message(Info, "Points in multiple regions.");
  bool force = batch_run != 0;
  if (!force) {
    const char *lines[] = {"New crack front points fall in multiple regions.",
                           "Force all points into single region ?", nullptr};
    const char *labels[] = {"Yes", "No", nullptr};
    force = DgbBlockingMessage(lines, labels) == 0;
  }
  if (force)
    for (int i = 0; i < f.n; i++)
      f.r->fit_pts[i].reg = only;
}

bool
one_region(const FitFront &f)
{
  for (int i = 1; i < f.n; i++)
    if (f.r->fit_pts[i].reg != f.r->fit_pts[0].reg)
      return false;
  return true;
}

// Where the polynomial meets a surface in the window: the faces at the tips first, then all.
bool
poly_hit(
    FitFront &f, int order, GeoPoint *coefs, float sp, float fp, int side, Map_pnt *pt, float *par)
{
  float a = sp, b = fp;
  if (!f.tip_faces.empty() &&
      PolyIntsctSurfAtPar(GEO, order, coefs, &f.ctol, &a, &b, side, pt, par,
                          static_cast<int>(f.tip_faces.size()), f.tip_faces.data()))
    return true;
  a = sp;
  b = fp;
  return PolyIntsctSurfAtPar(GEO, order, coefs, &f.ctol, &a, &b, side, pt, par, 0, nullptr) != 0;
}

void
place(SifResp *r, int i, const Map_pnt &pt, Region *reg)
{
  r->fit_pts[i].pt = pt;
  r->fit_pts[i].reg = reg;
  r->fit_bdry[i] = CrkFalse;
}

// Moves the located ends of a single-region fit to the points nearest the intersections:
// entries beyond the intersection become free.
void
move_ends(
    FitFront &f, Region *outer, bool have_start, float start_par, bool have_end, float end_par)
{
  SifResp *r = f.r;
  const int n = f.n;
  const float h = 1.0f / (2.0f * static_cast<float>(n));
  auto make_free = [&](int i) {
    unlocate(r, i);
    r->fit_pts[i].reg = outer;
  };
  for (int k = 0; have_start && k + 1 < n; k++) {
    const float at = static_cast<float>(k) / static_cast<float>(n);
    if (start_par <= at)
      break;
    if (start_par > at + h && located(r, k)) {
      r->fit_pts[k + 1] = r->fit_pts[k];
      r->fit_bdry[k + 1] = r->fit_bdry[k];
      make_free(k);
    }
  }
  for (int k = n; have_end && k >= 2; k--) {
    const float at = static_cast<float>(k) / static_cast<float>(n);
    if (at <= end_par)
      break;
    if (at - h > end_par && located(r, k - 1)) {
      r->fit_pts[k - 2] = r->fit_pts[k - 1];
      r->fit_bdry[k - 2] = r->fit_bdry[k - 1];
      make_free(k - 1);
    }
  }
}

// Of two consecutive entries on one face only the first stays located.
void
drop_repeated_faces(SifResp *r, int n)
{
  for (int i = 0; i + 1 < n; i++)
    if (r->fit_pts[i].pt.face && r->fit_pts[i + 1].pt.face == r->fit_pts[i].pt.face)
      r->fit_pts[i + 1].pt.face = nullptr;
}

bool
fit_open(FitFront &f, int order)
{
  SifResp *r = f.r;
  const int n = f.n;
  const float ns = static_cast<float>(f.n_sdv);
  std::vector<GeoPoint> coefs(static_cast<size_t>(order + 1)), fitted(static_cast<size_t>(n));
  if (order < 0 || !FitPolyToCoords(order, n, r->new_pts, coefs.data()))
    return false;
  EvaluatePolyAll(n, order, coefs.data(), fitted.data());
  const int n_reg = classify(f, fitted);
  if (!n_reg)
    return false;
  force_single_region(f, n_reg);
  Region *const outer = free_region();
  const bool single = one_region(f);
  bool have_start = false, have_end = false;
  float start_par = 0, end_par = 1;
  int start = 0;
  while (start < n) {
    Region *reg = r->fit_pts[start].reg;
    int end = start;
    while (end < n - 1 && r->fit_pts[end + 1].reg == reg)
      end++;
    const int next = end + 1;
    // end: the first point of the next run, or the last point of the front.
    if (end < n - 1)
      end++;
    if (reg != outer && end - start > 1) {
      float sp, fp;
      int side;
      if (single) {
        sp = -1;
        fp = 0.45f;
        side = 0;
      } else if (start == 0) {
        sp = -0.5f;
        fp = 3 / ns;
        side = 0;
      } else {
        sp = static_cast<float>(start - 1) / ns;
        fp = static_cast<float>(start + 1) / ns;
        side = 1;
      }
      Map_pnt hit{};
      float par = 0;
      bool found_start = poly_hit(f, order, coefs.data(), sp, fp, side, &hit, &par);
      if (found_start && single) {
        have_start = true;
        start_par = par;
      }
      if (!found_start)
        found_start = IntsctAnySurf(&r->pt_list[start], &r->ext[start], &r->loc_triad[start], &hit);
      if (found_start)
        place(r, start, hit, reg);

      if (end != n - 1)
        end--;
      if (single) {
        sp = 0.55f;
        fp = 2.0f;
        side = 1;
      } else if (end < n - 2) {
        sp = static_cast<float>(end - 2) / ns;
        fp = static_cast<float>(end + 2) / ns;
        side = 0;
      } else {
        sp = 1 - 3 / ns;
        fp = 1.4f;
        side = 1;
      }
      const int finish = 1 < end && end < n - 1 ? end - 1 : end;
      bool found_end = poly_hit(f, order, coefs.data(), sp, fp, side, &hit, &par);
      if (found_end && single) {
        have_end = true;
        end_par = par;
      }
      if (!found_end)
        found_end = IntsctAnySurf(&r->pt_list[end], &r->ext[end], &r->loc_triad[end], &hit);
      if (found_end)
        place(r, finish, hit, reg);
      if (!found_start || !found_end) {
        unlocate(r, start);
        unlocate(r, 0 < end && end < n - 1 ? end - 1 : end);
      }
    }
    start = next;
  }
  if (single)
    move_ends(f, outer, have_start, start_par, have_end, end_par);
  drop_repeated_faces(r, n);
  return true;
}

// Piece boundaries of a piecewise fit, with the order of every piece.
bool
piece_bounds(FitFront &f, const DgbPoly &poly, std::vector<int> &bounds, std::vector<int> &orders)
{
  const int n = f.n;
  bounds.clear();
  orders.clear();
  if (poly.poly_type == 1) {
    ThreeDCrkPart *p = ThreeDCrkData(f.crk);
    lstHandle vl = p->fronts[f.frt].frontVLST;
    const int nv = vl ? lstSIZE(vl) : 0;
    if (nv < 2)
      return false;
    std::vector<GeoPoint> ends(static_cast<size_t>(nv));
    std::vector<int> pos(static_cast<size_t>(nv));
    if (!GetSegEndPosition(vl, 0.1f * f.ctol, ends.data(), pos.data(), n, f.r->pt_list,
                           f.r->new_pts))
      return false;
    for (int k : pos)
      if (bounds.empty() || k > bounds.back())
        bounds.push_back(k);
    if (bounds.front() != 0)
      bounds.insert(bounds.begin(), 0);
    if (bounds.back() != n - 1)
      bounds.push_back(n - 1);
    orders.assign(bounds.size() - 1, poly.fixed_order);
  } else if (poly.poly_type == 2 && poly.user_poly.num_pieces > 0 && poly.user_poly.num_pts &&
             poly.user_poly.order) {
    bounds.push_back(0);
    for (int k = 0; k + 1 < poly.user_poly.num_pieces; k++) {
      const int next = bounds.back() + poly.user_poly.num_pts[k];
      if (next <= bounds.back() || next >= n - 1)
        return false;
      bounds.push_back(next);
    }
    bounds.push_back(n - 1);
    for (int k = 0; k < poly.user_poly.num_pieces; k++)
      orders.push_back(poly.user_poly.order[k]);
  } else {
    bounds = {0, n - 1};
    orders = {poly.fixed_order};
  }
  return bounds.size() >= 2;
}

bool
fit_pieces(FitFront &f, const DgbPoly &poly)
{
  SifResp *r = f.r;
  const int n = f.n;
  std::vector<int> bounds, orders;
  if (!piece_bounds(f, poly, bounds, orders))
    return false;
  const size_t np = orders.size();
  std::vector<std::vector<GeoPoint>> coefs(np);
  std::vector<GeoPoint> fitted(static_cast<size_t>(n));
  for (size_t k = 0; k < np; k++) {
    const int b0 = bounds[k], m = bounds[k + 1] - bounds[k] + 1;
    if (orders[k] < 0)
      return false;
    coefs[k].resize(static_cast<size_t>(orders[k] + 1));
    if (!FitPolyToCoords(orders[k], m, &r->new_pts[b0], coefs[k].data()))
      return false;
    EvaluatePolyAll(m, orders[k], coefs[k].data(), &fitted[static_cast<size_t>(b0)]);
  }
  const int n_reg = classify(f, fitted);
  if (!n_reg)
    return false;
  force_single_region(f, n_reg);
  Region *const outer = free_region();
  for (int b : bounds)
    if (r->fit_pts[b].reg != outer)
      r->fit_bdry[b] = CrkTrue;
  const bool single = one_region(f);
  // Region changes, with the space outside the body before the first and after the last point.
  Region *prev = outer;
  for (int i = 0; i <= n; i++) {
    Region *here = i < n ? r->fit_pts[i].reg : outer;
    if (here == prev)
      continue;
    const int at = std::min(i, n - 1);
    size_t k = 0;
    while (k + 1 < np && at > bounds[k + 1])
      k++;
    const int s = at - bounds[k];
    const float m = static_cast<float>(bounds[k + 1] - bounds[k] + 1);
    float sp, fp;
    int side;
    if (single) {
      sp = s < 1 ? -1.0f : 0.5f;
      fp = s < 1 ? 0.5f : 2.0f;
      side = s < 1 ? 0 : 1;
    } else {
      sp = s < 1 ? -2 / m : static_cast<float>(s - 2) / m;
      fp = s < 1 ? 2 / m : static_cast<float>(s + 2) / m;
      side = s < 1 ? 0 : 1;
    }
    Map_pnt hit{};
    float par = 0;
    if (poly_hit(f, orders[k], coefs[k].data(), sp, fp, side, &hit, &par)) {
      const int e = i == 0 ? 0 : i - 1;
      Region *reg = i < n && here != outer ? here : r->fit_pts[e].reg;
      place(r, e, hit, reg);
    }
    prev = here;
  }
  return true;
}

// The new points of a closed front with each of its vertices carried along the growth: the point
// nearest a vertex (the factors need not have been read at the vertex itself) takes the vertex
// moved by the growth interpolated to the vertex's place between that point and its neighbour.
// The new front's vertices, and with them the sides of the grown strip, then run along the
// growth from the old ones instead of leaving them aslant by up to half a point spacing. Where
// the front runs smoothly through the vertex, the vertex is first taken onto the curve through
// the point and its two neighbours (points read at the midpoints of a mesh's chords lie inside
// the front, which its vertices do not, and the grown vertex would stand out of the new points'
// curve); at a kink, which lies far off that curve, the vertex itself moves.
std::vector<GeoPoint>
corners_carried(const FitFront &f, const std::vector<Vertex *> &verts, const std::vector<int> &pos)
{
  const SifResp *r = f.r;
  const int period = f.n - 1;
  std::vector<GeoPoint> out(r->new_pts, r->new_pts + period);
  if (period < 3)
    return out;
  // Off the curve by more than this share of the point spacing, the front has a kink there.
  constexpr float kSmoothShare = 0.1f;
  // The last vertex of the loop is its first again.
  for (size_t k = 0; k + 1 < verts.size() && k < pos.size(); k++) {
    const int b = pos[k] % period;
    const int a = (b + period - 1) % period, c = (b + 1) % period;
    const GeoPoint v = xyz(verts[k]), pa = r->pt_list[a], pb = r->pt_list[b], pc = r->pt_list[c];
    const float la = dist(pa, pb), lc = dist(pc, pb), tl = dist(pc, pa);
    if (!(dist(v, pb) > 0.1f * f.ctol) || !(la > 0) || !(lc > 0) || !(tl > 0))
      continue;
    // The place along the front by the chord lengths (a at -la, b at 0, c at lc), and the
    // quadratic through the three points there.
    const float s = std::clamp(dot(sub(v, pb), sub(pc, pa)) / tl, -la, lc);
    const float wa = s * (s - lc) / (la * (la + lc)), wb = (s + la) * (s - lc) / (-la * lc),
                wc = (s + la) * s / (lc * (la + lc));
    const GeoPoint on_curve = add(add(scale(pa, wa), scale(pb, wb)), scale(pc, wc));
    const GeoPoint from = dist(on_curve, v) < kSmoothShare * std::min(la, lc) ? on_curve : v;
    const int side = s >= 0 ? c : a;
    const float t = std::fabs(s) / (s >= 0 ? lc : la);
    const GeoPoint g0 = sub(r->new_pts[b], pb), g1 = sub(r->new_pts[side], r->pt_list[side]);
    out[size_t(b)] = add(from, add(g0, scale(sub(g1, g0), t)));
  }
  return out;
}

bool
fit_closed(FitFront &f)
{
  SifResp *r = f.r;
  const int n = f.n;
  ThreeDCrkPart *p = ThreeDCrkData(f.crk);
  FrontLST &fl = p->fronts[f.frt];
  float len = 0;
  if (!fl.frontELST || !fl.frontVLST || !FrontLength(fl.frontELST, &len) || n < 2)
    return false;
  const int nv = lstSIZE(fl.frontVLST);
  std::vector<GeoPoint> ends(static_cast<size_t>(nv));
  std::vector<int> pos(static_cast<size_t>(nv));
  if (nv < 2 || !GetSegEndPosition(fl.frontVLST, 0.1f * f.ctol, ends.data(), pos.data(), n,
                                   r->pt_list, r->new_pts))
    return false;
  std::vector<int> corners;
  for (int k = 0; k + 1 < nv; k++)
    if (corners.empty() || pos[static_cast<size_t>(k)] > corners.back())
      corners.push_back(pos[static_cast<size_t>(k)]);
  corners.push_back(corners.front() + n - 1);
  // One cubic over a whole front edge misses an arc of a quarter circle by 0.3 % of its radius,
  // enough to put a wave into the grown front and into K along it; edges of seven points or
  // more are fitted by intervals of three to five steps, which follow the points to 0.03 %.
  std::vector<int> bounds{corners.front()};
  for (size_t k = 0; k + 1 < corners.size(); k++) {
    const int steps = corners[k + 1] - corners[k];
    if (steps < 3)
      return false;
    const int pieces = std::max(1, steps / 3);
    for (int q = 1; q <= pieces; q++)
      bounds.push_back(corners[k] + (steps * q) / pieces);
  }
  const int period = n - 1;
  const std::vector<GeoPoint> grown = corners_carried(f, list_items<Vertex *>(fl.frontVLST), pos);
  auto at = [&](int i) { return grown[size_t(i % period)]; };
  const size_t nseg = bounds.size() - 1;
  std::vector<std::vector<float>> xs(nseg), ys(nseg), zs(nseg);
  std::vector<HermSegment> segs(nseg);
  for (size_t k = 0; k < nseg; k++) {
    const int m = bounds[k + 1] - bounds[k] + 1;
    if (m <= 3)
      return false;
    float chord = 0;
    for (int j = 0; j < m; j++) {
      const GeoPoint q = at(bounds[k] + j);
      xs[k].push_back(q.x);
      ys[k].push_back(q.y);
      zs[k].push_back(q.z);
      if (j > 0)
        chord += dist(q, at(bounds[k] + j - 1));
    }
    segs[k] = {m, xs[k].data(), ys[k].data(), zs[k].data(), chord};
  }
  HermPoly hp{};
  auto free_hp = [&hp]() {
    for (void *a : {static_cast<void *>(hp.x_coef), static_cast<void *>(hp.y_coef),
                    static_cast<void *>(hp.z_coef), static_cast<void *>(hp.len)})
      if (a)
        utl_free(a);
  };
  if (!DetermineHermPolyCoefs(static_cast<int>(nseg), segs.data(), &hp, 1)) {
    free_hp();
    return false;
  }
  std::vector<GeoPoint> curve(static_cast<size_t>(n)), fitted(static_cast<size_t>(n));
  EvaluateHermPoly(static_cast<int>(nseg), segs.data(), &hp, curve.data());
  for (int i = 0; i < n; i++) {
    const int j = (i - bounds.front() + period) % period;
    fitted[static_cast<size_t>(i)] = curve[static_cast<size_t>(j)];
  }
  fitted[static_cast<size_t>(n - 1)] = fitted[0];
  if (!classify(f, fitted)) {
    free_hp();
    return false;
  }
  Region *const outer = free_region();
  // Region changes inside the curve: the Hermite interval holding the change meets the faces
  // near the chord position of the change.
  for (int i = 1; i < n; i++) {
    if (r->fit_pts[i].reg == r->fit_pts[i - 1].reg)
      continue;
    const int run_start = [&] {
      int s = i - 1;
      while (s > 0 && r->fit_pts[s - 1].reg == r->fit_pts[i - 1].reg)
        s--;
      return s;
    }();
    Region *reg = r->fit_pts[i - 1].reg;
    if (reg == outer || i - 1 - run_start < 1)
      continue;
    const int j = (i - bounds.front() + period) % period;
    size_t k = 0;
    while (k + 1 < nseg && j > bounds[k + 1] - bounds.front())
      k++;
    const int local = j - (bounds[k] - bounds.front());
    float c = 0;
    for (int q = 1; q <= local && q < segs[k].n_pts; q++)
      c += dist(at(bounds[k] + q), at(bounds[k] + q - 1));
    const float spacing = dist(at(bounds[k] + 1), at(bounds[k]));
    float sp = c - 2 * spacing, fp = c + 2 * spacing;
    Map_pnt hit{};
    if (HermIntsctSurfAtPar(GEO, static_cast<int>(k), &hp, &f.ctol, &sp, &fp, &hit))
      place(r, i - 1, hit, reg);
  }
  free_hp();
  for (size_t k = 0; k + 1 < corners.size(); k++) {
    const int b = corners[k] % period;
    if (r->fit_pts[b].reg != outer)
      r->fit_bdry[b] = CrkTrue;
  }
  if (r->fit_bdry[0])
    r->fit_bdry[n - 1] = CrkTrue;
  return true;
}

// Steps shared by the three methods: the front, the stored new points, the tolerance and the
// faces at the tips.
bool
prepare(OdcObject crk, Edge *edge, const GeoPoint *pts, FitFront *f)
{
  SifResp *r = crk_grow_front(crk, edge, &f->frt);
  if (!r)
    return false;
  f->crk = crk;
  f->r = r;
  f->n = r->n_sdv + 1;
  f->n_sdv = r->n_sdv;
  if (pts) {
    for (int i = 0; i < f->n; i++)
      r->new_pts[i] = pts[i];
    crk_grow_mark_new(r);
  }
  ThreeDCrkPart *p = ThreeDCrkData(crk);
  if (!(p->tolerance > 0))
    OdcSendMsg(crk, "setCrackTolerance", 0, 0, 0, 0, 0, 0);
  f->ctol = p->tolerance;
  int nf = 0;
  GetNumFacesAboutTips(crk, f->frt, &nf);
  f->tip_faces.assign(static_cast<size_t>(nf > 0 ? nf : 0), nullptr);
  if (nf > 0) {
    GetFacesAboutTips(crk, f->frt, &nf, f->tip_faces.data());
    f->tip_faces.resize(static_cast<size_t>(nf));
  }
  return true;
}

bool
closed(const FitFront &f)
{
  return OdcSendMsg(f.crk, "closedFront", f.frt, 0, 0, 0, 0, 0) != 0;
}

// The open-front fit the options ask for.
bool
fit_by_options(FitFront &f, const DgbPoly &poly)
{
  switch (poly.poly_type) {
  case 0:
    return poly.fixed_order >= 0 && fit_open(f, poly.fixed_order);
  case 1: {
    DgbPoly p = poly;
    if (p.fixed_order == 0)
      p.fixed_order = 2;
    return fit_pieces(f, p);
  }
  case 2:
    return fit_pieces(f, poly);
  default:
    return false;
  }
}

// The outcome of a fit: without use_fit the unlocated points keep their raw positions.
int
finish(FitFront &f, bool ok, int use_fit)
{
  SifResp *r = f.r;
  r->fit_avail = ok ? CrkTrue : CrkFalse;
  if (!ok)
    return 0;
  if (!use_fit)
    for (int i = 0; i < f.n; i++)
      if (!r->fit_pts[i].pt.face || r->fit_bdry[i]) {
        r->fit_pts[i].pt.x = r->new_pts[i].x;
        r->fit_pts[i].pt.y = r->new_pts[i].y;
        r->fit_pts[i].pt.z = r->new_pts[i].z;
      }
  return 1;
}

std::vector<GeoPoint>
fit_positions(const FitFront &f)
{
  std::vector<GeoPoint> out(static_cast<size_t>(f.n));
  for (int i = 0; i < f.n; i++)
    out[static_cast<size_t>(i)] = {f.r->fit_pts[i].pt.x, f.r->fit_pts[i].pt.y,
                                   f.r->fit_pts[i].pt.z};
  return out;
}

// The fit options of the interactive command, with their first-use defaults.
DgbPoly *
poly_record(const FitFront &f)
{
  CrkGrowRecords *rec = crk_grow_records();
  if (!rec->poly_set) {
    ThreeDCrkPart *p = ThreeDCrkData(f.crk);
    lstHandle el = p->fronts[f.frt].frontELST;
    const bool one_edge = el && lstSIZE(el) == 1;
    rec->poly.fixed_order = one_edge ? 3 : 2;
    rec->poly.poly_type = one_edge ? 0 : 1;
    rec->poly.user_poly.num_pieces = 0;
    rec->poly.use_fit = 1;
    rec->poly_set = true;
  }
  rec->poly.user_poly.num_points = f.n;
  return &rec->poly;
}

} // namespace

int
GetSegEndPosition(lstHandle frontVLST,
                  float,
                  GeoPoint *end_pts,
                  int *positions,
                  int n,
                  GeoPoint *front_pts,
                  GeoPoint *new_pts)
{
  const std::vector<Vertex *> verts = list_items<Vertex *>(frontVLST);
  int from = 0;
  for (size_t k = 0; k < verts.size(); k++) {
    if (from > n - 1)
      return 0;
    const GeoPoint v = xyz(verts[k]);
    int best = from;
    float best_d = dist(v, front_pts[from]);
    for (int i = from + 1; i < n; i++) {
      const float d = dist(v, front_pts[i]);
      if (d < best_d) {
        best_d = d;
        best = i;
      }
    }
    end_pts[k] = new_pts[best];
    positions[k] = best;
    from = best;
  }
  return 1;
}

namespace {

// The front record of front frt for the public fitting routines; false for a front without
// points.
bool
front_by_number(OdcObject crk, int frt, int num_faces, Face **faces, FitFront *f)
{
  ThreeDCrkPart *p = ThreeDCrkData(crk);
  if (!p || frt < 0 || frt >= p->num_fronts || frt >= p->alloc_fronts ||
      p->sif_resp[frt].n_sdv <= 0)
    return false;
  SifResp *r = &p->sif_resp[frt];
  *f = {crk, frt, r, r->n_sdv + 1, r->n_sdv, p->tolerance, {}};
  if (faces && num_faces > 0)
    f->tip_faces.assign(faces, faces + num_faces);
  return true;
}

} // namespace

int
FitFrntPts_Open(OdcObject crk, int frt, int order, int num_faces, Face **faces)
{
  FitFront f{};
  return front_by_number(crk, frt, num_faces, faces, &f) && fit_open(f, order) ? 1 : 0;
}

int
FitFrntPtsMulti_Open(OdcObject crk, int frt, const DgbPoly *poly, int num_faces, Face **faces)
{
  FitFront f{};
  return poly && front_by_number(crk, frt, num_faces, faces, &f) && fit_pieces(f, *poly) ? 1 : 0;
}

int
FitFrntPts_Closed(OdcObject crk, int frt)
{
  FitFront f{};
  return front_by_number(crk, frt, 0, nullptr, &f) && fit_closed(f) ? 1 : 0;
}

OdcReturnVal
ShowNewFront(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *pts = static_cast<const GeoPoint *>(OdcArgToPtr(a2));
  auto *edge_division = static_cast<int *>(OdcArgToPtr(a3));
  FitFront f{};
  if (!pts || !prepare(self, edge, pts, &f))
    return 0;
  DgbPoly *poly = poly_record(f);
  bool ok;
  if (closed(f)) {
    ok = fit_closed(f);
  } else {
    if (!DgbBlockingPoly(poly))
      return 0;
    ok = fit_by_options(f, *poly);
  }
  if (!finish(f, ok, poly->use_fit))
    return 0;
  const std::vector<GeoPoint> shown = fit_positions(f);
  crk_grow_hilite(f.n, shown.data());
  if (edge_division)
    *edge_division = poly->edge_division;
  return 1;
}

OdcReturnVal
ShowNewFrontHelper(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *poly = static_cast<const DgbPoly *>(OdcArgToPtr(a2));
  auto *out = static_cast<GeoPoint *>(OdcArgToPtr(a3));
  FitFront f{};
  if (!poly || !out || !prepare(self, edge, nullptr, &f) || closed(f))
    return 0;
  if (!fit_by_options(f, *poly))
    return 0;
  const std::vector<GeoPoint> fitted = fit_positions(f);
  std::copy(fitted.begin(), fitted.end(), out);
  return f.n;
}

OdcReturnVal
ShowNewFrontAuto(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *pts = static_cast<const GeoPoint *>(OdcArgToPtr(a2));
  auto *prop = static_cast<DgbAutoProp *>(OdcArgToPtr(a3));
  FitFront f{};
  if (!pts || !prop || !prepare(self, edge, pts, &f))
    return 0;
  if (prop->poly_type == 2 || prop->poly_type == -1)
    prop->poly_type = 0;
  bool ok = false;
  if (closed(f)) {
    ok = fit_closed(f);
  } else if (prop->poly_type == 0 && prop->poly_order == 0) {
    // The lowest order that improves both the whole fit and its ends wins.
    int best = 2;
    float best_all = 1e30f, best_end = 1e30f;
    for (int order = 2; order <= 5; order++) {
      if (!fit_open(f, order))
        continue;
      const std::vector<GeoPoint> fitted = fit_positions(f);
      float all = 0, ends = 0;
      EvaluateCrvFit(f.n, f.r->new_pts, fitted.data(), &all);
      EvaluateEndFit(f.n, f.r->new_pts, fitted.data(), &ends);
      if (all < best_all && ends < best_end) {
        best = order;
        best_all = all;
        best_end = ends;
      }
    }
    ok = fit_open(f, best);
  } else if (prop->poly_type == 0) {
    ok = fit_open(f, prop->poly_order);
  } else if (prop->poly_type == 1) {
    DgbPoly p{};
    p.poly_type = 1;
    p.fixed_order = prop->poly_order > 0 ? prop->poly_order : 2;
    ok = fit_pieces(f, p);
  }
  return finish(f, ok, 1);
}
