// Extension laws and the per-front growth data of a three-dimensional crack: directions,
// extensions and new front points of one growth step, interactive and automatic.

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_grow_int.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_matprops.h"
#include "Gsw/gsw_Hilight.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <vector>

namespace {

// Computes how far and where each point of a crack front moves, and keeps the result in the
// front's SifResp record. GetExtDir is the interactive path: it obtains the stress intensity
// factors if needed, asks for the models, then fills directions, extensions and new points. The
// automatic path takes two calls: GetExtDirAuto stores unscaled extensions, and SetExtFrtPtsAuto
// scales them by a maximum passed in and places the points. GetMaxMinExtension can read the range
// between the two. Other methods accept ready extensions or points, and the flags in the record
// tell later steps what is valid.
constinit CrkGrowRecords records = {{0, 0}, {1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1, 0}, {}, false};

constexpr float kTiny = 1e-20f;

// Scales the extensions so that the largest becomes max_da; false when the largest is below
// the smallest usable value.
bool
normalise(int n, float *ext, float max_da)
{
  float m = 0;
  for (int i = 0; i < n; i++)
    if (ext[i] > m)
      m = ext[i];
  // The test also keeps the division below away from zero. Extensions 2 and 4 with max_da 1 become
  // 0.5 and 1.
  if (m < kTiny)
    return false;
  for (int i = 0; i < n; i++)
    ext[i] = max_da * ext[i] / m;
  return true;
}

// One point without a positive KI, NaN included, refuses the whole front, with the earlier entries
// of ext already overwritten. KI of 10 and 20 with pow_b 2 and max_da 1 give 100 and 400, then
// 0.25 and 1.
bool
law_power(int n, const float *ki, float *ext, const DgbCrkExtPOW &law)
{
  for (int i = 0; i < n; i++) {
    if (!(ki[i] > 0))
      return false;
    ext[i] = std::pow(std::fabs(ki[i]), law.pow_b);
  }
  return normalise(n, ext, law.max_da);
}

bool
law_k1c(OdcObject crack,
        int n,
        GeoPoint *pts,
        Edge **edges,
        const float *ki,
        float *ext,
        const DgbCrkExtK1c &law)
{
  float k1max = 0;
  for (int i = 0; i < n; i++)
    if (ki[i] > k1max)
      k1max = ki[i];
  for (int i = 0; i < n; i++) {
    int type = 0;
    float e[3], v[3], g[3], kic[3], a[3], t = 0;
    if (!Crk_MatProps(crack, edges[i], pts[i], &type, e, v, g, kic, a, &t))
      return false;
    const float k = law.mul_c * kic[0];
    if (k > ki[i]) {
      ext[i] = 0;
      continue;
    }
    float top = ki[i] - k;
    if (top < 0)
      top = 0;
    // A positive top means k1max >= ki > k, so the divisor is positive. With k = 30, ki = 40 and
    // k1max = 50 the base is 0.5; pow_b 1 and ext_a 2 then give an extension of 1.
    const float base = top > 0 ? top / (k1max - k) : 0.0f;
    // Zero raised to a negative power is infinite and to the power zero is 1, so a point exactly
    // at the threshold is held still explicitly.
    if (base == 0 && law.pow_b <= 0)
      ext[i] = 0;
    else
      ext[i] = law.ext_a * std::pow(base, law.pow_b);
  }
  return true;
}

// The factors enter squared, so their signs are lost and a negative KI drives growth like a
// positive one, unlike in law_power.
bool
law_keff(int n,
         const float *ki,
         const float *kii,
         const float *kiii,
         float *ext,
         const DgbCrkExtKEff &law)
{
  for (int i = 0; i < n; i++) {
    const float keff =
        std::sqrt(ki[i] * ki[i] + law.F2 * kii[i] * kii[i] + law.F3 * kiii[i] * kiii[i]);
    ext[i] = std::pow(keff, law.pow_b);
  }
  return normalise(n, ext, law.max_da);
}

ThreeDCrkPart *
part(OdcObject o)
{
  return ThreeDCrkData(o);
}

// Returns the index itself when it is valid, not a count, and -1 otherwise. Callers must test for
// a negative result before indexing sif_resp.
int
front_count(OdcObject o, int frt)
{
  ThreeDCrkPart *p = part(o);
  if (!p || frt < 0 || frt >= p->alloc_fronts || frt >= p->num_fronts)
    return -1;
  return frt;
}

void
direction_failed()
{
  crk_grow_report("Propagation direction not calculated\n",
                  "ThreeDCrk:GetExtDir -> propagation direction not calculated");
}

int
directions(OdcObject self, SifResp *r, int dir_model)
{
  return GetCrkDirection(dir_model, self, r->n_sdv + 1, r->pt_list, r->edge_list, r->ki, r->kii,
                         r->kiii, r->loc_triad, r->dir, r->angle);
}

} // namespace

// ---- Methods.

OdcReturnVal
ExtAvail(ODC_METHOD_PARAMS)
{
  const int frt = front_count(self, static_cast<int>(a1));
  return frt >= 0 && part(self)->sif_resp[frt].ext_avail ? 1 : 0;
}

OdcReturnVal
FitAvail(ODC_METHOD_PARAMS)
{
  const int frt = front_count(self, static_cast<int>(a1));
  return frt >= 0 && part(self)->sif_resp[frt].fit_avail ? 1 : 0;
}

OdcReturnVal
GetExtDir(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *max_ext = static_cast<float *>(OdcArgToPtr(a2));
  auto *max_sif = static_cast<float *>(OdcArgToPtr(a3));
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r)
    return 0;
  if (!r->sif_avail && !OdcSendMsg(self, "getSifs", OdcPtrToArg(edge), 0, 0, 0, 0, 0))
    return 0;
  // Fetched again after the message, so that nothing below relies on where the record was before
  // getSifs ran.
  r = &part(self)->sif_resp[frt];
  const float tol = 0.1f * part(self)->tolerance;
  CrkGrowRecords *rec = crk_grow_records();
  if (!DgbBlockingCrkModel(&rec->model))
    return 0;
  const int n = r->n_sdv + 1;
  if (!directions(self, r, rec->model.dir_model)) {
    direction_failed();
    return 0;
  }
  if (!GetCrkExtension(rec->model.ext_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->ext)) {
    crk_grow_report("Propagation extension not calculated\n",
                    "ThreeDCrk:GetExtDir -> propagation extension not calculated");
    return 0;
  }
  // A given maximum replaces the result of the chosen law by one linear in KI: ki 30 with max_sif
  // 60 and max_ext 0.2 gives 0.1. The law and its dialog have still run and must have succeeded.
  if (max_ext && *max_ext > 0 && max_sif)
    for (int i = 0; i < n; i++)
      r->ext[i] = r->ki[i] / *max_sif * *max_ext;
  // Small extensions are dropped; an interior point only where both neighbours are small.
  for (int i = 0; i < n; i++) {
    // The end points have one neighbour each and are judged on their own value, which also keeps i
    // - 1 and i + 1 inside the array.
    const bool end = i == 0 || i == n - 1;
    if (end ? r->ext[i] < tol : r->ext[i - 1] < tol && r->ext[i + 1] < tol)
      r->ext[i] = 0;
  }
  crk_grow_new_points(self, frt, r);
  return 1;
}

// Does not request the stress intensity factors, so they must already be in the record. A point
// without positive KI takes min_ext; a negative min_ext means there is no such substitute, and the
// call fails before the flags change. The new points are not placed here.
OdcReturnVal
GetExtDirAuto(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *dir_model = static_cast<int *>(OdcArgToPtr(a2));
  auto *law = static_cast<DgbCrkExtPOW *>(OdcArgToPtr(a3));
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r || !dir_model || !law)
    return 0;
  if (!directions(self, r, *dir_model)) {
    direction_failed();
    return 0;
  }
  for (int i = 0; i <= r->n_sdv; i++) {
    if (r->ki[i] > 0)
      r->ext[i] = std::pow(std::fabs(r->ki[i]), law->pow_b);
    else if (law->min_ext >= 0)
      r->ext[i] = law->min_ext;
    else
      return 0;
  }
  crk_grow_mark_new(r);
  return 1;
}

OdcReturnVal
GetMaxMinExtension(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *mx = static_cast<double *>(OdcArgToPtr(a2));
  auto *mn = static_cast<double *>(OdcArgToPtr(a3));
  SifResp *r = crk_grow_front(self, edge, nullptr);
  if (!r || !r->ext_avail || !mx || !mn)
    return 0;
  // Starting from 0 means the reported maximum is never negative. crk_grow_front guarantees at
  // least two points, so the minimum is taken from real entries.
  double hi = 0, lo = 1e30;
  for (int i = 0; i <= r->n_sdv; i++) {
    if (r->ext[i] > hi)
      hi = r->ext[i];
    if (r->ext[i] < lo)
      lo = r->ext[i];
  }
  *mx = hi;
  *mn = lo;
  return 1;
}

// The array must hold n_sdv + 1 values. The points move along the directions already in the
// record, so these have to be computed first.
OdcReturnVal
SetExtFrtPts(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *ext = static_cast<const float *>(OdcArgToPtr(a2));
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r || !ext)
    return 0;
  for (int i = 0; i <= r->n_sdv; i++)
    r->ext[i] = ext[i];
  crk_grow_new_points(self, frt, r);
  return 1;
}

OdcReturnVal
SetExtFrtPtsAuto(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *law = static_cast<const DgbCrkExtPOW *>(OdcArgToPtr(a2));
  auto *global_max = static_cast<const double *>(OdcArgToPtr(a3));
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r || !r->ext_avail || !law || !global_max)
    return 0;
  const int n = r->n_sdv + 1;
  float m = 0;
  for (int i = 0; i < n; i++)
    if (r->ext[i] > m)
      m = r->ext[i];
  if (m < kTiny) {
    crk_grow_report("Extension less than tolerance\n",
                    "ThreeDCrk:GetExtDir -> extension less than tolerance");
    return 0;
  }
  const float gmax = static_cast<float>(*global_max);
  for (int i = 0; i < n; i++) {
    // Scaling by the passed maximum rather than this front's own m keeps fronts in proportion when
    // they share one maximum. With max_da 1 and gmax 400, an extension of 100 becomes 0.25, and a
    // min_ext of 0.3 would raise it to 0.3.
    r->ext[i] = law->max_da * r->ext[i] / gmax;
    if (law->min_ext >= 0 && r->ext[i] < law->min_ext)
      r->ext[i] = law->min_ext;
  }
  crk_grow_new_points(self, frt, r);
  return 1;
}

// Here a2 points to a single extension stored for every point, not to an array as in SetExtFrtPts.
// The given points are used as they are, without the stored directions.
OdcReturnVal
SetNewFrtPts(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *ext = static_cast<const float *>(OdcArgToPtr(a2));
  auto *pts = static_cast<const GeoPoint *>(OdcArgToPtr(a3));
  int frt = 0;
  SifResp *r = crk_grow_front(self, edge, &frt);
  if (!r || !ext || !pts)
    return 0;
  const int n = r->n_sdv + 1;
  for (int i = 0; i < n; i++) {
    r->new_pts[i] = pts[i];
    r->ext[i] = *ext;
  }
  crk_grow_close(self, frt, r);
  crk_grow_hilite(n, r->new_pts);
  crk_grow_mark_new(r);
  return 1;
}

OdcReturnVal
GetNewFrtPts(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  auto *pts = static_cast<GeoPoint *>(OdcArgToPtr(a2));
  SifResp *r = crk_grow_front(self, edge, nullptr);
  if (!r || !r->ext_avail || !pts)
    return 0;
  for (int i = 0; i <= r->n_sdv; i++)
    pts[i] = r->new_pts[i];
  return 1;
}

OdcReturnVal
GetHyFracDir(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  const int dir_model = static_cast<int>(a2);
  SifResp *r = crk_grow_front(self, edge, nullptr);
  if (!r || r->n_sdv + 1 < 1)
    return 0;
  int type = 0;
  float e[3], v[3], g[3], k[3], a[3], t = 0;
  // The values are not used afterwards; the query only refuses the front when its first point has
  // no material data.
  if (!Crk_MatProps(self, r->edge_list[0], r->pt_list[0], &type, e, v, g, k, a, &t))
    return 0;
  // The angles go to a local buffer, so the record's angle array keeps its values while its
  // directions are overwritten.
  std::vector<float> angles(static_cast<size_t>(r->n_sdv + 1));
  if (!GetCrkDirection(dir_model, self, r->n_sdv + 1, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->dir, angles.data())) {
    std::printf("ThreeDCrk:GetDir -> propagation direction not calculated\n");
    return 0;
  }
  return 1;
}

CrkGrowRecords *
crk_grow_records(void)
{
  return &records;
}

// The pointer refers into the crack's own sif_resp array. A front with n_sdv of zero or less is
// refused, so callers can count on at least two points. f starts at -1, so an index that was never
// filled in is refused too.
SifResp *
crk_grow_front(OdcObject crk, Edge *edge, int *frt)
{
  int f = -1;
  if (!OdcSendMsg(crk, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(&f), 0, 0, 0, 0))
    return nullptr;
  if (front_count(crk, f) < 0 || part(crk)->sif_resp[f].n_sdv <= 0)
    return nullptr;
  if (frt)
    *frt = f;
  return &part(crk)->sif_resp[f];
}

void
crk_grow_mark_new(SifResp *r)
{
  r->ext_avail = CrkTrue;
  // An earlier fit was made from the previous points and no longer matches.
  r->fit_avail = CrkFalse;
}

void
crk_grow_close(OdcObject crk, int frt, SifResp *r)
{
  // Must run after all new points are written, since it copies the last one; the extension stored
  // for point 0 is not changed.
  if (OdcSendMsg(crk, "closedFront", frt, 0, 0, 0, 0, 0))
    r->new_pts[0] = r->new_pts[r->n_sdv];
}

void
crk_grow_hilite(int n, const GeoPoint *pts)
{
  std::vector<TdgVertex> v(static_cast<size_t>(n > 0 ? n : 1));
  for (int i = 0; i < n; i++)
    v[static_cast<size_t>(i)] = {pts[i].x, pts[i].y, pts[i].z};
  if (n > 0)
    gsw_hilite_pts(n, v.data());
}

void
crk_grow_new_points(OdcObject crk, int frt, SifResp *r)
{
  const int n = r->n_sdv + 1;
  for (int i = 0; i < n; i++)
    r->new_pts[i] = {r->pt_list[i].x + r->ext[i] * r->dir[i].x,
                     r->pt_list[i].y + r->ext[i] * r->dir[i].y,
                     r->pt_list[i].z + r->ext[i] * r->dir[i].z};
  // Closing comes before highlighting so that the drawn points are the ones stored.
  crk_grow_close(crk, frt, r);
  crk_grow_hilite(n, r->new_pts);
  crk_grow_mark_new(r);
}

void
crk_grow_report(const char *message, const char *diagnostic)
{
  uikglobal.gbl_message(Info, message);
  utl_echo_printf("%s\n", diagnostic);
}

int
GetCrkExtension(int ext_model,
                OdcObject crack,
                int n,
                GeoPoint *pts,
                Edge **edges,
                float *ki,
                float *kii,
                float *kiii,
                LocBasis *,
                float *ext)
{
  CrkGrowRecords *rec = crk_grow_records();
  switch (ext_model) {
  case 0:
    // The law runs only after the dialog is accepted, and it reads the record the dialog was
    // given. On Cancel ext is left as it was.
    return DgbBlockingCrkExtPOW(&rec->pow) && law_power(n, ki, ext, rec->pow) ? 1 : 0;
  case 1:
    return DgbBlockingCrkExtK1c(&rec->k1c) && law_k1c(crack, n, pts, edges, ki, ext, rec->k1c) ? 1
                                                                                               : 0;
  case 2:
    return DgbBlockingCrkExtKEff(&rec->keff) && law_keff(n, ki, kii, kiii, ext, rec->keff) ? 1 : 0;
  default:
    return 1;
  }
}
