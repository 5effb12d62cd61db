// The J-integral and the crack-closure integral of one crack front from the boundary-element
// solution, in three steps that the user drives from the console: the sample points of every
// front point are written to a solver points file, the solver evaluates its solution there,
// and its point results are read back with the crack-face displacements of the solution.

#include "Ait/ait.h"
#include "CrkObj/crk_int.h"
#include "CrkObj/crk_jint.h"
#include "CrkObj/crk_matprops.h"
#include "CrkObj/crk_sup_int.h"
#include "CrkObj/crk_threed.h"
#include "CrkObj/crk_utl.h"
#include "CrkObj/crk_utl_int.h"
#include "CrkObj/jint.h"
#include "Dgb/dgb_value.h"
#include "Elc/elc_defs.h"
#include "Elc/elc_sup.h"
#include "Gbl/gbl_vldrio.h"
#include "Gsw/gsw_Hilight.h"
#include "Uik/uik_global.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace crksup;

namespace {

// Room for 79 characters and the terminator. The scan widths %79s in this code depend on it, so
// they must change together.
constexpr int kAnswerRoom = 80;
// Two-point Gauss abscissas on a unit interval, (1 - 1/sqrt(3))/2 and its complement; each carries
// half the interval as weight.
constexpr double kGauss1 = 0.2113248, kGauss2 = 0.7886751;
// Start value of the minimum search in ComputeUCCI. A minimum still at this value means that no
// window gave a usable deviation.
constexpr double kNoDeviation = 1e30;
// The value that marks a failed front point, printed as such.
constexpr double kFailed = 999.9;

// One answer line of at most 79 characters; the rest of a longer line is dropped. false at the
// end of the input.
bool
read_answer(char buf[kAnswerRoom])
{
  // The prompts end without a newline, so they are flushed before the program waits for input.
  std::fflush(stdout);
  if (!std::fgets(buf, kAnswerRoom, stdin)) {
    buf[0] = '\0';
    return false;
  }
  // A missing newline means that the line was longer than the buffer or the input ended. The rest
  // is drained so that the next question does not take it as its answer.
  const size_t len = std::strlen(buf);
  if (len > 0 && buf[len - 1] == '\n')
    buf[len - 1] = '\0';
  else
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  return true;
}

// The first word of an answer; false when there is none.
bool
read_word(char word[kAnswerRoom])
{
  char line[kAnswerRoom];
  word[0] = '\0';
  return read_answer(line) && std::sscanf(line, "%79s", word) == 1;
}

// Leaves *v untouched when the line does not start with a number, so callers set it beforehand.
// Trailing text is ignored: "12abc" gives 12.
bool
read_int(int *v)
{
  char line[kAnswerRoom];
  return read_answer(line) && std::sscanf(line, "%d", v) == 1;
}

// Same rules as read_int: *v keeps its value when nothing can be converted, and text after the
// number is ignored.
bool
read_float(float *v)
{
  char line[kAnswerRoom];
  return read_answer(line) && std::sscanf(line, "%f", v) == 1;
}

// Copies the points into one contiguous vertex array for the graphics call, which is skipped for
// an empty list.
void
hilite(const std::vector<GeoPoint> &pts)
{
  std::vector<TdgVertex> v;
  for (const GeoPoint &p : pts)
    v.push_back({p.x, p.y, p.z});
  if (!v.empty())
    gsw_hilite_pts(static_cast<int>(v.size()), v.data());
}

// Turns the frame half a revolution about e2. e3 is rebuilt from the new e1 so that the frame
// stays right-handed: e1 = (1,0,0), e2 = (0,1,0) gives e1 = (-1,0,0), e3 = (0,0,-1).
LocBasis
reversed(const LocBasis &b)
{
  LocBasis r = b;
  r.e1 = scale(b.e1, -1.0f);
  r.e3 = unit(cross(r.e1, r.e2));
  return r;
}

// Displacements at a crack-face point: 0 no element there, 1 the main face alone, 2 both.
int
face_displacements(float tol, GeoPoint pt, GeoPoint *d, GeoPoint *d_mate)
{
  if (!aitElc)
    return 0;
  elcElemInfo elem{};
  int idx = 0;
  GeoPoint clst{};
  NatCoord nat{};
  // tol is a by-value parameter, so the address passed here is that of a local copy and the
  // caller's tolerance cannot change.
  if (!elc_find_element(pt, aitElc, &elem, &idx, &clst, &nat, &tol, 1, 0)) {
    printf("ThreeDCrk - GetDisplacements: elc_find_element cannot find element.\n");
    return 0;
  }
  elcElemInfo mate{};
  int mate_idx = 0;
  if (!AitGetCrkMateElements(&elem, &idx, &mate, &mate_idx))
    return 0;
  // The element found may lie on either face: take the main one first.
  if (!crk_ait_elem_displacement(&elem, idx, pt, tol, d))
    return 0;
  // mate was zero-initialised, so an element number still at 0 stands for a point without an
  // opposite face.
  if (mate.elem_num == 0)
    return 1;
  // *d is already filled at this point, so a failure on the second face still leaves the caller a
  // valid result for the main face.
  if (!crk_ait_elem_displacement(&mate, mate_idx, pt, tol, d_mate))
    return 1;
  return 2;
}

// The subdivision count from the console; an answer that is not a number keeps the current one.
bool
ask_subdivisions(ThreeDCrkPart *p, const char *current)
{
  // current is itself the printf format and must contain exactly one integer conversion.
  printf(current, p->crk_options->n_sdv);
  printf("Enter the number of subdivisions along the front: ");
  int s = p->crk_options->n_sdv;
  if (!read_int(&s))
    s = p->crk_options->n_sdv;
  // Zero or a negative count ends the command before the stored option is touched.
  if (s <= 0)
    return false;
  p->crk_options->n_sdv = s;
  return true;
}

// Front lookup, tolerance, the three answers and the front points of the crack closure.
bool
ucci_setup(
    OdcObject self, Edge *edge, const char *current, int *frt, int *n_integ, float *len, int *n)
{
  if (!crk_jint_front(self, edge, frt))
    return false;
  // Sent before the front points are filled. Both callers read the tolerance from the part's data
  // after this setup returns.
  OdcSendMsg(self, "setCrackTolerance", 0, 0, 0, 0, 0, 0);
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!ask_subdivisions(p, current))
    return false;
  printf("Enter the number of divisions along the integration line: ");
  *n_integ = 0;
  // *n_integ was cleared first, so an unreadable answer and a count below 1 both stop here. Later
  // code divides the length by this count.
  if (!read_int(n_integ) || *n_integ <= 0)
    return false;
  printf("Enter the length of the integration line: ");
  *len = 0;
  // Written as a negated comparison so that a NaN is refused along with zero and negative lengths.
  if (!read_float(len) || !(*len > 0))
    return false;
  // Filled last, with the subdivision count just stored; *n receives the number of front points
  // that the callers loop over.
  return crk_jint_fill_front_points(self, *frt, n) != 0;
}

// A file name answered on the console with a suffix appended.
bool
ask_file_name(const char *prompt, const char *suffix, char name[GBL_FILE_NAME_ROOM])
{
  printf("%s", prompt);
  char word[kAnswerRoom];
  if (!read_word(word))
    return false;
  // The suffix is added to whatever was typed: "run1" with ".tul.pt_stress" gives
  // run1.tul.pt_stress, the result name that GetUCCIPts writes into run1.tul. A name that exceeds
  // the room is cut.
  std::snprintf(name, GBL_FILE_NAME_ROOM, "%s%s", word, suffix);
  return true;
}

// A results file named on the console, opened for reading and closed when the holder goes;
// null after a message when it cannot be opened.
using ResultsFile = std::unique_ptr<FILE, int (*)(FILE *)>;
// unique_ptr does not call its deleter on a null pointer, so the failure paths never reach fclose.
// Callers can return at any point without closing the file themselves.
ResultsFile
open_results_file(const char *prompt, const char *suffix)
{
  char name[GBL_FILE_NAME_ROOM];
  if (!ask_file_name(prompt, suffix, name))
    return {nullptr, fclose};
  FILE *fp = fopen(name, "r");
  if (!fp)
    printf("Error opening file %s\n", name);
  return {fp, fclose};
}

// The four items before the records of a point-results file, the third the point count.
bool
read_results_header(FILE *fp, int *count)
{
  char w1[kAnswerRoom], w2[kAnswerRoom], w3[kAnswerRoom];
  return std::fscanf(fp, "%79s %79s %d %79s", w1, w2, count, w3) == 4;
}

// The ring centre and frame that the points file used at an end point of the front: the
// centre moved along the edge toward its middle, with its frame; 0 when it could not be moved.
char
moved_centre(const SifResp &s, int i, int n, float R, GeoPoint *centre, LocBasis *frame)
{
  GeoPoint ring[15];
  // Works on copies because MovePtOffTip receives the point and the frame by address; the stored
  // front stays as it is.
  GeoPoint p = s.pt_list[i];
  LocBasis b = s.loc_triad[i];
  // The spacing must be computed as in GetJIntegralPts, from the first two points for either end,
  // or the centre found here would not match the rings in the points file.
  const double sdv = n > 1 ? dist(s.pt_list[1], s.pt_list[0]) : R;
  if (!MovePtOffTip(&p, &b, s.edge_list[i], ring, R, sdv))
    return 0;
  // Points 10 and 14 (202.5 and 22.5 degrees) lie opposite each other across the centre.
  *centre = scale(add(ring[10], ring[14]), 0.5f);
  *frame = b;
  return 1;
}

} // namespace

// Succeeds when both crack faces yield a displacement. With the main face alone it returns 0
// although *disp may have been filled.
int
GetDisplacements(OdcObject, Edge *, float *tol, GeoPoint *pt, GeoPoint *disp, GeoPoint *mate_disp)
{
  return face_displacements(*tol, *pt, disp, mate_disp) == 2 ? 1 : 0;
}

// Cosine of the angle between two vectors, which need not be unit length: (0,0,2) and (0,0,1) give
// 2/(2*1) = 1. The inputs are narrowed to float first, and a zero-length vector gives 0 instead of
// a division by zero.
void
direction_cosine(double a1, double a2, double a3, double b1, double b2, double b3, double *out)
{
  const float a[3] = {float(a1), float(a2), float(a3)}, b[3] = {float(b1), float(b2), float(b3)};
  const double la = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
  const double lb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
  const double d = double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
  *out = la > 0 && lb > 0 ? d / (la * lb) : 0.0;
}

// The rows of dc are the new axes in global components; sigma is ordered xx, yy, zz, xy, yz, xz.
// The full 6x6 transformation is built, but only the three components acting on the plane normal
// to the third axis are returned. With dc the identity, str becomes zz, xz, yz.
void
stress_transform(double dc[3][3], double sigma[6], double str[3])
{
  double T[6][6];
  for (int i = 0; i < 3; i++) {
    // The shear columns carry a factor 2 because a symmetric tensor contributes both xy and yx to
    // a normal component.
    const double l = dc[i][0], m = dc[i][1], n = dc[i][2];
    const double row[6] = {l * l, m * m, n * n, 2 * l * m, 2 * m * n, 2 * n * l};
    std::memcpy(T[i], row, sizeof row);
  }
  // This pair order puts 12, 23 and 31 into out[3], out[4] and out[5], which is why str picks
  // index 5 before index 4.
  const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (int k = 0; k < 3; k++) {
    const double *a = dc[pairs[k][0]], *b = dc[pairs[k][1]];
    const double row[6] = {a[0] * b[0],
                           a[1] * b[1],
                           a[2] * b[2],
                           a[0] * b[1] + a[1] * b[0],
                           a[1] * b[2] + a[2] * b[1],
                           a[2] * b[0] + a[0] * b[2]};
    std::memcpy(T[3 + k], row, sizeof row);
  }
  double out[6] = {};
  for (int i = 0; i < 6; i++)
    for (int j = 0; j < 6; j++)
      out[i] += T[i][j] * sigma[j];
  str[0] = out[2]; // 33
  str[1] = out[5]; // 31
  str[2] = out[4]; // 23
}

// Integrates sqrt((da - x)/x) from i1*da/num to i2*da/num with two Gauss points in each of 1000
// panels. The points lie strictly inside the panels, so x = 0 is not evaluated even for i1 = 0.
// This is the geometric part of the closure integral that get_sif divides by.
void
get_mult1(int i1, int i2, int num, double da, double *fmult)
{
  const double x1 = i1 * da / num, x2 = i2 * da / num, w = (x2 - x1) / 1000.0;
  double sum = 0.0;
  for (int i = 1; i <= 1000; i++)
    for (double g : {0.788675, 0.2113248}) {
      const double x = x1 + (i - g) * w;
      sum += std::sqrt(1.0 / x) * std::sqrt(da - x) * w / 2.0;
    }
  *fmult = sum;
}

// Near-front field for a factor K: the stress at distance x ahead is K/sqrt(2 pi x), and the half
// opening at da - x behind the front is 4p/E * K * sqrt((da - x)/(2 pi)). x must be above 0 and at
// most da. The arithmetic goes through float.
void
field1(double x, double K, double da, double p, double E, double *sigma, double *delta)
{
  const float root2pi = static_cast<float>(2.5066282747946493);
  const float k = static_cast<float>(K / root2pi);
  *sigma = k * static_cast<float>(std::sqrt(1.0 / x));
  *delta = k * static_cast<float>(std::sqrt(da - x)) * static_cast<float>(4.0 * p / E);
}

namespace {

// Elastic factor of mode m, counted from 0: plane strain for the first two, antiplane shear for
// the third. With nu = 0.3 they are 0.91 and 1.3.
double
mode_factor(int m, double nu)
{
  return m < 2 ? 1.0 - nu * nu : 1.0 + nu;
}

} // namespace

// Solves the closure integral for K. With the fields of field1, half the integral of stress times
// opening equals K*K * factor * fmult / (pi * E); S is the same quantity summed from the sampled
// values with two Gauss points a division, each weighing h/2.
void
get_sif(int i1,
        int i2,
        int num,
        int n_integ,
        float ell,
        float nu,
        float E,
        double fmult,
        UCCI_data *stresses,
        UCCI_data *disps,
        double K[3])
{
  const double h = double(ell) / n_integ;
  for (int m = 0; m < 3; m++) {
    double S = 0.0;
    for (int s = i1; s < i2; s++) {
      // The openings are stored from the far end toward the front, so this shift pairs a stress at
      // x with the opening at da - x. With n_integ = 10, num = 8 and s = 2 the index is 4, which
      // holds division 5 behind the front: 2.2113h ahead meets 5.7887h behind, and together they
      // make 8h.
      const UCCI_data &st = stresses[s], &dp = disps[s + n_integ - num];
      S += std::fabs((0.5 * st.val[m][0]) * dp.val[m][0] * (0.5 * h) +
                     (0.5 * st.val[m][1]) * dp.val[m][1] * (0.5 * h));
    }
    K[m] = std::sqrt(S * 3.141592654 * E / (mode_factor(m, nu) * fmult));
  }
}

// Measures how well the field of the fitted K reproduces the sampled products of stress and
// opening: a percentage rms for each mode, then their average weighted by K. ComputeUCCI picks the
// window where that average is smallest. i2 must exceed i1, since the rms divides by the number of
// samples.
void
deviation(int i1,
          int i2,
          int num,
          int n_integ,
          float ell,
          float nu,
          float E,
          double fmult,
          double K[3],
          UCCI_data *stresses,
          UCCI_data *disps,
          double ep_rms[3],
          double *ep_mixed)
{
  (void)fmult;
  const double h = double(ell) / n_integ, da = num * double(ell) / n_integ;
  double weighted = 0.0, ksum = 0.0;
  for (int m = 0; m < 3; m++) {
    double sum = 0.0;
    for (int s = i1; s < i2; s++)
      for (int k = 0; k < 2; k++) {
        // Position of the stress sample in slot k: for s = 2 and h = 0.1, slot 0 is at 0.22113 and
        // slot 1 at 0.27887. It must match the order in which GetUCCIPts wrote the points.
        const double x = (s + 1 - (k == 0 ? kGauss2 : kGauss1)) * h;
        const double t = disps[s + n_integ - num].val[m][k] * stresses[s].val[m][k];
        // The error is relative to t, so products near zero are left out to keep the division
        // bounded.
        if (std::fabs(t) > 1e-8) {
          double sf = 0, df = 0;
          field1(x, K[m], da, mode_factor(m, nu), E, &sf, &df);
          const double e = (sf * df - t) * 100.0 / t;
          sum += e * e;
        }
      }
    ep_rms[m] = std::sqrt(sum / (2.0 * (i2 - i1)));
    // Modes that are practically absent have meaningless relative errors and get no weight.
    // Deviations 4 and 10 with factors 30 and 10 give (120 + 100)/40 = 5.5.
    if (K[m] > 0.01) {
      weighted += ep_rms[m] * K[m];
      ksum += K[m];
    }
  }
  // Factors all below 0.01: nothing to weigh, the near-zero field fits.
  *ep_mixed = ksum > 0 ? weighted / ksum : 0.0;
}

// First step of the J-integral: places 15 ring points around each front point and writes them as
// solver input. ComputeJIntegral later assigns the results by position, so the angle order within
// a ring and the point order along the front are part of the file format.
OdcReturnVal
GetJIntegralPts(ODC_METHOD_PARAMS)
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
  const float R = p->tolerance;
  int n = 0;
  // The order matters: the front points and frames must exist before the crack side is determined
  // for them. A tolerance of zero or NaN would give no usable ring and stops here.
  if (!(R > 0) || !crk_jint_fill_front_points(self, frt, &n) ||
      !crk_jint_crack_side(self, frt, n, R, n - 1))
    return 0;
  SifResp &s = p->sif_resp[frt];
  std::vector<GeoPoint> rings(static_cast<size_t>(n) * 15), shown;
  for (int i = 0; i < n; i++) {
    GeoPoint *ring = &rings[static_cast<size_t>(i) * 15];
    for (int k = 0; k < 15; k++)
      ring[k] = crk_jint_ring_point(s.pt_list[i], s.loc_triad[i], R, kJintTulAngles[k]);
    // The first seven angles are the 45 degree steps; the eight between them are written to the
    // file but not highlighted.
    shown.insert(shown.end(), ring, ring + 7);
  }
  hilite(shown);
  // The rings of the two end points move inward along their front edges until they lie in the
  // solid; one that never does keeps its place (the solver evaluation of those points then
  // fails, as the J-integral does at them).
  const double sdv = n > 1 ? dist(s.pt_list[1], s.pt_list[0]) : R;
  // Visits the two ends alone: for n = 5 the index runs 0, 4, 5, and for n = 1 just 0.
  for (int i = 0; i < n; i = i == 0 && n > 1 ? n - 1 : n) {
    GeoPoint moved[15];
    LocBasis b = s.loc_triad[i];
    if (MovePtOffTip(&s.pt_list[i], &b, s.edge_list[i], moved, R, sdv)) {
      s.loc_triad[i] = b;
      std::memcpy(&rings[static_cast<size_t>(i) * 15], moved, sizeof moved);
    }
  }
  FILE *fp = nullptr;
  char fname[GBL_FILE_NAME_ROOM];
  if (!gbl_getopen_outputfile("tulpts", &fp, fname, 1))
    return 0;
  // The solver input is a command line, the point count, one coordinate line a point and last the
  // name for the solver's output. Five front points give a count of 75.
  fprintf(fp, "cd_dump_disp_at_points\n");
  fprintf(fp, "%d\n", 15 * n);
  for (const GeoPoint &q : rings)
    fprintf(fp, " %f %f %f\n", q.x, q.y, q.z);
  fprintf(fp, "%s.pt_disp\n", fname);
  fclose(fp);
  return 1;
}

// Second step: runs the solver as a child process and waits for it. The points file name gets its
// suffix here, while the solution file name is passed on exactly as typed.
OdcReturnVal
DoJIntegralTUL(ODC_METHOD_PARAMS)
{
  (void)self;
  char sol[kAnswerRoom], pts[GBL_FILE_NAME_ROOM];
  printf("Enter the .l.tulout file name: ");
  if (!read_word(sol))
    return 0;
  if (!ask_file_name("Enter the .tul points file name: ", ".tul", pts))
    return 0;
  // execvp takes pointers to non-const characters, so the fixed arguments are held in arrays
  // rather than string literals.
  char prog[] = "tul_gauss", w_dump[] = "dump", w_jint[] = "jint";
  char *argv[] = {prog, w_dump, w_jint, pts, sol, nullptr};
  // Output still buffered at the fork would exist in both processes and be printed twice when the
  // child flushes.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    fprintf(stderr, "vfork in ThreeDCrk: %s\n", std::strerror(errno));
    printf("Failed trying to fork TUL from VELDRIX !\n");
    return 0;
  }
  if (pid == 0) {
    // execvp returns only on failure. The child then leaves through _exit, which skips the
    // parent's exit handlers, and the status 127 makes the parent report failure.
    execvp(prog, argv);
    fprintf(stderr, "execvp in DoJIntegral: %s\n", std::strerror(errno));
    printf("Failed trying to exec TUL from VELDRIX !\n");
    std::fflush(stdout);
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait while the solver is still running, so EINTR repeats it.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      return 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return 0;
  printf("Finished computing displacements!\n");
  return 1;
}

// Third step: rebuilds the rosette of each front point, takes ring displacements from the solver
// file and crack-face displacements from the boundary-element solution, and prints the three
// factors. The material values are stored with the front; a failed point is printed as such and
// makes the result 0, while the other points are still computed.
OdcReturnVal
ComputeJIntegral(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  int frt = -1;
  if (!crk_jint_front(self, edge, &frt))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  SifResp *s = &p->sif_resp[frt];
  int n = s->n_sdv + 1;
  const float R = p->tolerance;
  // Elements on the crack faces are searched within a tenth of the ring radius.
  float t = 0.1f * R;
  const ResultsFile file =
      open_results_file("Enter the .tul.pt_disp point displacements file name: ", ".tul.pt_disp");
  if (!file)
    return 0;
  FILE *fp = file.get();
  int c = 0;
  // Fifteen records a front point; anything else cannot be matched to a front.
  if (!read_results_header(fp, &c) || c < 15 || c % 15 != 0) {
    printf("ComputeJIntegral: the file does not hold 15 points a front point.\n");
    return 0;
  }
  // The file decides the subdivision: 75 records mean 5 front points, hence 4 subdivisions. The
  // front is filled again when its current points are missing or differ in number.
  if (c / 15 != n || !s->sif_avail || s->n_sdv == 0) {
    p->crk_options->n_sdv = c / 15 - 1;
    if (!crk_jint_fill_front_points(self, frt, &n))
      return 0;
    s = &p->sif_resp[frt];
    printf("n_sdv=%d\n", n);
    if (n != c / 15) {
      printf("ComputeJIntegral: %d front points do not match the %d of the file.\n", n, c / 15);
      return 0;
    }
  }
  if (!(R > 0) || !crk_jint_crack_side(self, frt, n, R, n - 1)) {
    printf("ComputeJIntegral: error getting crack surface vector");
    return 0;
  }
  std::vector<std::array<GeoPoint, 27>> grid(static_cast<size_t>(n));
  // Frames are copied because the two end frames are replaced by the moved ones for this
  // computation.
  std::vector<LocBasis> frame(s->loc_triad, s->loc_triad + n);
  std::vector<char> off_tip(static_cast<size_t>(n), 1);
  for (int i = 0; i < n; i++) {
    GeoPoint centre = s->pt_list[i];
    // The end points' rings were moved inward along the front edge: the grid follows them, and
    // an end point whose ring could not be moved into the solid has no grid.
    if (i == 0 || i == n - 1)
      off_tip[i] = moved_centre(*s, i, n, R, &centre, &frame[i]);
    GeoPoint *g = grid[i].data();
    g[0] = centre;
    // Grid layout: 0 is the centre, 1 to 9 the inner ring at R/4, 10 to 18 the outer ring, 19 to
    // 26 the half-step angles, here also at radius R. Outer point j + 9 lies on the same ray as
    // inner point j, which the displacement interpolation below relies on.
    for (int j = 0; j < 9; j++) {
      g[1 + j] = crk_jint_ring_point(centre, frame[i], R / 4, kJintRingAngles[j]);
      g[10 + j] = crk_jint_ring_point(centre, frame[i], R, kJintRingAngles[j]);
    }
    for (int j = 0; j < 8; j++)
      g[19 + j] = crk_jint_ring_point(centre, frame[i], R, kJintTulAngles[7 + j]);
  }
  int failed = 0;
  for (int i = 0; i < n; i++) {
    GeoPoint *g = grid[i].data();
    GeoPoint d[27] = {};
    // The records are read even for an end point without a grid, so that the next front point
    // starts at its own fifteen.
    for (int k = 0; k < 15; k++) {
      char w1[kAnswerRoom], w2[kAnswerRoom];
      int id = 0;
      float px, py, pz, ux, uy, uz;
      if (fscanf(fp, "%79s %d %f %f %f %79s %f %f %f", w1, &id, &px, &py, &pz, w2, &ux, &uy, &uz) !=
          9) {
        printf("ComputeJIntegral: the file ends before point %d.\n", 15 * i + k);
        return 0;
      }
      // Solver records 0 to 6 go to outer ring points 11 to 17 and records 7 to 14 to points 19 to
      // 26. Points 10 and 18 lie on the crack faces and are filled from the boundary-element
      // solution instead.
      GeoPoint &dk = d[k < 7 ? 11 + k : 12 + k];
      dk = {ux, uy, uz};
      printf("%g %g %g\n", ux, uy, uz);
    }
    GeoPoint mate{};
    int at0 = 0, at10 = 0;
    if (off_tip[i]) {
      at0 = face_displacements(t, g[0], &d[0], &mate);
      if (at0 == 2)
        d[0] = mate;
      // Angles 360 and 0 are the same place in space, so one lookup at point 10 serves both: one
      // face gives d[10], its mate d[18].
      at10 = face_displacements(t, g[10], &d[10], &d[18]);
    }
    // A point without crack-face displacements on both faces has no rosette.
    const bool ok = off_tip[i] && at0 >= 1 && at10 == 2;
    // Near a crack front displacements grow with the square root of the distance, so at R/4 the
    // change from the centre is half that at R. With 0.01 at the centre and 0.03 on the outer ring
    // the inner value is 0.02. The centre and outer ring must be filled before this.
    for (int h = 1; h <= 9; h++)
      d[h] = add(d[0], scale(sub(d[h + 9], d[0]), 0.5f));
    // The stored e1 points from the front toward the crack faces; the J-integral is evaluated with
    // e1 pointing ahead. Points and displacements must be rotated by the same frame.
    const LocBasis b = reversed(frame[i]);
    GeoPoint lp[27], ld[27];
    for (int k = 0; k < 27; k++) {
      Crk_RotToLocBasis(&b, &g[k], &lp[k]);
      Crk_RotToLocBasis(&b, &d[k], &ld[k]);
    }
    CrkPointMat m{};
    if (!Crk_MatProps(self, s->edge_list[i], s->pt_list[i], &m.mtype, m.emod, m.nu, m.gmod, m.kic,
                      m.angles, &m.temp))
      return 0;
    s->emod[i] = m.emod[0];
    s->nu[i] = m.nu[0];
    s->temp[i] = m.temp;
    printf("emod=%g nu=%g\n", m.emod[0], m.nu[0]);
    double G[2] = {}, K[3] = {kFailed, kFailed, kFailed}, DC[3] = {};
    if (ok)
      T6Jintegral(lp, ld, m.emod[0], m.nu[0], R, G, K, DC);
    else
      failed++;
    printf("K1=%lf, K2=%lf, K3=%lf\n", K[0], K[1], K[2]);
  }
  return failed == 0 ? 1 : 0;
}

// Writes the points ahead of the front where the solver is to give stresses for the crack closure:
// two Gauss points in each division of the integration line, for each front point.
OdcReturnVal
GetUCCIPts(ODC_METHOD_PARAMS)
{
  int frt = -1, n_integ = 0, n = 0;
  float ell = 0;
  if (!ucci_setup(self, static_cast<Edge *>(OdcArgToPtr(a1)),
                  "Current number of divisions along the front is %d.\n", &frt, &n_integ, &ell, &n))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  if (!crk_jint_crack_side(self, frt, n, p->tolerance, n - 1)) {
    printf("GetUCCIPts: error getting crack surface vector");
    return 0;
  }
  const SifResp &s = p->sif_resp[frt];
  const double h = double(ell) / n_integ;
  std::vector<GeoPoint> pts;
  pts.reserve(static_cast<size_t>(n) * 2 * n_integ);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n_integ; j++)
      for (double g : {kGauss1, kGauss2})
        pts.push_back(sub(s.pt_list[i], scale(s.loc_triad[i].e1, float((j + g) * h))));
  hilite(pts);
  char name[GBL_FILE_NAME_ROOM];
  if (!ask_file_name("Enter a file name for the point coordinates: ", ".tul", name))
    return 0;
  FILE *fp = fopen(name, "w");
  if (!fp) {
    printf("Error opening file %s\n", name);
    return 0;
  }
  fprintf(fp, "cd_dump_stress_at_points\n");
  fprintf(fp, "%d\n", n * 2 * n_integ);
  for (const GeoPoint &q : pts)
    fprintf(fp, " %20.8f %20.8f %20.8f\n", q.x, q.y, q.z);
  fprintf(fp, "%s.pt_stress\n", name);
  fclose(fp);
  return 1;
}

// Combines the stresses read from the solver file with openings looked up behind the front, then
// tries many integration windows and keeps the factors whose field fits best. The subdivisions,
// divisions and length entered must be those given to GetUCCIPts, because the records are matched
// by position.
OdcReturnVal
ComputeUCCI(ODC_METHOD_PARAMS)
{
  auto *edge = static_cast<Edge *>(OdcArgToPtr(a1));
  int frt = -1, n_integ = 0, n = 0;
  float ell = 0;
  if (!ucci_setup(self, edge, "Current number of subdivisions along the front is %d.\n", &frt,
                  &n_integ, &ell, &n))
    return 0;
  ThreeDCrkPart *p = ThreeDCrkData(self);
  const ResultsFile file =
      open_results_file("Enter the .tul.pt_stress point stress file name: ", ".tul.pt_stress");
  if (!file)
    return 0;
  FILE *fp = file.get();
  int c = 0;
  if (!read_results_header(fp, &c) || c != n * 2 * n_integ)
    return 0;
  if (!crk_jint_crack_side(self, frt, n, p->tolerance, n - 1)) {
    printf("ComputeUCCI: error getting crack surface vector");
    return 0;
  }
  SifResp &s = p->sif_resp[frt];
  const double h = double(ell) / n_integ;
  const float t = 0.1f * p->tolerance;
  std::vector<std::vector<UCCI_data>> disp(n, std::vector<UCCI_data>(n_integ)),
      stress(n, std::vector<UCCI_data>(n_integ));
  std::vector<char> failed(static_cast<size_t>(n), 0);
  std::vector<GeoPoint> shown;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n_integ; j++)
      for (int k = 0; k < 2; k++) {
        // Adding e1 goes behind the front onto the crack faces, at the same distances that the
        // stress points have ahead of it.
        const GeoPoint q = add(
            s.pt_list[i], scale(s.loc_triad[i].e1, float((j + (k == 0 ? kGauss1 : kGauss2)) * h)));
        shown.push_back(q);
        GeoPoint d{}, dm{};
        // An opening needs both faces. One missing sample rules out the whole front point, since
        // the windows would otherwise include a zero opening.
        if (face_displacements(t, q, &d, &dm) != 2) {
          failed[i] = 1;
          continue;
        }
        GeoPoint ld{}, lm{};
        Crk_RotToLocBasis(&s.loc_triad[i], &d, &ld);
        Crk_RotToLocBasis(&s.loc_triad[i], &dm, &lm);
        // Divisions and Gauss slots are both stored in reverse, so that a stress and the opening
        // da - x behind the front share the same slot in get_sif and deviation.
        UCCI_data &r = disp[i][n_integ - 1 - j];
        const int slot = k == 0 ? 1 : 0;
        // Half the relative displacement of the faces, as field1 models the movement of one face.
        // Local y opens the crack, x slides it and z tears it, giving modes 0, 1 and 2.
        r.val[0][slot] = 0.5 * std::fabs(double(ld.y) - lm.y);
        r.val[1][slot] = 0.5 * std::fabs(double(ld.x) - lm.x);
        r.val[2][slot] = 0.5 * std::fabs(double(ld.z) - lm.z);
      }
  hilite(shown);
  shown.clear();
  for (int i = 0; i < n; i++) {
    const LocBasis &b = s.loc_triad[i];
    // With e2, the crack plane normal, as third axis, stress_transform returns the normal stress
    // and the shears along e1 and e3, in the same mode order as the openings.
    const GeoPoint axes[3] = {b.e1, b.e3, b.e2};
    double dc[3][3];
    for (int r = 0; r < 3; r++) {
      direction_cosine(axes[r].x, axes[r].y, axes[r].z, 1, 0, 0, &dc[r][0]);
      direction_cosine(axes[r].x, axes[r].y, axes[r].z, 0, 1, 0, &dc[r][1]);
      direction_cosine(axes[r].x, axes[r].y, axes[r].z, 0, 0, 1, &dc[r][2]);
    }
    for (int j = 0; j < n_integ; j++)
      for (int k = 0; k < 2; k++) {
        float x, y, z;
        double xx, xy, xz, yy, yz, zz;
        if (fscanf(fp, "%f %f %f %lf %lf %lf %lf %lf %lf", &x, &y, &z, &xx, &xy, &xz, &yy, &yz,
                   &zz) != 9) {
          printf("ComputeUCCI: the file ends before point %d.\n", (i * n_integ + j) * 2 + k);
          return 0;
        }
        shown.push_back({x, y, z});
        // The file lists xx, xy, xz, yy, yz, zz; stress_transform expects the normal components
        // first.
        double sigma[6] = {xx, yy, zz, xy, yz, xz}, str[3];
        stress_transform(dc, sigma, str);
        for (int m = 0; m < 3; m++)
          stress[i][j].val[m][k] = std::fabs(str[m]);
      }
  }
  hilite(shown);
  int bad = 0;
  for (int l = 0; l < n; l++) {
    CrkPointMat m{};
    if (!Crk_MatProps(self, s.edge_list[l], s.pt_list[l], &m.mtype, m.emod, m.nu, m.gmod, m.kic,
                      m.angles, &m.temp)) {
      printf("Crk_MatProps returned FALSE.\n");
      return 0;
    }
    s.emod[l] = m.emod[0];
    s.nu[l] = m.nu[0];
    s.temp[l] = m.temp;
    double ep_min = kNoDeviation, best[3] = {kFailed, kFailed, kFailed};
    // Window lengths run from 8 divisions to the full line, so fewer than 8 divisions leave
    // nothing to try. Since num never exceeds n_integ, the shifted opening index stays within the
    // array.
    for (int num = 8; !failed[l] && num <= n_integ; num++)
      for (int i1 = int(0.25 * num); i1 <= int(0.4285714285714286 * num); i1++) {
        const int i2 = num - i1;
        const double da = num * double(ell) / n_integ;
        double fmult = 0, K[3], ep_rms[3], ep_mixed = 0;
        get_mult1(i1, i2, num, da, &fmult);
        get_sif(i1, i2, num, n_integ, ell, m.nu[0], m.emod[0], fmult, stress[l].data(),
                disp[l].data(), K);
        deviation(i1, i2, num, n_integ, ell, m.nu[0], m.emod[0], fmult, K, stress[l].data(),
                  disp[l].data(), ep_rms, &ep_mixed);
        // The strict comparison keeps the first of equal windows and rejects a NaN deviation.
        if (ep_mixed < ep_min) {
          ep_min = ep_mixed;
          std::memcpy(best, K, sizeof best);
        }
      }
    // No window (too few divisions, a failed opening or no finite deviation): the point fails.
    if (!(ep_min < kNoDeviation))
      bad++;
    printf("Point on front: %14.8f, %14.8f, %14.8f\n", s.pt_list[l].x, s.pt_list[l].y,
           s.pt_list[l].z);
    printf("Mode I, II, and III SIFS: %14.8f, %14.8f, %14.8f\n", best[0], best[1], best[2]);
  }
  // One failed front point makes the whole command report failure, although the factors of the
  // others have been printed.
  return bad == 0 ? 1 : 0;
}
