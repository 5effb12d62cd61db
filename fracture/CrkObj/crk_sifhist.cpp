// The stress intensity factors of the fronts of a three-dimensional crack from outside: values
// stored at new points, the queries and plots, the history of the factors over the growth
// steps, the table of the batch mode and the per-front result file.

#include "CrkObj/crk_int.h"
#include "CrkObj/crk_sifs.h"
#include "CrkObj/crk_sup.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Gsw/gsw_Hilight.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stores, shows and exports the stress intensity factors kept per crack front. Outside values
// enter through a point fill that lays the front's points first, and are accepted only if the
// counts agree. The history copies the records of the existing fronts into a slot for each growth
// step and keeps an empty slot at its end for the next one. The result file is written block by
// block under a bit mask and put in place by a rename. A front index has to pass the range check
// before a record is touched.
bool
valid_front(const ThreeDCrkPart *p, int frt)
{
  return p && frt >= 0 && frt < p->num_fronts && frt < p->alloc_fronts;
}

// The fronts that exist (a slot without a start tip holds none).
std::vector<int>
fronts_of(const ThreeDCrkPart *p)
{
  std::vector<int> out;
  for (int i = 0; p && i < p->num_fronts && i < p->alloc_fronts; i++)
    if (p->end_bdry_vt[i])
      out.push_back(i);
  return out;
}

int
front_of(OdcObject self, Edge *edge)
{
  // The index stays at -1 when the message is refused, and valid_front then rejects it.
  int frt = -1;
  if (!OdcSendMsg(self, "getFrontFromEdge", OdcPtrToArg(edge), OdcPtrToArg(&frt), 0, 0, 0, 0))
    return -1;
  return frt;
}

void
copy_values(SifResp &r, int n_pts, const SifVec *sifs)
{
  for (int i = 0; i < n_pts; i++) {
    r.ki[i] = sifs[i].mode[0];
    r.kii[i] = sifs[i].mode[1];
    r.kiii[i] = sifs[i].mode[2];
  }
  // Set last, once the three arrays hold the new values; callers have checked that the record has
  // n_pts points.
  r.sif_avail = CrkTrue;
}

// The subdivision request that makes the front-point builder lay exactly n_pts points (it
// rounds per edge and gives every edge at least three segments); 0 when none does.
int
request_for(OdcObject self, ThreeDCrkPart *p, int frt, int n_pts)
{
  // Tries requests in turn, because the rounding per edge means that asking for n segments need
  // not give n. For 9 points it looks for 8 segments and, among the requests that give them, keeps
  // the one closest to 8; on a tie the smaller, found first, stays.
  FrontLST &f = p->fronts[frt];
  const int n_edges = f.frontELST ? lstSIZE(f.frontELST) : 0;
  if (n_edges == 0 || n_pts < 2)
    return 0;
  std::vector<int> nseg(static_cast<size_t>(n_edges));
  int best = 0;
  for (int req = 1; req <= 2 * n_pts + 3 * n_edges; req++) {
    int n = req, max_nseg = 0;
    // The push and pop keep the caller's model current whatever the count selects.
    redPushModel();
    GetNumSubdivisions(self, f.frontVLST, f.frontELST, n_edges, nseg.data(), &max_nseg, &n);
    redPopModel();
    if (n == n_pts - 1 && (best == 0 || std::abs(req - (n_pts - 1)) < std::abs(best - (n_pts - 1))))
      best = req;
    // Once both the result and the request have gone past the target, larger requests are not
    // tried.
    if (n > n_pts - 1 && req > n_pts)
      break;
  }
  return best;
}

// The history slots grow by one, the new last one empty.
void
open_next_slot(ThreeDCrkPart *p)
{
  auto *grown = static_cast<FatigData *>(utl_calloc(p->fatig_step_num + 1, sizeof(FatigData)));
  if (p->fatig_step_data) {
    // The slots are copied with their array pointers, so ownership moves to the new block and only
    // the old outer block is freed. A pointer to the old block obtained earlier is stale from here
    // on.
    std::memcpy(static_cast<void *>(grown), p->fatig_step_data,
                sizeof(FatigData) * static_cast<size_t>(p->fatig_step_num));
    utl_free(p->fatig_step_data);
  }
  p->fatig_step_data = grown;
  p->fatig_step_num++;
  // Marks that the last slot is the empty spare and the one before it holds a saved step.
  p->sif_hist_saved = 1;
}

void
release_slot(FatigData &d)
{
  for (void *a : {static_cast<void *>(d.pts), static_cast<void *>(d.Ki), static_cast<void *>(d.Kii),
                  static_cast<void *>(d.Kiii)})
    if (a)
      utl_free(a);
  // Resetting the slot clears the freed pointers, so releasing it a second time does nothing.
  d = FatigData{};
}

// Fills slot d from what the fronts hold now, front by front, point by point.
void
fill_slot(ThreeDCrkPart *p, FatigData &d)
{
  // The slot may still hold an earlier save of the same step, whose arrays go before new ones are
  // allocated.
  release_slot(d);
  const std::vector<int> fronts = fronts_of(p);
  d.n_frt = static_cast<int>(fronts.size());
  d.area = p->area;
  int n = 0;
  // Counts first so that each array is allocated once: fronts with n_sdv of 4 and 6 hold 5 and 7
  // points, 12 in all.
  for (int k : fronts)
    if (p->sif_resp[k].pt_list)
      n += p->sif_resp[k].n_sdv + 1;
  d.n_pts = n;
  // With no points the arrays stay null after the release above.
  if (n == 0)
    return;
  d.pts = static_cast<GeoPoint *>(utl_calloc(n, sizeof(GeoPoint)));
  d.Ki = static_cast<float *>(utl_calloc(n, sizeof(float)));
  d.Kii = static_cast<float *>(utl_calloc(n, sizeof(float)));
  d.Kiii = static_cast<float *>(utl_calloc(n, sizeof(float)));
  int j = 0;
  for (int k : fronts) {
    const SifResp &r = p->sif_resp[k];
    if (!r.pt_list)
      continue;
    // j runs on across the fronts, so their points lie end to end and nothing stored here marks
    // where one front stops.
    for (int i = 0; i <= r.n_sdv; i++, j++) {
      d.pts[j] = r.pt_list[i];
      d.Ki[j] = r.ki[i];
      d.Kii[j] = r.kii[i];
      d.Kiii[j] = r.kiii[i];
    }
  }
}

// ---- The per-front result file.

struct InfoBlock {
  // Serves both as the position in the caller's mask and as the case number in write_point_line,
  // so the two have to be changed together.
  int bit;
  const char *key;
  const char *title;
  const char *close;
};

// In file order: the factor blocks, the growth blocks, the fitted front.
constexpr InfoBlock kFactorBlocks[] = {
    {0, "FRTCOORD", "# Crack Front Coordinates (x, y, z)\n", "-1 END"},
    {1, "LOCBASIS", "# Local Crack Front Coordinate System (e1, e2, e3)\n", "-1 END"},
    {2, "CRKDISPL", "# Crack Displacements (csd, cod, ctd)\n", "-1 END"},
    {3, "CRKCOORD", "# Coordinates of Crack Displacement Point (x, y, z)\n", "-1 END"},
    {4, "MISIF", "# Mode I Stress Intensity Factor\n", "-1 END"},
    {5, "MIISIF", "# Mode II Stress Intensity Factor\n", "-1 END"},
    {6, "MIIISIF", "# Mode III Stress Intensity Factor\n", "-1 END"},
    {7, "FRTDIST", "# Normalized Distance Along Front\n", "-1 END"},
    {12, "TEMPERATURE", "# Temperatures\n", "-1 END"},
    {13, "EMODULUS", "# Young's modulus\n", "-1 END"},
    {14, "POISSON", "# Poissons's ratio\n", "-1 END"},
};
// Written only when the front has extension data, whatever the mask asks for.
constexpr InfoBlock kGrowthBlocks[] = {
    {8, "PROPDIR", "# Direction of Crack Extension\n", "-1 END"},
    {9, "PROPEXT", "# Amount of Crack Extension\n", "\n-1 END"},
    {10, "NEWCOORD", "# Coordinates of New Crack Front Points\n", "-1 END"},
    {15, "CRKANGLE", "# Angle of crack growth in local coordinates\n", "-1 END"},
};
// Needs both extension and fit data before it is written.
constexpr InfoBlock kFitBlock = {11, "FITCOORD", "# Coordinates of Fitted Crack Front Points\n",
                                 "-1 END"};

// Writes point i of the block chosen by bit and reports whether the print succeeded. A bit without
// a case fails, which makes the whole file fail instead of leaving a block with no data.
bool
write_point_line(FILE *fp, int bit, const SifResp &r, int i)
{
  const GeoPoint &pt = r.pt_list[i];
  const LocBasis &b = r.loc_triad[i];
  switch (bit) {
  case 0:
    return std::fprintf(fp, "  %f\t%f\t%f\n", pt.x, pt.y, pt.z) > 0;
  case 1:
    return std::fprintf(fp, "  %f %f %f\t%f %f %f\t%f %f %f \n", b.e1.x, b.e1.y, b.e1.z, b.e2.x,
                        b.e2.y, b.e2.z, b.e3.x, b.e3.y, b.e3.z) > 0;
  case 2:
    return std::fprintf(fp, "  %g\t%g\t%g\n", r.cd_disp[i].u, r.cd_disp[i].v, r.cd_disp[i].w) > 0;
  case 3:
    return std::fprintf(fp, "  %f\t%f\t%f\n", r.cd_points[i].x, r.cd_points[i].y,
                        r.cd_points[i].z) > 0;
  case 4:
    return std::fprintf(fp, "  %g\n", r.ki[i]) > 0;
  case 5:
    return std::fprintf(fp, "  %g\n", r.kii[i]) > 0;
  case 6:
    return std::fprintf(fp, "  %g\n", r.kiii[i]) > 0;
  case 7:
    return std::fprintf(fp, "  %f\n", r.csi[i]) > 0;
  case 8:
    return std::fprintf(fp, "  %f\t%f\t%f\n", r.dir[i].x, r.dir[i].y, r.dir[i].z) > 0;
  case 9:
    return std::fprintf(fp, "  %g\n", r.ext[i]) > 0;
  case 10:
    return std::fprintf(fp, "  %f\t%f\t%f\n", r.new_pts[i].x, r.new_pts[i].y, r.new_pts[i].z) > 0;
  case 11:
    return std::fprintf(fp, "  %f\t%f\t%f\n", r.fit_pts[i].pt.x, r.fit_pts[i].pt.y,
                        r.fit_pts[i].pt.z) > 0;
  case 12:
    return std::fprintf(fp, "  %f\n", r.temp[i]) > 0;
  case 13:
    return std::fprintf(fp, "  %f\n", r.emod[i]) > 0;
  case 14:
    return std::fprintf(fp, "  %f\n", r.nu[i]) > 0;
  case 15:
    return std::fprintf(fp, "  %f\n", r.angle[i]) > 0;
  default:
    return false;
  }
}

bool
write_block(FILE *fp, const InfoBlock &blk, int bits, const SifResp &r)
{
  // A block that was not asked for counts as success, so the caller goes on to the next.
  if (!(bits & (1 << blk.bit)))
    return true;
  if (std::fprintf(fp, "\n\n-1 %s\n%s", blk.key, blk.title) < 0)
    return false;
  // n_sdv counts segments, so the last point has index n_sdv, inclusive.
  for (int i = 0; i <= r.n_sdv; i++)
    if (!write_point_line(fp, blk.bit, r, i))
      return false;
  return std::fputs(blk.close, fp) >= 0;
}

struct InfoHeader {
  const char *name;
  int frt;
  float length, area, volume;
};

// Starts with the number of points, then the commented header, then the blocks in table order. The
// first failed write stops it and makes the caller discard the file.
bool
write_info(FILE *fp, const InfoHeader &h, int bits, const SifResp &r)
{
  if (std::fprintf(fp, "%d\n", r.n_sdv + 1) < 0 || std::fprintf(fp, "\n# %s", h.name) < 0 ||
      std::fprintf(fp, "\n#\tcrack_front:  %d", h.frt) < 0 ||
      std::fprintf(fp, "\n#\tcrack front length:  %f", h.length) < 0 ||
      std::fprintf(fp, "\n#\tcrack surface area:  %f", h.area) < 0 ||
      std::fprintf(fp, "\n#\tcrack volume:  %f", h.volume) < 0)
    return false;
  for (const InfoBlock &blk : kFactorBlocks)
    if (!write_block(fp, blk, bits, r))
      return false;
  // Growth arrays are read only when the record says they exist, so a mask bit set by the user
  // cannot reach them otherwise.
  if (r.ext_avail) {
    for (const InfoBlock &blk : kGrowthBlocks)
      if (!write_block(fp, blk, bits, r))
        return false;
    if (r.fit_avail && !write_block(fp, kFitBlock, bits, r))
      return false;
  }
  return std::fputs("\n", fp) >= 0;
}

// Writes the file through a temporary beside it, renamed over the path only once complete.
bool
replace_file(const std::string &path, const InfoHeader &h, int bits, const SifResp &r)
{
  // The temporary sits in the same directory because a rename replaces a file in one step only
  // within one file system.
  std::string tmpl = path + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  FILE *fp = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (!fp) {
    // If the stream could not be opened on a valid descriptor, the empty temporary has to be
    // closed and removed here.
    if (fd >= 0) {
      close(fd);
      unlink(name.data());
    }
    utl_echo_printf("Error opening file %s\n", path.c_str());
    return false;
  }
  // The file gets the permissions an ordinary open would have given it.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  bool ok = write_info(fp, h, bits, r);
  // The buffer has to reach the system before fsync can push it to disk. The call stands left of
  // "&& ok" in these three lines so that it runs even after an earlier failure, which also gets
  // the stream closed.
  ok = std::fflush(fp) == 0 && ok;
  ok = fsync(fd) == 0 && ok;
  ok = std::fclose(fp) == 0 && ok;
  if (ok && std::rename(name.data(), path.c_str()) != 0)
    ok = false;
  if (!ok) {
    unlink(name.data());
    utl_echo_printf("Error writing file %s: %s\n", path.c_str(), std::strerror(errno));
  }
  return ok;
}

} // namespace

// Reads the number after the last underscore: "crack_12" gives 12. No underscore, no digits after
// it, or a value outside the range of int gives 0, the same result as a real number 0.
int
crk_number_of_name(const char *name)
{
  const char *u = name ? std::strrchr(name, '_') : nullptr;
  if (!u)
    return 0;
  char *end = nullptr;
  errno = 0;
  const long c = std::strtol(u + 1, &end, 10);
  if (end == u + 1 || errno == ERANGE || c > INT_MAX || c < INT_MIN)
    return 0;
  return static_cast<int>(c);
}

namespace {

// Runs the point fill of front frt and stores the n_pts values at its points. The front's
// earlier record is set aside during the fill: when the fill fails or lays another number of
// points, the new record goes and the earlier one comes back, with the subdivision option it
// was filled with (a refused call stores nothing and keeps what was there).
OdcReturnVal
store_at_fill(OdcObject self,
              OdcMsg msg,
              OdcArg a1,
              OdcArg a2,
              int n_pts,
              const SifVec *sifs,
              bool nodes,
              int n_sdv_option)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const int frt = static_cast<int>(a1);
  SifResp &r = p->sif_resp[frt];
  // This copies the record's pointers, not its arrays. Emptying the slot next keeps the fill from
  // finding the earlier arrays there.
  const SifResp kept = r;
  r = SifResp{};
  const int kept_option = p->crk_options ? p->crk_options->n_sdv : 0;
  // A request of 0 leaves the option alone; a positive one stays in force after a successful call.
  if (p->crk_options && n_sdv_option > 0)
    p->crk_options->n_sdv = n_sdv_option;
  const int filled = nodes ? static_cast<int>(FillSifsAtNodes(self, msg, a1, a2, 0, 0, 0, 0))
                           : static_cast<int>(FillSifsAtGeomPts(self, msg, a1, a2, 0, 0, 0, 0));
  if (!filled || !r.pt_list || r.n_sdv + 1 != n_pts) {
    utl_echo_printf("ThreeDCrk:%s -> %d values for a front of %d points.\n",
                    nodes ? "SetSifsAtNodes" : "SetSifs", n_pts, r.pt_list ? r.n_sdv + 1 : 0);
    // Releases whatever the failed fill had allocated in the slot before the earlier record goes
    // back in.
    FreeSifResp(self, frt);
    r = kept;
    if (p->crk_options)
      p->crk_options->n_sdv = kept_option;
    return 0;
  }
  // The earlier record goes through the slot's own release.
  SifResp filled_r = r;
  r = kept;
  FreeSifResp(self, frt);
  r = filled_r;
  // The fill laid exactly n_pts points, so the copy stays within the arrays.
  copy_values(r, n_pts, sifs);
  return 1;
}

} // namespace

// Stores values at geometry points. As the number of points depends on the subdivision option, a
// request that yields exactly n_pts is sought first; if there is none, the call is refused before
// anything has changed.
OdcReturnVal
SetSifs(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const int frt = static_cast<int>(a1);
  const int n_pts = static_cast<int>(a3);
  const auto *sifs = static_cast<const SifVec *>(OdcArgToPtr(a4));
  if (!valid_front(p, frt) || !p->crk_options || n_pts < 2 || !sifs)
    return 0;
  const int req = request_for(self, p, frt, n_pts);
  if (req == 0) {
    utl_echo_printf("ThreeDCrk:SetSifs -> the front cannot hold %d geometry points.\n", n_pts);
    return 0;
  }
  return store_at_fill(self, msg, a1, a2, n_pts, sifs, false, req);
}

OdcReturnVal
SetSifsAtNodes(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const int n_pts = static_cast<int>(a3);
  const auto *sifs = static_cast<const SifVec *>(OdcArgToPtr(a4));
  if (!valid_front(p, static_cast<int>(a1)) || n_pts < 1 || !sifs)
    return 0;
  // No subdivision request is passed, so n_pts has to match what the node fill lays or the values
  // are refused.
  return store_at_fill(self, msg, a1, a2, n_pts, sifs, true, 0);
}

OdcReturnVal
SifsAvail(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const int frt = static_cast<int>(a1);
  return valid_front(p, frt) && p->sif_resp[frt].sif_avail ? 1 : 0;
}

OdcReturnVal
ReturnSifs(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const int frt = static_cast<int>(a1);
  auto *n_sifs = static_cast<int *>(OdcArgToPtr(a2));
  auto *sifs = static_cast<float **>(OdcArgToPtr(a3));
  if (!valid_front(p, frt) || !p->sif_resp[frt].sif_avail || !n_sifs || !sifs)
    return 0;
  *n_sifs = p->sif_resp[frt].n_sdv + 1;
  *sifs = p->sif_resp[frt].ki;
  return 1;
}

OdcReturnVal
DisplaySifs(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  // The geometry model stays selected after the call.
  red_setmodel(GEO_MODEL);
  const int frt = front_of(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  if (!valid_front(p, frt))
    return 0;
  SifResp &r = p->sif_resp[frt];
  if (!r.sif_avail) {
    const char *lines[] = {" No SIF's computed for selected crack front. ", nullptr};
    DgbBlockingMessage(lines, nullptr);
    return 0;
  }
  const int n = r.n_sdv + 1;
  // The first two points are highlighted, marking the end of the front where the arrays begin. A
  // front of one point repeats its index here and is highlighted as one.
  TdgVertex two[2] = {
      {r.pt_list[0].x, r.pt_list[0].y, r.pt_list[0].z},
      {r.pt_list[n > 1 ? 1 : 0].x, r.pt_list[n > 1 ? 1 : 0].y, r.pt_list[n > 1 ? 1 : 0].z}};
  gsw_hilite_pts(n > 1 ? 2 : 1, two);
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
  const int loc = p->crk_options ? p->crk_options->pt_opt : 0;
  Crk_PlotKs(0, 3, n, r.kiii, r.csi, name ? name : "", frt, loc);
  Crk_PlotKs(0, 2, n, r.kii, r.csi, name ? name : "", frt, loc);
  Crk_PlotKs(0, 1, n, r.ki, r.csi, name ? name : "", frt, loc);
  return 1;
}

OdcReturnVal
SaveSIFHistory(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!p || !p->fatig_step_data || p->fatig_step_num < 1)
    return 0;
  // Each existing front needs factors before anything is written, so a refused save leaves the
  // history as it was.
  for (int k : fronts_of(p))
    if (!p->sif_resp[k].sif_avail) {
      std::printf("SaveSIFHistory: compute K's for all crack fronts\n");
      std::fflush(stdout);
      return 0;
    }
  // A repeated save for the same step overwrites the last record. With 3 slots, the third being
  // the spare, the count drops to 2, slot index 1 is refilled, and open_next_slot brings the count
  // back to 3.
  if (p->sif_hist_saved == 1 && p->fatig_step_num > 1)
    p->fatig_step_num--;
  fill_slot(p, p->fatig_step_data[p->fatig_step_num - 1]);
  open_next_slot(p);
  return 1;
}

// Like SaveSIFHistory, but computes the factors of each existing front itself, under a temporary
// set of options, instead of asking that they be there.
OdcReturnVal
ComputeSIFHistory(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!p || !p->crk_options || !p->fatig_step_data || p->fatig_step_num < 1)
    return 0;
  if (p->sif_hist_saved == 1 && p->fatig_step_num > 1)
    p->fatig_step_num--;
  // The options are copied by value, so the restore at the end brings back the user's settings;
  // end_sifs_option is the one kept during the run.
  const DgbCrkOpt saved = *p->crk_options;
  *p->crk_options = {0, 24, 0, 0, 0, 0, saved.end_sifs_option};
  for (int k : fronts_of(p))
    ComputeSifs(self, msg, p->end_bdry_edge[k], k);
  p->crk_options->save_sifs = saved.save_sifs;
  fill_slot(p, p->fatig_step_data[p->fatig_step_num - 1]);
  open_next_slot(p);
  *p->crk_options = saved;
  return 1;
}

// Hands out the history array itself, which the crack goes on owning and replaces at the next
// save. Either output may be null.
OdcReturnVal
GetSIFHistory(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  auto *data = static_cast<FatigData **>(OdcArgToPtr(a2));
  auto *steps = static_cast<int *>(OdcArgToPtr(a3));
  if (!p)
    return 0;
  if (data)
    *data = p->fatig_step_data;
  // The empty spare at the end is not counted as a step.
  if (steps)
    *steps = p->fatig_step_num - 1;
  return 1;
}

OdcReturnVal
PrintSifsAuto(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  auto *fp = static_cast<FILE *>(OdcArgToPtr(a2));
  const int frt = front_of(self, static_cast<Edge *>(OdcArgToPtr(a1)));
  if (!valid_front(p, frt) || !fp)
    return 0;
  const SifResp &r = p->sif_resp[frt];
  // Without points n is -1, so both loops are skipped and only the headings are printed.
  const int n = r.pt_list ? r.n_sdv : -1;
  std::fprintf(fp, "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos\n");
  for (int i = 0; i <= n; i++)
    // A front of one point stands at position 0.
    std::fprintf(fp, "%14.6g\t%14.6g\t%14.6g\t%14.6g\t\t%f\t%f\t%f\n",
                 n > 0 ? static_cast<float>(i) / static_cast<float>(n) : 0.0f, r.ki[i], r.kii[i],
                 r.kiii[i], r.pt_list[i].x, r.pt_list[i].y, r.pt_list[i].z);
  std::fprintf(fp, "Local Basis:\n");
  for (int i = 0; i <= n; i++) {
    const LocBasis &b = r.loc_triad[i];
    std::fprintf(fp, "%f\t%f\t%f\t\t%f\t%f\t%f\t\t%f\t%f\t%f\n", b.e1.x, b.e1.y, b.e1.z, b.e2.x,
                 b.e2.y, b.e2.z, b.e3.x, b.e3.y, b.e3.z);
  }
  return 1;
}

// Writes the result file of one front under a name built from model, crack number and front: model
// "plate", crack "crack_3" and front 0 give "plate_crk_3_frt_0.info". The front comes from a4; the
// edge in a1 is used only to ask for the front length.
OdcReturnVal
FileInfo(ODC_METHOD_PARAMS)
{
  ThreeDCrkPart *p = ThreeDCrkData(self);
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  const int auto_flag = static_cast<int>(a2);
  const auto *model = static_cast<const char *>(OdcArgToPtr(a3));
  const int frt = static_cast<int>(a4);
  if (!valid_front(p, frt))
    return 0;
  SifResp &r = p->sif_resp[frt];
  if (!r.sif_avail || !r.pt_list) {
    uikglobal.gbl_message(Info, "No SIF data for crack front\n");
    utl_echo_printf("No SIF data for crack front.\n");
    return 0;
  }
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
  name = name ? name : "";
  const int c = crk_number_of_name(name);
  // The first call only measures the name, so the buffer fits a model name of whatever length,
  // plus the terminating zero.
  const int room = std::snprintf(nullptr, 0, "%s_crk_%d_frt_%d.info", model ? model : "", c, frt);
  std::vector<char> path(static_cast<size_t>(room) + 1);
  std::snprintf(path.data(), path.size(), "%s_crk_%d_frt_%d.info", model ? model : "", c, frt);
  // Bits 0 to 7 and 12 to 14 stand for the factor blocks; the growth and fit bits join them only
  // when the record has that data.
  int bits = 0x00ff | (1 << 12) | (1 << 13) | (1 << 14);
  if (r.ext_avail)
    bits |= (1 << 8) | (1 << 9) | (1 << 10) | (1 << 15);
  if (r.fit_avail)
    bits |= 1 << 11;
  std::string chosen = path.data();
  // With an auto flag of 0 the user confirms first: the dialog's file name and mask replace the
  // defaults, and cancelling returns 0 with nothing written.
  if (auto_flag == 0) {
    DgbCrkFile rec{path.data(), bits};
    if (!DgbBlockingCrkFile(&rec))
      return 0;
    chosen = rec.file_name ? rec.file_name : "";
    bits = rec.save_data;
  }
  // Preset so that the header shows 0 when the message leaves the length unset.
  float length = 0.0f;
  OdcSendMsg(self, "crackFrontLength", OdcPtrToArg(edge), OdcPtrToArg(&length), 0, 0, 0, 0);
  const InfoHeader h{name, frt, length, p->area, p->volume};
  return replace_file(chosen, h, bits, r) ? 1 : 0;
}
