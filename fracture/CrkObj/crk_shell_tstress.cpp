// T-stress of a shell-crack tip by displacement pairs and by contour integrals of 4-node shell
// elements (Betti's reciprocal work and the point-force form of the J-integral), with J and the
// membrane factors from the symmetric and antisymmetric parts of the contour's displacements.

#include "CrkObj/crk_shell.h"

#include "CrkObj/crk_basis.h"
#include "CrkObj/jint.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <vector>

namespace {

using Q4Contrib =
    double (*)(const double[4][2], const double[4][2], const double[4], double, double);

// The end, frame and material of a GEO tip of the crack; false when v is no end of it or a
// value is missing.
struct TipData {
  ShellCrkPart *p;
  // Index into frac_par where the results of this tip are stored; tip_data lets no negative value
  // through.
  int end;
  LocBasis basis;
  // Global position of the tip, the origin that local_point subtracts before it rotates.
  GeoPoint at;
  float E, nu, t;
};

bool
tip_data(OdcObject crk, Vertex *tip, TipData *d)
{
  d->p = ShellCrkData(crk);
  if (!d->p || !tip)
    return false;
  d->end = EndNumOfVt(crk, tip);
  // A vertex that is no end of this crack must stop here, because the end number later indexes
  // frac_par.
  if (d->end < 0)
    return false;
  sgCoordSys sys{};
  if (!OdcSendMsg(crk, "tipCoordSys", OdcPtrToArg(tip), OdcPtrToArg(&sys), 0, 0, 0, 0))
    return false;
  d->basis = {sys.n1, sys.n2, sys.n3};
  d->at = {0, 0, 0};
  sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(tip->a_ptr), reinterpret_cast<Sas_arg>(&d->at), 0,
             0);
  return MatAndGeomProps(crk, &d->E, &d->nu, &d->t);
}

// Positions are taken relative to the tip and then rotated. With the tip at (2, 1, 0) and axes
// parallel to the global ones, (5, 1, 0) becomes (3, 0, 0). Displacements must go through
// local_vector instead, since they have no origin to subtract.
GeoPoint
local_point(const TipData &d, const GeoPoint &g)
{
  const GeoPoint rel{g.x - d.at.x, g.y - d.at.y, g.z - d.at.z};
  GeoPoint out{};
  Crk_RotToLocBasis(&d.basis, &rel, &out);
  return out;
}

GeoPoint
local_vector(const LocBasis &b, const GeoPoint &g)
{
  GeoPoint out{};
  Crk_RotToLocBasis(&b, &g, &out);
  return out;
}

double
distance(const GeoPoint &a, const GeoPoint &b)
{
  const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

GeoPoint
moved(const DispCorrData &d)
{
  return {d.coord.x + d.disp.x, d.coord.y + d.disp.y, d.coord.z + d.disp.z};
}

// A contour element the 4-node routines can take: its corners are its first four nodes.
bool
usable(const El_ContourData &el)
{
  // Only nodes 0 to 3 are read afterwards, so fewer than four would leave a corner undefined;
  // mid-side nodes are ignored.
  return el.num_nodes >= 4 && el.num_nodes <= 8;
}

// Checks the whole contour before any integration, so a bad element stops the run before a result
// is stored. An empty contour passes, and its sums are then zero.
bool
contour_ok(const ContourData *c)
{
  if (!c || c->num_elems < 0 || (c->num_elems > 0 && !c->el_contour))
    return false;
  for (int i = 0; i < c->num_elems; i++)
    if (!usable(c->el_contour[i])) {
      utl_echo_printf("Contour element %d has %d nodes; 4 to 8 are needed.\n", i,
                      c->el_contour[i].num_nodes);
      return false;
    }
  return true;
}

// The element's corners in local coordinates, their local displacements and weights.
void
local_element(const TipData &d,
              const El_ContourData &el,
              double coords[4][2],
              double disps[4][2],
              double q[4])
{
  // Only the components along n1 and n2 are kept; the element routines work in the plane of the
  // tip frame and the part along n3 is dropped.
  for (int k = 0; k < 4; k++) {
    const GeoPoint c = local_point(d, el.coord[k]);
    const GeoPoint u = local_vector(d.basis, el.disp[k]);
    coords[k][0] = c.x;
    coords[k][1] = c.y;
    disps[k][0] = u.x;
    disps[k][1] = u.y;
    q[k] = el.q[k];
  }
}

// The first two components of already local displacements.
void
plane_disps(const El_ContourData &el, double disps[4][2])
{
  // These displacements were rotated when the modes were separated, so passing them through
  // local_element would rotate them twice.
  for (int k = 0; k < 4; k++) {
    disps[k][0] = el.disp[k].x;
    disps[k][1] = el.disp[k].y;
  }
}

// Shared body of the linear and nonlinear Betti integrals: fn gives the share of one element, and
// label must be a format with one %g for a double.
OdcReturnVal
betti(ODC_METHOD_PARAMS, Q4Contrib fn, const char *label)
{
  TipData d{};
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *c = static_cast<ContourData *>(OdcArgToPtr(a2));
  if (!tip_data(self, tip, &d) || !contour_ok(c))
    return 0;
  double DT = 0;
  for (int i = 0; i < c->num_elems; i++) {
    double coords[4][2], disps[4][2], q[4];
    local_element(d, c->el_contour[i], coords, disps, q);
    DT += fn(coords, disps, q, d.E, d.nu);
  }
  // The element shares add up to a strain-like sum, which E turns into a stress.
  const double T = d.E * DT;
  // The displacement-pair methods write this same field, so it holds the T of whichever ran last
  // for this end.
  d.p->frac_par[d.end].T = static_cast<float>(T);
  utl_echo_printf(label, T);
  utl_echo_printf("Crack Tip Locations %g  %g  %g\n", static_cast<double>(d.at.x),
                  static_cast<double>(d.at.y), static_cast<double>(d.at.z));
  return 1;
}

// What differs between the linear and nonlinear runs of point_force. Each text is a format taking
// one double. The nonlinear flag selects how the sign of KII is found and keeps KI and KII out of
// frac_par.
struct PointForceForm {
  Q4Contrib j, eshelby;
  bool nonlinear;
  const char *j_text, *t_text, *js_text, *ja_text, *ki_text, *kii_text;
};

OdcReturnVal
point_force(ODC_METHOD_PARAMS, const PointForceForm &form)
{
  TipData d{};
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *c = static_cast<ContourData *>(OdcArgToPtr(a2));
  if (!tip_data(self, tip, &d) || !contour_ok(c))
    return 0;
  double DJ = 0, DJs = 0, DJa = 0, DT = 0;
  double sign = 1.0;
  const size_t n = static_cast<size_t>(c->num_elems);
  std::vector<El_ContourData> sym(n), anti(n); // zero-filled
  // A refused separation, for example for an odd element count, does not fail the method: J and T
  // of the full field are still reported and only the split into modes is left out.
  const bool ok = OdcSendMsg(self, "modeSeparation", OdcPtrToArg(c), OdcPtrToArg(&d.basis),
                             OdcPtrToArg(sym.data()), OdcPtrToArg(anti.data()), 0, 0) != 0;
  for (size_t i = 0; i < n; i++) {
    double coords[4][2], disps[4][2], q[4];
    local_element(d, c->el_contour[i], coords, disps, q);
    // The full-field shares must be taken first, because the separated displacements overwrite
    // disps below. Coordinates and weights stay those of the contour element; sym and anti supply
    // displacements only.
    DJ += form.j(coords, disps, q, d.E, d.nu);
    DT += form.eshelby(coords, disps, q, d.E, d.nu);
    if (ok) {
      plane_disps(sym[i], disps);
      DJs += form.j(coords, disps, q, d.E, d.nu);
      plane_disps(anti[i], disps);
      DJa += form.j(coords, disps, q, d.E, d.nu);
    }
  }
  // T comes from the difference of the two integrals: E = 1e7, DT = 5e-4 and DJ = 2e-4 give 3000.
  // It is echoed here but not written to frac_par.
  const double J = DJ, T = d.E * (DT - DJ);
  utl_echo_printf(form.j_text, J);
  utl_echo_printf(form.t_text, T);
  // Also protects anti[n - 1] below, which does not exist for an empty contour.
  if (!ok || n == 0)
    return 1;
  // The square root below loses the sign of KII, so it is read from the third corner of the last
  // element's antisymmetric part. In the linear form a negative n1 displacement there makes KII
  // negative; disagreeing corners only cause a message.
  const El_ContourData &last = anti[n - 1];
  if (!form.nonlinear) {
    if (last.disp[2].x < 0.0f) {
      sign = -1.0;
      if (last.disp[0].x > 0.0f || last.disp[1].x > 0.0f || last.disp[3].x > 0.0f)
        utl_echo_printf("Inconsistent in determining sign of KII \n");
    }
  } else if (last.disp[2].y < 0.0f) {
    sign = -1.0;
  }
  // Rounding can leave a vanishing part slightly negative; its size is what counts.
  const double KI = std::sqrt(d.E * std::fabs(DJs));
  // Uses K squared = E J, the plane-stress relation: E = 1e7 and DJa = 10 give a size of 10000,
  // and sign makes it -10000 when the sliding is negative. KI carries no sign.
  const double KII = sign * std::sqrt(d.E * std::fabs(DJa));
  utl_echo_printf(form.js_text, DJs);
  utl_echo_printf(form.ja_text, DJa);
  utl_echo_printf(form.ki_text, KI);
  utl_echo_printf(form.kii_text, KII);
  // Nonlinear factors are echoed only, so values stored by an earlier linear run stay in place.
  if (!form.nonlinear) {
    d.p->frac_par[d.end].KI = static_cast<float>(KI);
    d.p->frac_par[d.end].KII = static_cast<float>(KII);
  }
  return 1;
}

// The four points and displacements in the tip frame.
void
to_local(const TipData &t, DispCorrData d[4])
{
  // Works in place on the caller's array. Running it again on the same points would shift and
  // rotate them a second time.
  for (int i = 0; i < 4; i++) {
    d[i].coord = local_point(t, d[i].coord);
    d[i].disp = local_vector(t.basis, d[i].disp);
  }
}

// Expects points already in the tip frame: local x of -4 and -2 for d[0] and d[2] echoes -3, the
// place along n1 that the T value belongs to.
OdcReturnVal
store_pair_t(const TipData &t, const DispCorrData d[4], double T)
{
  utl_echo_printf("mid-x coordinates %g \n",
                  static_cast<double>(d[0].coord.x) + (d[2].coord.x - d[0].coord.x) / 2.0);
  t.p->frac_par[t.end].T = static_cast<float>(T);
  return 1;
}

void
zero_length(const char *who, bool nonlinear)
{
  utl_echo_printf("zero length distance encoutered in T-Stress computation\n");
  if (nonlinear)
    utl_echo_printf("for geometric nonlinear problems\n");
  utl_echo_printf("%s: return FALSE \n", who);
}

} // namespace

// Takes four points as two pairs, d[0] with d[2] and d[1] with d[3], and makes two estimates of T.
// The one from the change of length is only echoed; the one from local displacements is stored.
OdcReturnVal
ShellComputeTdsp(ODC_METHOD_PARAMS)
{
  TipData t{};
  auto *d = static_cast<DispCorrData *>(OdcArgToPtr(a2));
  if (!d || !tip_data(self, static_cast<Vertex *>(OdcArgToPtr(a1)), &t))
    return 0;
  double L0[2], L1[2];
  for (int p = 0; p < 2; p++) {
    L0[p] = distance(d[p + 2].coord, d[p].coord);
    L1[p] = distance(moved(d[p + 2]), moved(d[p]));
    // Coincident points have no local distance either; refuse before dividing.
    if (L0[p] == 0.0) {
      zero_length("ComputeTdsp", false);
      return 0;
    }
  }
  // E times the mean stretch of the pairs: lengths going from 2 to 2.002 and from 2 to 2.004 give
  // strains 0.001 and 0.002, so E = 1e7 yields 15000.
  const double T_dist = (t.E / 2.0) * ((L1[0] - L0[0]) / L0[0] + (L1[1] - L0[1]) / L0[1]);
  utl_echo_printf("T-Stress (Distance Formula) %g \n", T_dist);
  // Lengths do not depend on the frame, so the rotation can wait until here. From this point the
  // caller's array holds local values, even if the method then returns 0.
  to_local(t, d);
  double ratio[2];
  for (int p = 0; p < 2; p++) {
    const double dx = static_cast<double>(d[p + 2].coord.x) - d[p].coord.x;
    // Two distinct points can still share the same local x, so the length test above does not
    // cover this division.
    if (dx == 0.0) {
      zero_length("ComputeTdsp", false);
      return 0;
    }
    ratio[p] = (static_cast<double>(d[p + 2].disp.x) - d[p].disp.x) / dx;
  }
  const double T = (t.E / 2.0) * (ratio[0] + ratio[1]);
  utl_echo_printf("T-Stress (Displacement Correlation) %g \n", T);
  return store_pair_t(t, d, T);
}

// Same pairing as ShellComputeTdsp, but with one estimate that keeps the squared displacement
// differences, so large rotations count.
OdcReturnVal
ShellComputeTdspGN(ODC_METHOD_PARAMS)
{
  TipData t{};
  auto *d = static_cast<DispCorrData *>(OdcArgToPtr(a2));
  if (!d || !tip_data(self, static_cast<Vertex *>(OdcArgToPtr(a1)), &t))
    return 0;
  to_local(t, d);
  double eps[2];
  for (int p = 0; p < 2; p++) {
    const double L = static_cast<double>(d[p].coord.x) - d[p + 2].coord.x;
    if (L == 0.0) {
      zero_length("ComputeTdspGN", true);
      return 0;
    }
    const double ux = static_cast<double>(d[p].disp.x) - d[p + 2].disp.x;
    const double uy = static_cast<double>(d[p].disp.y) - d[p + 2].disp.y;
    const double uz = static_cast<double>(d[p].disp.z) - d[p + 2].disp.z;
    // Green-Lagrange strain along n1. L = 2, ux = 0.02, uy = 0.2 and uz = 0 give 0.01 + 0.5 *
    // 0.0404 / 4 = 0.01505. L is signed, but ux is taken in the same order, so swapping the points
    // of a pair changes nothing.
    eps[p] = ux / L + 0.5 * (ux * ux + uy * uy + uz * uz) / (L * L);
  }
  const double T = (t.E / 2.0) * (eps[0] + eps[1]);
  utl_echo_printf("T-Stress (Displacement Correlation, Geometric Nonlinear) %g \n", T);
  return store_pair_t(t, d, T);
}

OdcReturnVal
ShellComputeTintBR(ODC_METHOD_PARAMS)
{
  return betti(self, msg, a1, a2, a3, a4, a5, a6, TBettiQ4ElemContrib,
               "T-Stress (Betti Contour) %g \n");
}

OdcReturnVal
ShellComputeTintGNBR(ODC_METHOD_PARAMS)
{
  return betti(self, msg, a1, a2, a3, a4, a5, a6, TBettiQ4ElemContrib_GN,
               "T-Stress (Betti Contour, Geometric Nonlinear) %g \n");
}

OdcReturnVal
ShellComputeTintPF(ODC_METHOD_PARAMS)
{
  static const PointForceForm form{JQ4ElemContrib,
                                   TEshelbyQ4ElemContrib,
                                   false,
                                   "J-integral %g \n",
                                   "T-Stress (Eshelby PF) %g \n",
                                   "J-integral (symmetric part) %g \n",
                                   "J-integral (antisymmetric part) %g \n",
                                   "KI %g \n",
                                   "KII %g \n"};
  return point_force(self, msg, a1, a2, a3, a4, a5, a6, form);
}

OdcReturnVal
ShellComputeTintGNPF(ODC_METHOD_PARAMS)
{
  static const PointForceForm form{JQ4ElemContrib_GN,
                                   TEshelbyQ4ElemContrib_GN,
                                   true,
                                   "J-integral (Geometric Nonlinear) %g \n",
                                   "T-Stress (Eshelby PF, Geometric Nonlinear) %g \n",
                                   "J-integral (symmetric part, Geometric Nonlinear) %g \n",
                                   "J-integral (antisymmetric part, Geometric Nonlinear) %g \n",
                                   "KI (GN) %g \n",
                                   "KII (GN) %g \n"};
  return point_force(self, msg, a1, a2, a3, a4, a5, a6, form);
}

// Splits the contour's displacements into parts symmetric and antisymmetric about the crack plane.
// The contour must list its elements so that the first mirrors the last. The caller provides sym
// and anti with num_elems entries each; only the displacements of the four corners are written.
OdcReturnVal
ShellModeSeparation(ODC_METHOD_PARAMS)
{
  auto *c = static_cast<const ContourData *>(OdcArgToPtr(a1));
  auto *basis = static_cast<const LocBasis *>(OdcArgToPtr(a2));
  auto *sym = static_cast<El_ContourData *>(OdcArgToPtr(a3));
  auto *anti = static_cast<El_ContourData *>(OdcArgToPtr(a4));
  if (!c || !basis || !sym || !anti || c->num_elems < 0 || (c->num_elems > 0 && !c->el_contour))
    return 0;
  const int n = c->num_elems;
  // With an odd count the middle element would be its own mirror: of five, element 2 pairs with 4
  // - 2 = 2.
  if (n % 2 != 0) {
    utl_echo_printf("Selected element number is not an even number.\n");
    utl_echo_printf("No ModeSeparation is performed.\n");
    return 0;
  }
  // All elements are checked before the first write, so a refusal leaves sym and anti untouched.
  // Only 4 and 8 nodes pass; 5 to 7 get through contour_ok but stop here.
  for (int j = 0; j < n; j++) {
    const int nn = c->el_contour[j].num_nodes;
    if (nn % 4 != 0 || nn < 4 || nn > 8) {
      utl_echo_printf("Selected element is not a quad.\n");
      utl_echo_printf("No ModeSeparation is performed.\n");
      return 0;
    }
  }
  for (int j = 0; j < n; j++) {
    const El_ContourData &el = c->el_contour[j];
    // Pairs from the two ends inward: of six elements, 0 goes with 5, 1 with 4 and 2 with 3.
    const El_ContourData &mirror = c->el_contour[n - 1 - j];
    // The node order of the contour is told by the fourth weight of the element before; the
    // first element has none before it and tells its own.
    const El_ContourData &before = c->el_contour[j > 0 ? j - 1 : 0];
    const bool reversed = std::fabs(before.q[3]) < 0.001f;
    for (int k = 0; k < 4; k++) {
      // Reflection reverses the sense in which corners run round an element. Corners 0, 1, 2, 3
      // therefore match 3, 2, 1, 0 in the reversed order and 0, 3, 2, 1 otherwise.
      const int partner = reversed ? 3 - k : (k == 0 ? 0 : 4 - k);
      const GeoPoint low = local_vector(*basis, el.disp[k]);
      const GeoPoint up = local_vector(*basis, mirror.disp[partner]);
      // Mirroring flips the n2 component, hence the opposite signs for y. With low (3, -1) and up
      // (1, 5) the symmetric part is (2, -3) and the antisymmetric part (1, 2); they add up to low
      // again.
      sym[j].disp[k] = {(low.x + up.x) / 2, (low.y - up.y) / 2, 0};
      anti[j].disp[k] = {(low.x - up.x) / 2, (low.y + up.y) / 2, 0};
    }
  }
  return 1;
}
