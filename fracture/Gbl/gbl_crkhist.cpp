// The history of stress intensity factors that a crack keeps per computation, its curves and
// the check of its mode-II error, the curve the fatigue tool receives, and the measures of a
// crack (name, area, volume, front length).
#include "Gbl/gbl_crkhist.h"

#include "Ait/ait.h"
#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_Message.h"
#include "Ftg/FtgOpen.h"
#include "Gbl/gbl_crk_int.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrio.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Odcp/odc_object.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_lineplot.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using gbl_crk::arg;
using gbl_crk::hook;
using gbl_crk::is_front_edge;
using gbl_crk::send;

GblSifHistState &state = gbl_crk::sif_hist_state();

constexpr const char *sif_error_msg_txt[] = {"average mode II sif increasing from previous step",
                                             "Please re-examine amount of crack advance!", nullptr};
constexpr const char *ok_btn[] = {" OK ", nullptr};

// The history steps of a front, read with the default segment open when `segment` says so.
struct History {
  FatigData *steps = nullptr;
  int count = 0;
};

History
read_history(OdcObject crk, Edge *frt_edge, bool segment)
{
  History h;
  if (segment)
    gsw_open_defseg();
  if (!send(crk, "getSIFHistory", arg(frt_edge), arg(&h.steps), arg(&h.count)))
    h.count = 0;
  if (segment)
    gsw_close_defseg();
  if (!h.steps || h.count < 0)
    h.count = 0;
  return h;
}

// The state's arrays made anew for count points.
void
make_curve(int count)
{
  gbl_clear_sif_hist();
  state.sif_hist.x_a = static_cast<float *>(utl_calloc(size_t(count), sizeof(float)));
  state.sif_hist.y_K = static_cast<float *>(utl_calloc(size_t(count), sizeof(float)));
}

// The points of a step that hold data (a slot without points owns no arrays).
bool
has_points(const FatigData &s)
{
  return s.n_pts > 0 && s.pts && s.Ki;
}

float
dist(const GeoPoint &a, const GeoPoint &b)
{
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void
plot(const char *subtitle, const char *x_label, const char *y_label, int n)
{
  state.sif_hist.n_pts = n;
  SetupXYPlt("SIF History", subtitle, x_label, y_label, n, state.sif_hist.x_a, state.sif_hist.y_K);
  state.sif_hist_avail = 1;
}

// A measure's message bracketed by the default segment.
template <class... A>
void
print_measure(const char *fmt, A... a)
{
  gsw_open_defseg();
  std::printf(fmt, a...);
  std::fflush(stdout);
  gsw_close_defseg();
}

// The number a crack's name ends in after its last underscore (0 without one), as the crack
// names its result files.
int
crack_number(const char *name)
{
  const char *u = name ? std::strrchr(name, '_') : nullptr;
  if (!u)
    return 0;
  char *end = nullptr;
  errno = 0;
  const long c = std::strtol(u + 1, &end, 10);
  if (end == u + 1 || errno == ERANGE || c > INT_MAX || c < INT_MIN)
    return 0;
  return int(c);
}

} // namespace

int
gbl_sif_hist_maxKvsArea(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const History h = read_history(OdcObject(dsc->crk_obj), dsc->frt_edge, true);
  if (h.count == 0)
    return 0;
  make_curve(h.count);
  int n = 0;
  for (int k = 0; k < h.count; k++) {
    const FatigData &s = h.steps[k];
    float kmax = 0;
    for (int i = 0; has_points(s) && i < s.n_pts; i++)
      kmax = std::max(kmax, s.Ki[i]);
    if (kmax == 0)
      continue;
    state.sif_hist.x_a[n] = std::sqrt(std::max(s.area, 0.0f));
    state.sif_hist.y_K[n] = kmax;
    n++;
  }
  if (n > 0)
    plot("Maximum KI versus Crack Area", "sqrt(crack area)", "maximum KI", n);
  gsw_clr_defseg();
  return 1;
}

int
gbl_sif_hist_userPath(Pick_pnt *picks)
{
  if (!picks)
    return 0;
  GblKeepLevel level;
  EdgPnt edge_pt{};
  if (!gbl_hit_edge(GEO, &picks[0], &edge_pt)) {
    hook(Info, "Failed to find crack front edge");
    utl_echo_printf("Failed to find crack front edge\n");
    return 0;
  }
  OdcObject crk = 0;
  if (!gbl_crk_edge_init(&edge_pt, &crk))
    return 0;
  const History h = read_history(crk, edge_pt.edge, true);
  if (h.count == 0)
    return 0;
  make_curve(h.count);
  // The plane the drawn screen line sweeps in depth.
  GeoPoint quad[4] = {picks[1].p0, picks[1].p1, picks[2].p1, picks[2].p0};
  const int four = 4;
  GeoPoly poly{};
  const bool have_plane = GeoGenPoly(&four, quad, &poly) == GeoValid;
  poly.n_verts = 4;
  poly.verts = quad;
  Map_pnt hit{};
  const bool have_start =
      gbl_hit_crk_face(&picks[1], &hit) && hit.face && sas_GetDCface(hit.face) == fSurf;
  const GeoPoint start{hit.x, hit.y, hit.z};

  if (!gsw_tst_defsegopen())
    gsw_open_defseg();
  gsw_clr_defseg();
  int n = 0;
  GeoPoint prev{};
  for (int k = 0; have_plane && k < h.count; k++) {
    const FatigData &s = h.steps[k];
    if (!has_points(s))
      continue;
    for (int i = 0; i + 1 < s.n_pts; i++) {
      GeoLine line{};
      GeoGenLine(&s.pts[i], &s.pts[i + 1], &line);
      GeoPoint p{};
      GeoPointPar t = -1;
      GeoSurfPar par{};
      if (GeoIntscLinePoly(&line, &poly, &p, &t, &par) != GeoValid || t < 0 || t > 1)
        continue;
      const float K = 0.5f * (s.Ki[i] + s.Ki[i + 1]);
      if (K != 0) {
        TdgVertex hp{p.x, p.y, p.z};
        gsw_hilite_pts(1, &hp);
        state.sif_hist.y_K[n] = K;
        if (n == 0)
          state.sif_hist.x_a[n] = have_start ? dist(start, p) : 0.0f;
        else
          state.sif_hist.x_a[n] = state.sif_hist.x_a[n - 1] + dist(prev, p);
        prev = p;
        n++;
      }
      break;
    }
  }
  gsw_close_defseg();
  if (n > 0)
    plot("KI versus Crack Advance", "crack front advance along path", "KI at point on front", n);
  return 1;
}

int
gbl_sif_hist_SIF_error(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const History h = read_history(OdcObject(dsc->crk_obj), dsc->frt_edge, true);
  if (h.count == 0)
    return 0;
  gbl_clear_sif_hist();
  std::vector<float> k1(size_t(h.count), 0.0f), k2(size_t(h.count), 0.0f),
      k3(size_t(h.count), 0.0f);
  for (int k = 0; k < h.count; k++) {
    const FatigData &s = h.steps[k];
    if (has_points(s) && s.Kii && s.Kiii) {
      double a = 0, b = 0, c = 0;
      for (int i = 0; i < s.n_pts; i++) {
        a += s.Ki[i];
        b += s.Kii[i];
        c += s.Kiii[i];
      }
      k1[size_t(k)] = float(a / s.n_pts);
      k2[size_t(k)] = float(b / s.n_pts);
      k3[size_t(k)] = float(c / s.n_pts);
    }
    utl_echo_printf("Step %d: K_1_avg=%f  K_2_avg=%f  K_3_avg=%f\n", k, double(k1[size_t(k)]),
                    double(k2[size_t(k)]), double(k3[size_t(k)]));
  }
  if (h.count >= 2 && k2[size_t(h.count - 1)] > k2[size_t(h.count - 2)]) {
    utl_echo_printf("%s\n%s\n", sif_error_msg_txt[0], sif_error_msg_txt[1]);
    DgbBlockingMessage(sif_error_msg_txt, ok_btn);
  }
  gsw_clr_defseg();
  return 1;
}

namespace {

// Whether a step's point list runs round a closed front: its ends are as close as neighbours.
bool
runs_round(const FatigData &s)
{
  if (s.n_pts < 4)
    return false;
  float spacing = 0;
  for (int i = 1; i < s.n_pts; i++)
    spacing = std::max(spacing, dist(s.pts[i - 1], s.pts[i]));
  return dist(s.pts[0], s.pts[s.n_pts - 1]) <= 1.5f * spacing;
}

// The entry of a step's list that the history follows: the middle one, or on a closed front
// after the first step the one nearest the point followed so far (such a list may start at
// another vertex of the front once the model has been grown, saved and read again, and its
// middle entry then lies across the crack).
int
followed_entry(const FatigData &s, bool first, const GeoPoint &prev)
{
  if (first || !runs_round(s))
    return s.n_pts / 2;
  int best = 0;
  for (int i = 1; i < s.n_pts; i++)
    if (dist(prev, s.pts[i]) < dist(prev, s.pts[best]))
      best = i;
  return best;
}

} // namespace

int
gbl_sif_hist_auto(CrkObjEdgeDsc *dsc, int *num, float **Ki, float **da)
{
  if (num)
    *num = 0;
  if (!dsc || !num || !Ki || !da)
    return 0;
  const History h = read_history(OdcObject(dsc->crk_obj), dsc->frt_edge, false);
  if (h.count == 0)
    return 0;
  make_curve(h.count);
  int n = 0;
  GeoPoint prev{};
  for (int k = 0; k < h.count; k++) {
    const FatigData &s = h.steps[k];
    if (!has_points(s))
      continue;
    const int mid = followed_entry(s, n == 0, prev);
    state.sif_hist.y_K[n] = s.Ki[mid];
    state.sif_hist.x_a[n] = n == 0 ? 0.0f : dist(prev, s.pts[mid]);
    prev = s.pts[mid];
    n++;
  }
  *num = n;
  *Ki = state.sif_hist.y_K;
  *da = state.sif_hist.x_a;
  return 1;
}

int
gbl_fatig_life(void)
{
  FtgLife(state.sif_hist_avail, &state.sif_hist);
  return 1;
}

int
gbl_file_crk_info(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  gsw_open_defseg();
  int front = -1;
  if (!send(crk, "getFrontFromEdge", arg(dsc->frt_edge), arg(&front)) || front < 0) {
    gsw_close_defseg();
    return 0;
  }
  const char *model = gbl_get_cur_file_name();
  const char *base = model ? model : "";
  // The file is named base_crk_<c>_frt_<f>.info, sized to fit; the program's file names hold
  // 79 characters.
  const char *crk_name =
      static_cast<const char *>(OdcArgToPtr(static_cast<OdcArg>(send(crk, "nameOf"))));
  const int c = crack_number(crk_name);
  const int len = std::snprintf(nullptr, 0, "%s_crk_%d_frt_%d.info", base, c, front);
  if (len < 0 || len > kGblCrkFileNameMax) {
    std::vector<char> name(size_t(len > 0 ? len : 0) + 1, '\0');
    std::snprintf(name.data(), name.size(), "%s_crk_%d_frt_%d.info", base, c, front);
    hook(Caution, "Model name too long for the crack information file name");
    utl_echo_printf("gbl_file_crk_info: the file name %s is longer than %d characters\n",
                    name.data(), kGblCrkFileNameMax);
    gsw_close_defseg();
    return 0;
  }
  const int r = send(crk, "fileInfo", arg(dsc->frt_edge), 0, arg(base), front) ? 1 : 0;
  gsw_close_defseg();
  return r;
}

int
gbl_crk_name(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  const char *name = static_cast<const char *>(
      OdcArgToPtr(static_cast<OdcArg>(send(OdcObject(dsc->crk_obj), "nameOf"))));
  print_measure("Crack name is %s\n", name ? name : "");
  return 1;
}

int
gbl_crk_area(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !AitInitialize(aitGET))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  send(crk, "setCrackArea");
  float area = 0;
  const int r = send(crk, "getCrackArea", arg(&area)) ? 1 : 0;
  if (r)
    print_measure("Crack area is %g\n", double(area));
  return r;
}

int
gbl_crk_volume(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !AitInitialize(aitGET))
    return 0;
  const OdcObject crk = OdcObject(dsc->crk_obj);
  send(crk, "setCrackVolume");
  float volume = 0;
  const int r = send(crk, "getCrackVolume", arg(&volume)) ? 1 : 0;
  if (r)
    print_measure("Crack volume is %g\n", double(volume));
  return r;
}

int
gbl_crk_frtlen(CrkObjEdgeDsc *dsc)
{
  if (!dsc || !is_front_edge(dsc->frt_edge))
    return 0;
  float length = 0;
  int front = -1;
  const int r = send(OdcObject(dsc->crk_obj), "crackFrontLength", arg(dsc->frt_edge), arg(&length),
                     arg(&front))
                    ? 1
                    : 0;
  if (r)
    print_measure("Crack front %d has length of %f\n", front, double(length));
  return r;
}
