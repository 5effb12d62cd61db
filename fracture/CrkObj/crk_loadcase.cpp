// Crack extensions over a cycle of load cases: the reading of each load case's front results,
// the K tables, the closure factor, the extension of every front point and its scaling.
#include "CrkObj/crk_loadcase.h"

#include "Utl/utl_mm.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLineMax = 127;       // characters of a result-file line that are looked at
constexpr double kAlpha = 3.0;      // constraint factor of the closure model
constexpr double kKinkLimit = 1.22; // radians; beyond it the other root of the kink criterion

// The format attribute lets the compiler check the arguments of each call against its format
// string; open_first passes its format as a variable, so that one has to be matched by hand.
void say(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

void
say(const char *fmt, ...)
{
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  // Flushing at once keeps a diagnostic from sitting in the buffer when standard output is not a
  // terminal.
  std::fflush(stdout);
}

template <class T>
T *
alloc(size_t n)
{
  return static_cast<T *>(utl_calloc(n, sizeof(T)));
}

// One line of at most kLineMax characters without its end; a longer line is consumed whole
// and flagged. False at the end of the file.
bool
read_line(FILE *fp, char (&line)[kLineMax + 1], bool *too_long)
{
  *too_long = false;
  if (!std::fgets(line, sizeof line, fp))
    return false;
  // fgets stops at the newline or at kLineMax characters. Without a newline the line either fills
  // the buffer or is the last one of a file that does not end in a newline.
  const size_t len = std::strlen(line);
  if (len > 0 && line[len - 1] == '\n') {
    line[len - 1] = '\0';
    return true;
  }
  int ch;
  // Only a character before the newline sets the flag, so a line of exactly 127 characters passes
  // and one of 128 is too long. Consuming the rest keeps the next read at the start of a line.
  while ((ch = std::fgetc(fp)) != EOF && ch != '\n')
    *too_long = true;
  return true;
}

bool
blank_from(const char *p)
{
  // Accepting '\r' lets files with CRLF line ends parse.
  while (*p == ' ' || *p == '\t' || *p == '\r')
    p++;
  return *p == '\0';
}

// Exactly count finite numbers and nothing else on the line.
bool
parse_numbers(const char *line, int count, double *out)
{
  const char *p = line;
  for (int i = 0; i < count; i++) {
    char *end;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(p, &end);
    // end == p catches a line with too few numbers. strtod accepts "nan" and "inf", hence the
    // separate test for finite values.
    if (end == p || errno == ERANGE || !std::isfinite(v))
      return false;
    out[i] = v;
    p = end;
  }
  // Text or further numbers after the expected ones fail the line: "1 2 3 4" is refused where
  // three numbers are wanted.
  return blank_from(p);
}

// The point count on the first line: a positive number that cannot exceed the file's size,
// since every point takes at least one line in every block.
bool
read_count(FILE *fp, int *n)
{
  char line[kLineMax + 1];
  bool too_long;
  if (!read_line(fp, line, &too_long) || too_long)
    return false;
  char *end;
  errno = 0;
  const long v = std::strtol(line, &end, 10);
  if (end == line || errno == ERANGE || !blank_from(end) || v < 1 || v > INT_MAX)
    return false;
  // The count sizes the arrays before any data line is read, so a corrupt count is stopped here
  // and not by a huge allocation.
  struct stat st;
  if (fstat(fileno(fp), &st) != 0 || v > st.st_size)
    return false;
  *n = int(v);
  return true;
}

// Missing and Malformed are kept apart because only a missing block gets its own message from
// read_block_or_say; a malformed one is reported by the callers further up.
enum class Block { Ok, Missing, Malformed };

// Finds the line "-1 <key>" from the current position, skips the title line after it and reads
// n data lines of `width` numbers into out (width doubles a point).
Block
read_block(FILE *fp, const char *key, int n, int width, double *out)
{
  char kw[32];
  std::snprintf(kw, sizeof kw, "-1 %s", key);
  const size_t kw_len = std::strlen(kw);
  char line[kLineMax + 1];
  bool too_long;
  bool found = false;
  // The search runs forward and does not rewind, so blocks must be requested in the order they
  // stand in the file. A missing block leaves the file at its end. The match is on the prefix, so
  // text after the key is allowed.
  while (read_line(fp, line, &too_long))
    if (std::strncmp(line, kw, kw_len) == 0) {
      found = true;
      break;
    }
  if (!found)
    return Block::Missing;
  // The title's content and length do not matter; it only has to exist.
  if (!read_line(fp, line, &too_long))
    return Block::Malformed;
  for (int p = 0; p < n; p++)
    if (!read_line(fp, line, &too_long) || too_long ||
        !parse_numbers(line, width, out + size_t(p) * width))
      return Block::Malformed;
  return Block::Ok;
}

// Reads one block, printing "<key> not found in info file" when it is missing.
bool
read_block_or_say(FILE *fp, const char *key, int n, int width, double *out)
{
  const Block b = read_block(fp, key, n, width, out);
  if (b == Block::Missing)
    say("%s not found in info file\n", key);
  return b == Block::Ok;
}

// Opens the "MInt" file, else the "DCor" one; *opened names the file that opened.
FILE *
open_first(const char *mint, const char *dcor, const char *fallback_fmt, const char **opened)
{
  // fallback_fmt must take two strings, the file that failed and the one tried next. The fallback
  // depends on opening alone: a first file that opens but turns out malformed does not lead to the
  // second.
  FILE *fp = std::fopen(mint, "r");
  *opened = mint;
  if (fp)
    return fp;
  say(fallback_fmt, mint, dcor);
  fp = std::fopen(dcor, "r");
  *opened = dcor;
  if (!fp)
    say("Error opening file: %s\n", dcor);
  return fp;
}

// Direction of growth, in radians from straight ahead, by the maximum tangential stress criterion.
// For KI = KII = 1, r is 1 and root 3, giving 2 atan(-0.5) = -0.927. For KI = 1, KII = -1 the
// first root is -1.571, beyond kKinkLimit, so the other one, 2 atan(0.5) = 0.927, is taken.
double
kink_angle(double KI, double KII)
{
  // Pure opening grows straight ahead, and the ratio below would divide by zero.
  if (KII == 0.0)
    return 0.0;
  const double r = KI / KII;
  const double root = std::sqrt(r * r + 8.0);
  double theta = 2.0 * std::atan(0.25 * r - 0.25 * root);
  if (std::fabs(theta) > kKinkLimit)
    theta = 2.0 * std::atan(0.25 * root + 0.25 * r);
  return theta;
}

// Here count is the number of names actually formed. A null list is accepted, so crk_ext_load_case
// can call this whether or not its lists were made.
void
free_names(char **names, int count)
{
  if (!names)
    return;
  for (int i = 0; i < count; i++)
    utl_free(names[i]);
  utl_free(names);
}

// num_lc names of one method; null when a name cannot be formed.
char **
make_names(const char *base, int step, int crk, int frt, int num_lc, const char *method)
{
  char **names = alloc<char *>(size_t(num_lc));
  for (int lc = 1; lc <= num_lc; lc++) {
    // The first call, with no buffer, only measures the name; the second writes it into a buffer
    // with room for the terminator. Both need the same arguments.
    const int len = crk_lc_info_name(nullptr, 0, base, step, lc, method, crk, frt);
    if (len < 0) {
      // Only the names before this load case exist yet, hence lc - 1.
      free_names(names, lc - 1);
      return nullptr;
    }
    names[lc - 1] = alloc<char>(size_t(len) + 1);
    crk_lc_info_name(names[lc - 1], size_t(len) + 1, base, step, lc, method, crk, frt);
  }
  return names;
}

} // namespace

int
crk_lc_info_name(char *buf,
                 size_t size,
                 const char *base_name,
                 int cur_step,
                 int lc,
                 const char *method,
                 int crk_num,
                 int frt_num)
{
  if (lc < 1)
    return -1;
  char step[16], crk[16], frt[16];
  std::snprintf(step, sizeof step, cur_step < 10 ? "0%d" : "%d", cur_step);
  std::snprintf(crk, sizeof crk, "%d", crk_num);
  std::snprintf(frt, sizeof frt, "%d", frt_num);
  // Step 3, load case 12 and method MInt of crack 1, front 2 give
  // "<base>_STEP_03_lc_012_MInt_crk_1_frt_2.info".
  const char *fmt = lc < 10    ? "%s_STEP_%s_lc_00%d_%s_crk_%s_frt_%s.info"
                    : lc < 100 ? "%s_STEP_%s_lc_0%d_%s_crk_%s_frt_%s.info"
                               : "%s_STEP_%s_lc_%d_%s_crk_%s_frt_%s.info";
  const int len = std::snprintf(buf, size, fmt, base_name, step, lc, method, crk, frt);
  return len < 0 ? -1 : len;
}

int
ReadCrackData(FILE *fp, CrkLcCrackData *data)
{
  int n;
  if (!read_count(fp, &n))
    return 0;
  // The sizes are computed in size_t because 9 n could overflow an int.
  CrkLcCrackData d{n, alloc<double>(3 * size_t(n)), alloc<double>(9 * size_t(n)),
                   alloc<double>(size_t(n))};
  // The blocks are read in file order, and the first failure skips the remaining ones.
  bool ok = read_block_or_say(fp, "FRTCOORD", n, 3, d.pts) &&
            read_block_or_say(fp, "LOCBASIS", n, 9, d.basis) &&
            read_block_or_say(fp, "FRTDIST", n, 1, d.dist);
  if (!ok) {
    FreeCrackData(&d);
    return 0;
  }
  // Only the first of the three vectors is negated. ComputeSequenceLoadExtensions negates it again
  // when it builds the growth direction, so the two signs must change together.
  for (int p = 0; p < n; p++)
    for (int a = 0; a < 3; a++)
      d.basis[9 * p + a] = -d.basis[9 * p + a];
  *data = d;
  return 1;
}

void
FreeCrackData(CrkLcCrackData *data)
{
  utl_free(data->pts);
  utl_free(data->basis);
  utl_free(data->dist);
  *data = CrkLcCrackData{};
}

int
ReadSifs(FILE *fp, int n, double *KI, double *KII, double *KIII)
{
  // The file may hold more points than n: the surplus lines of a block are passed over by the
  // search for the next key.
  int count;
  if (n < 1 || !read_count(fp, &count) || count < n)
    return 0;
  // Read into scratch so that a failed read leaves the caller's arrays as they were.
  double *k = alloc<double>(3 * size_t(n));
  // The scratch array holds three runs of n values: K_I, then K_II, then K_III.
  const bool ok = read_block_or_say(fp, "MISIF", n, 1, k) &&
                  read_block_or_say(fp, "MIISIF", n, 1, k + n) &&
                  read_block_or_say(fp, "MIIISIF", n, 1, k + 2 * n);
  if (ok)
    for (int p = 0; p < n; p++) {
      KI[p] = k[p];
      KII[p] = k[n + p];
      KIII[p] = k[2 * n + p];
    }
  utl_free(k);
  return ok ? 1 : 0;
}

int
BuildKtables(int num_lc,
             const char *const *mint_names,
             const char *const *dcor_names,
             int n,
             CrkLcKtables *tables)
{
  if (num_lc < 1 || n < 1)
    return 0;
  CrkLcKtables t{num_lc, n, alloc<double *>(size_t(num_lc)), alloc<double *>(size_t(num_lc)),
                 alloc<double *>(size_t(num_lc))};
  // Every row is allocated before the first file is opened, so FreeKtables can release the whole
  // table at whichever load case fails.
  for (int j = 0; j < num_lc; j++) {
    t.KI[j] = alloc<double>(size_t(n));
    t.KII[j] = alloc<double>(size_t(n));
    t.KIII[j] = alloc<double>(size_t(n));
  }
  for (int j = 0; j < num_lc; j++) {
    const char *name;
    // Each load case picks its file on its own, so one cycle may mix both methods.
    FILE *fp =
        open_first(mint_names[j], dcor_names[j], "Error opening info file: %s; try %s\n", &name);
    if (!fp) {
      FreeKtables(&t);
      // The result is 0 or negative here, so callers must compare with 1 and not merely test for
      // nonzero.
      return -j;
    }
    const int ok = ReadSifs(fp, n, t.KI[j], t.KII[j], t.KIII[j]);
    std::fclose(fp);
    if (!ok) {
      say("Error reading SIFs from file: %s\n", name);
      FreeKtables(&t);
      return -j;
    }
  }
  *tables = t;
  return 1;
}

void
FreeKtables(CrkLcKtables *tables)
{
  for (int j = 0; j < tables->num_lc; j++) {
    utl_free(tables->KI[j]);
    utl_free(tables->KII[j]);
    utl_free(tables->KIII[j]);
  }
  utl_free(tables->KI);
  utl_free(tables->KII);
  utl_free(tables->KIII);
  *tables = CrkLcKtables{};
}

double
ComputeKopFactor(double alpha, double flow_stress, double Smax)
{
  // With alpha = 3 the polynomial is 0.825 - 1.02 + 0.45 = 0.255, so Smax = 0 gives a factor of
  // 0.745. Once Smax passes flow_stress the cosine turns negative and pow returns NaN, which
  // ComputeSequenceLoadExtensions detects in the extension.
  const double a0 = (0.825 - 0.34 * alpha + 0.05 * alpha * alpha) *
                    std::pow(std::cos(1.570796326795 * Smax / flow_stress), 0.3333333333333333);
  return 1.0 - a0;
}

void
FindExtension(double C,
              double n,
              double alpha,
              double flow_stress,
              double Smax,
              int num,
              int point,
              const double *const *KI,
              const double *const *KII,
              double *ext_x,
              double *ext_y,
              double *k1,
              double *k2)
{
  double k1max = 0.0, k2max = 0.0;
  for (int j = 0; j < num; j++) {
    if (KI[j][point] > k1max)
      k1max = KI[j][point];
    if (KII[j][point] > k2max)
      k2max = KII[j][point];
  }
  *k1 = k1max;
  *k2 = k2max;
  *ext_x = *ext_y = 0.0;
  // A point that no load case opens does not grow; going on would divide by a dkeff of zero.
  if (k1max <= 0.0)
    return;
  const double dkeff = k1max * ComputeKopFactor(alpha, flow_stress, Smax);
  const double kop = k1max - dkeff;
  const double da = C * std::pow(dkeff, n);
  // With a factor of 0.745 and K_I values 2 then 10, dkeff is 7.45 and kop 2.55. The first case
  // lies below kop and adds nothing; the second adds (10 - 2) / 7.45 = 1.074 da, its rise still
  // being measured from 2. A falling K_I also adds nothing.
  for (int j = 0; j < num; j++) {
    const double k = KI[j][point];
    const double kprev = j > 0 ? KI[j - 1][point] : 0.0;
    double das = (k - kprev) / dkeff * da;
    if (k < kop || das < 0.0)
      das = 0.0;
    const double theta = kink_angle(k, KII[j][point]);
    *ext_x += std::cos(theta) * das;
    *ext_y += std::sin(theta) * das;
  }
}

void
FreeLoadExtensions(double *pts, double *K1, double *K2)
{
  utl_free(pts);
  utl_free(K1);
  utl_free(K2);
}

int
ComputeSequenceLoadExtensions(int num_steps,
                              const char *const *mint_names,
                              const char *const *dcor_names,
                              double inp_ext,
                              double C,
                              double n,
                              double flow_stress,
                              double Smax,
                              double **pts,
                              int *num_crk_pts,
                              double **K1,
                              double **K2)
{
  if (num_steps < 1)
    return 0;
  const char *name;
  // The front's points and local axes come from the first load case alone; its point count then
  // sets how many values each load case must supply.
  FILE *fp = open_first(mint_names[0], dcor_names[0], "Error opening file: %s; try %s\n", &name);
  if (!fp)
    return 0;
  CrkLcCrackData crk{};
  const int read_ok = ReadCrackData(fp, &crk);
  std::fclose(fp);
  if (!read_ok) {
    say("Error reading crack info file\n");
    return 0;
  }
  const int np = crk.n;
  CrkLcKtables kt{};
  if (BuildKtables(num_steps, mint_names, dcor_names, np, &kt) != 1) {
    say("Error building K tables\n");
    FreeCrackData(&crk);
    return 0;
  }

  double *ext = alloc<double>(2 * size_t(np));
  double *k1 = alloc<double>(size_t(np));
  double *k2 = alloc<double>(size_t(np));
  // Largest unscaled extension along the front, the divisor that turns the lengths into the
  // requested extension.
  double m = 0.0;
  bool finite = true;
  for (int p = 0; p < np; p++) {
    FindExtension(C, n, kAlpha, flow_stress, Smax, num_steps, p, kt.KI, kt.KII, &ext[2 * p],
                  &ext[2 * p + 1], &k1[p], &k2[p]);
    const double len = std::hypot(ext[2 * p], ext[2 * p + 1]);
    // A NaN would slip through the comparison with m unnoticed, so it is caught first.
    if (!std::isfinite(len))
      finite = false;
    else if (len > m)
      m = len;
  }
  FreeKtables(&kt);
  // A closure factor or growth law that cannot be evaluated (for instance Smax at or above
  // the flow stress) would otherwise hand back points that are not numbers.
  const bool ok = finite && m > 0.0;
  if (!finite)
    say("Extension is not a finite number\n");
  else if (!ok)
    say("Maximum extension is 0\n");

  double *out = nullptr;
  if (ok) {
    out = alloc<double>(3 * size_t(np));
    for (int p = 0; p < np; p++) {
      const double ex = ext[2 * p], ey = ext[2 * p + 1];
      const double *b = &crk.basis[9 * p];
      double d[3];
      // The growth direction in space is e1 times ex plus e2 times ey; the minus undoes the sign
      // stored by ReadCrackData.
      for (int a = 0; a < 3; a++)
        d[a] = -b[a] * ex + b[3 + a] * ey;
      const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // A point without growth has a zero vector; it is left undivided and the point stays where
      // it is.
      if (dl != 0.0)
        for (double &v : d)
          v /= dl;
      // With inp_ext 0.5 and raw lengths 2 and 4, the points move 0.25 and 0.5. A positive C
      // scales all lengths alike and cancels here, while the exponent n still shapes the
      // distribution.
      const double step = inp_ext * std::hypot(ex, ey) / m;
      for (int a = 0; a < 3; a++)
        out[3 * p + a] = crk.pts[3 * p + a] + step * d[a];
    }
  }
  utl_free(ext);
  FreeCrackData(&crk);
  // k1 and k2 pass to the caller only on success, so this path has to free them.
  if (!ok) {
    utl_free(k1);
    utl_free(k2);
    return 0;
  }
  *pts = out;
  *num_crk_pts = np;
  *K1 = k1;
  *K2 = k2;
  return 1;
}

int
crk_ext_load_case(const char *base_name,
                  int cur_step,
                  int crk_num,
                  int frt_num,
                  int num_lc,
                  int /*MInt*/,
                  float max_ext,
                  float paris_n,
                  float paris_C,
                  float sm,
                  float flow,
                  int *num_pts,
                  GeoPoint **pts,
                  float **K1,
                  float **K2)
{
  char **mint = nullptr, **dcor = nullptr;
  double *p = nullptr, *k1 = nullptr, *k2 = nullptr;
  int np = 0;
  int ok = base_name && num_lc >= 1;
  if (ok) {
    mint = make_names(base_name, cur_step, crk_num, frt_num, num_lc, "MInt");
    dcor = make_names(base_name, cur_step, crk_num, frt_num, num_lc, "DCor");
    // The callee takes C before n and flow stress before Smax, the reverse of this function's
    // parameters. All are plain numbers, so a swap would compile silently.
    ok = mint && dcor &&
         ComputeSequenceLoadExtensions(num_lc, mint, dcor, max_ext, paris_C, paris_n, flow, sm, &p,
                                       &np, &k1, &k2);
  }
  free_names(mint, num_lc);
  free_names(dcor, num_lc);
  if (!ok) {
    say("ComputeSequenceLoadExtensions: returns false\n");
    return 0;
  }
  auto *gp = alloc<GeoPoint>(size_t(np));
  auto *f1 = alloc<float>(size_t(np));
  auto *f2 = alloc<float>(size_t(np));
  // The results are narrowed to float for the caller, and the double arrays are released once
  // copied.
  for (int i = 0; i < np; i++) {
    gp[i] = {float(p[3 * i]), float(p[3 * i + 1]), float(p[3 * i + 2])};
    f1[i] = float(k1[i]);
    f2[i] = float(k2[i]);
  }
  FreeLoadExtensions(p, k1, k2);
  *num_pts = np;
  *pts = gp;
  *K1 = f1;
  *K2 = f2;
  return 1;
}
