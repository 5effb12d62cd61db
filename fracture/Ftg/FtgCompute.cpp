// The fatigue tool's life computation: the integrator that the loading and the growth law
// choose, and what the window is to say and show afterwards.
#include "Ftg/FtgIntegrate.h"
#include "Ftg/FtgLife.h"
#include "Ftg/ftg_int.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kNumSteps = 1000;
constexpr int kCapacity = 100;
// Spectrum loading plays one cycle per step; a crack that needs more is reported as capped.
constexpr double kSpectrumCycleCap = 1e8;

void
say(FtgLifeOutcome *out, const char *line)
{
  if (out->num_lines < 6)
    std::snprintf(out->lines[out->num_lines++], sizeof out->lines[0], "%s", line);
}

// The integrator's diagnostics, one message line per line of text.
void
say_integrator(FtgLifeOutcome *out)
{
  const char *s = FtgLifeMessage();
  while (*s) {
    const char *e = std::strchr(s, '\n');
    const size_t n = e ? size_t(e - s) : std::strlen(s);
    char line[160];
    std::snprintf(line, sizeof line, "%.*s", int(n < sizeof line ? n : sizeof line - 1), s);
    if (line[0])
      say(out, line);
    s += n + (e ? 1 : 0);
  }
}

void
below_threshold(FtgLifeOutcome *out)
{
  say(out, "The stress intensity factor range is less than the");
  say(out, "threshold value for a crack of this initial length.");
  say(out, "This crack will not grow under fatigue loading.");
}

void
no_integration(FtgLifeOutcome *out)
{
  say(out, "No life integration exists for this growth law and loading.");
}

// After an integration: a curve to show, or the reasons there is none.
void
finish(FtgLifeOutcome *out, int r, int n, const float *cycles, const float *length)
{
  out->result = r;
  const bool curve = r == FTG_LIFE_DONE || r == FTG_LIFE_ARRESTED || r == FTG_LIFE_CAPPED;
  if (r != FTG_LIFE_DONE)
    say_integrator(out);
  if (!curve || n < 2)
    return;
  ftg_store_life(n, cycles, length);
  out->plot = 1;
}

} // namespace

void
FtgLifeCompute(FtgData d, FtgLifeOutcome *out)
{
  if (!out)
    return;
  *out = FtgLifeOutcome{};
  out->result = FTG_LIFE_REFUSED;
  if (!FtgValidData(d))
    return;
  // Each law's record exists once the law was chosen; a record without one computes nothing.
  if ((d->growth_model == FTG_GROWTH_FNK && !d->fnk_data) ||
      (d->growth_model == FTG_GROWTH_PARIS && !d->paris_data) ||
      (d->growth_model == FTG_GROWTH_SINH && !d->sinh_data))
    return;
  FtgKvsAData h = d->file_data;
  double a0 = 0;
  if (d->flaw_flag == 1)
    a0 = d->init_flaw_size;
  else if (h && h->num_pts > 0 && h->a)
    a0 = h->a[0];
  float cycles[kCapacity], length[kCapacity];
  int n = kCapacity;
  const double R = d->const_R;
  double threshold = 0;
  int critical = 0;

  if (d->loads_model == 1) {
    int r = FTG_LIFE_REFUSED;
    switch (d->growth_model) {
    case FTG_GROWTH_FNK:
      r = FtgConstantAmpFNKLife(h, d->hist_trans_data, d->trans_data, d->units, R, a0, d->fnk_data,
                                0, d->thickness, kNumSteps, &n, cycles, length, &threshold,
                                &critical);
      // The FNK integrator refuses in silence only when the range lies below the threshold.
      if (r == FTG_LIFE_REFUSED && !FtgLifeMessage()[0]) {
        out->result = r;
        below_threshold(out);
        return;
      }
      break;
    case FTG_GROWTH_PARIS:
      r = FtgConstantAmpParisLife(h, d->hist_trans_data, d->trans_data, R, a0, d->paris_data,
                                  kNumSteps, &n, cycles, length);
      break;
    case FTG_GROWTH_SINH:
      r = FtgConstantAmpSinhLife(h, d->hist_trans_data, d->trans_data, R, a0, d->sinh_data,
                                 kNumSteps, &n, cycles, length);
      break;
    case FTG_GROWTH_LOOKUP:
      FtgConstantAmpLookUpLife(h, d->hist_trans_data, d->trans_data, R, a0, d->lookup_data,
                               kNumSteps, &n, cycles, length);
      no_integration(out);
      return;
    default:
      return;
    }
    finish(out, r, n, cycles, length);
    return;
  }

  if (d->loads_model != 2)
    return;
  if (d->growth_model == FTG_GROWTH_SINH || d->growth_model == FTG_GROWTH_LOOKUP) {
    no_integration(out);
    return;
  }
  FtgSpectrum spect = d->spect_data ? d->spect_data->spectrum : nullptr;
  int r = FTG_LIFE_REFUSED;
  if (d->growth_model == FTG_GROWTH_FNK) {
    r = FtgSpectrumFNKLife(h, d->hist_trans_data, d->trans_data, spect, d->units, a0, d->fnk_data,
                           0, d->thickness, d->retard_model, 0, kSpectrumCycleCap, &n, cycles,
                           length, &threshold, &critical);
    if (r == FTG_LIFE_REFUSED && !FtgLifeMessage()[0]) {
      out->result = r;
      below_threshold(out);
      return;
    }
  } else if (d->growth_model == FTG_GROWTH_PARIS) {
    if (d->retard_model == 1 && !(d->paris_data && d->paris_data->ys > 0)) {
      say(out, "A non-zero yield stress must be specified before");
      say(out, "the Willenborg retardation model can be used.");
      return;
    }
    r = FtgSpectrumParisLife(h, d->hist_trans_data, d->trans_data, spect, a0, d->paris_data,
                             d->retard_model, 0, kSpectrumCycleCap, &n, cycles, length);
  } else {
    return;
  }
  finish(out, r, n, cycles, length);
}
