// The fatigue report's content without its page: panel kinds offered, the legend's date and
// the points of the K and load panels.
#include "Ftg/FtgRptData.h"

#include <cmath>
#include <cstdio>

#include "Ftg/FtgLoadHistory.h"
#include "Utl/utl_mm.h"

namespace {

// A kind number is an index into the table below, and ftg_rpt_offered hands out the same numbers,
// so reordering the entries renumbers the kinds.
struct Kind {
  const char *print_name;
  int param;
  int (*available)(FtgData);
};

// Gives FtgLifeAvail, which takes no argument, the signature the table needs; the record plays no
// part in this test.
int
life_avail(FtgData)
{
  return FtgLifeAvail();
}

// Two kinds that share an availability test differ only in param: 1 asks for the transferred
// values, 0 for the values as they stand.
const Kind kinds_table[FTG_RPT_KINDS] = {{"input delta K vs. length", 0, FtgKvsAAvail},
                                         {"transfered delta K vs. length", 1, FtgKvsAAvail},
                                         {"da/dN vs. delta K", 0, FtgdadNAvail},
                                         {"raw load history", 0, FtgLoadAvail},
                                         {"transfered load history", 1, FtgLoadAvail},
                                         {"predicted fatigue life", 0, life_avail}};

} // namespace

const char *
ftg_rpt_name(int k)
{
  return k >= 0 && k < FTG_RPT_KINDS ? kinds_table[k].print_name : "";
}

int
ftg_rpt_param(int k)
{
  return k >= 0 && k < FTG_RPT_KINDS ? kinds_table[k].param : 0;
}

int
FtgKvsAAvail(FtgData d)
{
  return d && d->hist_data != 0;
}

int
FtgdadNAvail(FtgData d)
{
  return d && d->growth_model != 0;
}

int
FtgLoadAvail(FtgData d)
{
  return d && d->loads_model != 0;
}

// The range test must come before the table lookup, since && stops at the first false operand.
int
ftg_rpt_available(FtgData d, int k)
{
  return d && k >= 0 && k < FTG_RPT_KINDS && kinds_table[k].available(d);
}

// Slots of kinds past the returned count are left untouched. If only the da/dN kind is available,
// kinds[0] becomes 2 and the result is 1.
int
ftg_rpt_offered(FtgData d, int kinds[FTG_RPT_KINDS])
{
  int n = 0;
  for (int k = 0; k < FTG_RPT_KINDS; k++)
    if (ftg_rpt_available(d, k))
      kinds[n++] = k;
  return n;
}

void
ftg_rpt_date(const char *resource, const std::tm *day, char *out, size_t size)
{
  if (!out || size == 0)
    return;
  if (resource && resource[0]) {
    std::snprintf(out, size, "%s", resource);
    return;
  }
  static const char *const months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (!day || day->tm_mon < 0 || day->tm_mon > 11) {
    out[0] = '\0';
    return;
  }
  // tm_year counts from 1900 and tm_mon from 0, so tm_mday 5, tm_mon 2 and tm_year 124 give
  // "5-MAR-2024".
  std::snprintf(out, size, "%d-%s-%d", day->tm_mday, months[day->tm_mon], day->tm_year + 1900);
}

int
ftg_rpt_k_points(FtgData d, int param, double *x, double *y)
{
  if (!d || !d->file_data || !x || !y)
    return 0;
  const FtgKvsAData h = d->file_data;
  // Without transfer data, param 1 falls back to factor 1 and offset 0, which leaves K unchanged.
  // With factor 2 and offset 1, a K of 10 becomes 21.
  const double f = param == 1 && d->hist_trans_data ? d->hist_trans_data->factor : 1.0;
  const double o = param == 1 && d->hist_trans_data ? d->hist_trans_data->offset : 0.0;
  for (int i = 0; i < h->num_pts; i++) {
    x[i] = h->a[i];
    y[i] = f * h->K[i] + o;
  }
  return h->num_pts;
}

int
ftg_rpt_load_points(FtgData d, int param, float *x, float *y, char *title, char *line)
{
  if (!d || !x || !y || !title || !line)
    return 0;
  const int transfer = param == 1 && d->trans_data;
  const double f = transfer ? d->trans_data->factor : 1.0;
  const double o = transfer ? d->trans_data->offset : 0.0;
  // Model 2 without a spectrum skips this branch and gets the constant amplitude curve below.
  if (d->loads_model == 2 && d->spect_data && d->spect_data->spectrum) {
    FtgSpectrum s = d->spect_data->spectrum;
    const int n = FtgSpectCountCycles(s);
    if (n <= 0)
      return 0;
    // The plot expansion of the spectrum, cut to its first points.
    const int cap = n > 51 ? 51 : n;
    // Sized by n and not by cap, at two points a cycle, because the expansion is given the whole
    // spectrum and only the copy below is cut.
    float *px = static_cast<float *>(utl_calloc(size_t(2) * size_t(n), sizeof(float)));
    float *py = static_cast<float *>(utl_calloc(size_t(2) * size_t(n), sizeof(float)));
    FtgSpectrumCycles(s, px, py);
    // The caller's arrays hold 101 points: 10 cycles give 20 points, while 51 or more would give
    // 102 and are cut to 101.
    const int m = 2 * cap > 101 ? 101 : 2 * cap;
    for (int i = 0; i < m; i++) {
      x[i] = px[i];
      y[i] = float(f * py[i] + o);
    }
    utl_free(px);
    utl_free(py);
    std::snprintf(title, 80,
                  transfer ? "Spectrum Loading, Load Transfer Function Applied"
                           : "Spectrum Loading");
    char buf[160];
    if (transfer)
      std::snprintf(buf, sizeof buf, "%.24s, first %d points    Seff = S * %g + %g",
                    d->spect_data->name, m, f, o);
    else
      std::snprintf(buf, sizeof buf, "%.50s, first %d points", d->spect_data->name, m);
    std::snprintf(line, 80, "%.79s", buf);
    return m;
  }
  // The maximum load is 1 before the transfer, so S is the transferred maximum and R * S the
  // minimum. With S = 2 and R = 0.5, amp is 0.5 and mean 1.5, and the load swings between 1 and 2.
  const double S = f * 1.0 + o;
  const double R = d->const_R;
  const double amp = S * (1 - R) / 2, mean = S * (1 + R) / 2;
  constexpr double kPi = 3.14159265358979323846;
  // Both ends are included, so 100 steps make 101 points; x runs from 0 to 2 cycles while the
  // sine's argument runs from 0 to 4 pi.
  for (int i = 0; i <= 100; i++) {
    x[i] = float(i / 50.0);
    y[i] = float(amp * std::sin(4 * kPi * i / 100.0) + mean);
  }
  if (transfer) {
    std::snprintf(title, 80, "Constant Amplitude Loading, Load Transfer Function Applied");
    char buf[160];
    std::snprintf(buf, sizeof buf, "R = %f    Seff = S * %g + %g", R, f, o);
    std::snprintf(line, 80, "%.79s", buf);
  } else {
    std::snprintf(title, 80, "Constant Amplitude Cyclic Loading");
    std::snprintf(line, 80, "R = %f", R);
  }
  return 101;
}
