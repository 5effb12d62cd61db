// The reading of a stress-intensity history file: its optional "key: value" header and the
// pairs of crack length and K that follow.
#include "Ftg/FtgHistory.h"

#include "Ftg/FtgMdb.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <cmath>
#include <cstring>

namespace {

// Line buffers are one longer than this, for the terminator. Characters beyond it are read and
// dropped, so an overlong line still counts as one line in both passes over the file.
constexpr int kLineMax = 254;

// One whole line, its first kLineMax characters kept, without the line end; false at the end.
bool
read_line(FILE *fp, char line[kLineMax + 1])
{
  int c, n = 0;
  // Tells an empty line from the end of the file: a lone newline sets it and yields an empty
  // string with true, and a last line without a newline is still delivered.
  bool any = false;
  while ((c = std::fgetc(fp)) != EOF) {
    any = true;
    if (c == '\n')
      break;
    if (n < kLineMax)
      line[n++] = char(c);
  }
  if (n > 0 && line[n - 1] == '\r')
    n--;
  line[n] = '\0';
  return any;
}

bool
blank(const char *s)
{
  for (; *s; s++)
    if (*s != ' ' && *s != '\t')
      return false;
  return true;
}

// Creates a sub-record zeroed on first use and stores it through the reference. An existing one
// comes back unchanged, so fields set earlier survive a repeated key.
template <class T>
T *
make(T *&p)
{
  if (!p)
    p = static_cast<T *>(utl_calloc(1, sizeof(T)));
  return p;
}

// The position is the index k shared with constant() and with bit k of Header::given. A name added
// or moved here must be added or moved there too, or values land in the wrong field.
const char *const kConstNames[14] = {"uts", "ys", "K_Ie", "K_Ic", "A_k",  "B_k",   "C",
                                     "n",   "p",  "q",    "DK_0", "R_cl", "alpha", "S_ratio"};

double *
constant(FtgFNKMatProps m, int k)
{
  double *f[14] = {&m->uts, &m->ys, &m->K_Ie, &m->K_Ic, &m->A_k,  &m->B_k,   &m->C,
                   &m->n,   &m->p,  &m->q,    &m->DK_0, &m->R_cl, &m->alpha, &m->S_ratio};
  return f[k];
}

// Returning void lets header_key write "return bad_value(key)". Each caller does so before it
// creates or changes a record, so a bad value leaves the earlier setting in force.
void
bad_value(const char *key)
{
  utl_echo_printf("FtgReadHistory: no usable value for \"%s\"; the key is ignored\n", key);
}

// A "spectrum" value: read into a spectrum of its own, which replaces the record's only once
// it is complete.
void
read_spectrum_key(const char *path, FtgData d)
{
  FILE *fp = std::fopen(path, "r");
  if (!fp)
    return;
  FtgSpectrum s = nullptr;
  const int ok = FtgReadSpectrum(fp, &s);
  std::fclose(fp);
  if (!ok)
    return;
  // Only a complete spectrum gets here. After a failed open or read the old spectrum, its name and
  // the loading model all stay as they were.
  FtgSpectLdData sd = make(d->spect_data);
  FtgFreeSpectrum(sd->spectrum);
  sd->spectrum = s;
  std::snprintf(sd->name, sizeof sd->name, "%s", path);
  d->loads_model = 2;
  std::snprintf(d->loads_print, sizeof d->loads_print, "Spectrum Loading: %s", path);
}

struct Header {
  // Empty unless a material code other than "user" was given. The code waits here until the whole
  // header is read, because its lookup needs the units and their line may come later.
  char fnk_code[11];
  unsigned given; ///< bit k: constant k was given
};

void
header_key(const char *key, const char *value, FtgData d, Header &h)
{
  char word[40] = "";
  float x, y, z;
  if (!std::strcmp(key, "units")) {
    std::sscanf(value, "%39s", word);
    // The unit codes double as indices into both tables. The search starts at 1, so a missing or
    // unknown word keeps the default, while "mpa_mm" matches at 2 and prints as "MPa - mm".
    static const char *const words[4] = {"", "psi_in", "mpa_mm", "mpa_m"};
    static const char *const texts[4] = {"ksi - in", "psi - in", "MPa - mm", "MPa - m"};
    d->units = FTG_KSI_IN;
    for (int u = 1; u < 4; u++)
      if (!std::strcmp(word, words[u]))
        d->units = u;
    std::snprintf(d->units_print, sizeof d->units_print, "%s", texts[d->units]);
  } else if (!std::strcmp(key, "hist_trans") || !std::strcmp(key, "load_trans")) {
    if (std::sscanf(value, "%f %f", &x, &y) != 2)
      return bad_value(key);
    const bool k = key[0] == 'h';
    // Only the chosen branch runs make(), so a "hist_trans" line does not create the load
    // transfer, nor the reverse.
    FtgTransferData t = k ? make(d->hist_trans_data) : make(d->trans_data);
    t->factor = x, t->offset = y;
    if (k)
      std::snprintf(d->hist_trans_print, sizeof d->hist_trans_print, "effective K = %g * K + %g",
                    double(x), double(y));
    else
      std::snprintf(d->trans_print, sizeof d->trans_print, "effective S = %g * S + %g", double(x),
                    double(y));
  } else if (!std::strcmp(key, "paris")) {
    // The three numbers are required and the material word is optional: a count of 3 leaves word
    // empty, 4 fills it. The word ends at the first blank.
    if (std::sscanf(value, "%f %f %f %39s", &x, &y, &z, word) < 3)
      return bad_value(key);
    FtgParisData p = make(d->paris_data);
    p->C = x, p->n = y, p->ys = z;
    std::snprintf(p->material, sizeof p->material, "%s", word);
    d->growth_model = FTG_GROWTH_PARIS;
    std::snprintf(d->growth_print, sizeof d->growth_print, "Paris: C = %g, n = %g : %s", double(x),
                  double(y), word);
  } else if (!std::strcmp(key, "fnk")) {
    char code[11] = "";
    if (std::sscanf(value, "%10s", code) != 1)
      return bad_value(key);
    if (std::strcmp(code, "user") != 0) {
      std::snprintf(h.fnk_code, sizeof h.fnk_code, "%s", code);
      return;
    }
    // Making the record here gives the constants that follow a place to go. With no record yet,
    // "fnk: user" must therefore come before them in the header.
    FtgFNKMatProps m = make(d->fnk_data);
    std::snprintf(m->mat_code, sizeof m->mat_code, "UserDefine");
    std::snprintf(m->name, sizeof m->name, "user");
    std::snprintf(m->con, sizeof m->con, "user");
    d->growth_model = FTG_GROWTH_FNK;
    std::snprintf(d->growth_print, sizeof d->growth_print, "FNK: %.114s", m->name);
  } else if (!std::strcmp(key, "retard_model")) {
    std::sscanf(value, "%39s", word);
    // Any word but exactly "Willenborg", or no word at all, switches retardation off.
    d->retard_model = !std::strcmp(word, "Willenborg");
    std::snprintf(d->retard_print, sizeof d->retard_print, "%s",
                  d->retard_model ? "Willenborg" : "no retardation");
  } else if (!std::strcmp(key, "constant_amp")) {
    if (std::sscanf(value, "%f", &x) != 1)
      return bad_value(key);
    d->const_R = x;
    d->loads_model = 1;
    std::snprintf(d->loads_print, sizeof d->loads_print, "Constant Amplitude: R=%g", double(x));
  } else if (!std::strcmp(key, "spectrum")) {
    if (std::sscanf(value, "%39s", word) == 1)
      read_spectrum_key(word, d);
  } else if (!std::strcmp(key, "initial_size")) {
    if (std::sscanf(value, "%f", &x) != 1)
      return bad_value(key);
    d->init_flaw_size = x;
    d->flaw_flag = 1;
    std::snprintf(d->flaw_print, sizeof d->flaw_print, "Initial Flaw Size: %g", double(x));
  } else {
    // Keys that matched nothing above are tried as material constants. One that matches no name
    // either is passed over without a message.
    for (int k = 0; k < 14; k++)
      if (!std::strcmp(key, kConstNames[k])) {
        double v;
        if (!d->fnk_data)
          return;
        if (std::sscanf(value, "%lf", &v) != 1)
          return bad_value(key);
        *constant(d->fnk_data, k) = v;
        // Set only after the value is stored, so a constant with an unreadable value still counts
        // as missing in read_header.
        h.given |= 1u << k;
      }
  }
}

// The header after its opening line, up to "%%" or the end.
void
read_header(FILE *fp, FtgData d)
{
  Header h{};
  char line[kLineMax + 1];
  // The "%%" line is consumed by this test, so the caller's next read starts at the first data
  // line.
  while (read_line(fp, line) && std::strncmp(line, "%%", 2) != 0) {
    const char *colon = std::strchr(line, ':');
    // A key of 39 characters and its terminator just fill key[40]. Only the first colon splits the
    // line, so later ones stay in the value.
    if (!colon || colon - line > 39)
      continue;
    char key[40];
    std::memcpy(key, line, size_t(colon - line));
    key[colon - line] = '\0';
    const char *value = colon + 1;
    while (*value == ' ' || *value == '\t')
      value++;
    header_key(key, value, d, h);
  }
  if (h.fnk_code[0]) {
    // Runs once the header is complete, so d->units is final wherever its line stood. The material
    // table is set up for those units before the properties are taken from it.
    FtgMdbMatInit(d->units);
    FtgFNKMatProps m = make(d->fnk_data);
    FtgMdbGetMatProps(h.fnk_code, m);
    d->growth_model = FTG_GROWTH_FNK;
    std::snprintf(d->growth_print, sizeof d->growth_print, "FNK: %.114s", m->name);
  }
  // The name written for "fnk: user" marks a user-defined material. Constants not given are
  // reported by name, and reading goes on.
  if (d->fnk_data && !std::strcmp(d->fnk_data->name, "user"))
    for (int k = 0; k < 14; k++)
      if (!(h.given & (1u << k)))
        utl_echo_printf("Missing %s!!\n", kConstNames[k]);
}

// True when nothing but blank lines follow.
bool
rest_blank(FILE *fp)
{
  char line[kLineMax + 1];
  while (read_line(fp, line))
    if (!blank(line))
      return false;
  return true;
}

} // namespace

int
FtgReadHistory(FILE *fp, FtgData d)
{
  if (!fp || !d)
    return 0;
  char line[kLineMax + 1];
  std::rewind(fp);
  int lines = 0;
  while (read_line(fp, line))
    lines++;
  // The count of all lines is an upper limit for the pairs, so the arrays never need to grow. An
  // empty file still gets one element.
  const int cap = lines > 0 ? lines : 1;
  FtgKvsAData h = make(d->file_data);
  if (h->a)
    utl_free(h->a);
  if (h->K)
    utl_free(h->K);
  h->a = static_cast<double *>(utl_calloc(size_t(cap), sizeof(double)));
  h->K = static_cast<double *>(utl_calloc(size_t(cap), sizeof(double)));
  h->num_pts = 0;
  std::rewind(fp);

  // A '%' in either of the first two columns marks a header. Without one the line just read is
  // already data, hence the rewind.
  if (read_line(fp, line) && (line[0] == '%' || (line[0] && line[1] == '%')))
    read_header(fp, d);
  else
    std::rewind(fp);
  int n = 0;
  while (n < cap && read_line(fp, line)) {
    if (!std::strncmp(line, "%%", 2))
      break;
    double a, K;
    // The finite checks are needed because %lf also accepts words such as "nan" and "inf".
    if (std::sscanf(line, "%lf %lf", &a, &K) != 2 || !std::isfinite(a) || !std::isfinite(K)) {
      // Trailing blank lines end the data quietly, while a blank line with more text after it is
      // reported. rest_blank reads ahead in the file, which is harmless only because the loop ends
      // here either way.
      if (!blank(line) || !rest_blank(fp))
        utl_echo_printf("FtgReadHistory: \"%.40s\" does not hold a crack length and K; the "
                        "data end there\n",
                        line);
      break;
    }
    h->a[n] = a;
    h->K[n] = K;
    n++;
    if (!read_line(fp, line))
      break;
  }
  h->num_pts = n;
  return n > 0;
}
