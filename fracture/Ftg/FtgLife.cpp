// The fatigue tool's state record, one for the whole run: its defaults, the model history
// it takes over, the life curve and the validity of its settings.
#include "Ftg/FtgLife.h"

#include "Utl/utl_mm.h"

#include <cstdio>
#include <cstring>

namespace {

struct LifeState {
  int started;
  int life_data_avail;
  int num_plot_steps;
  float cycles[100];
  float length[100];
};

// The tool's state lives for the whole run; closing the window only hides it.
FtgDataRec global_ftg_data;
LifeState life = {};

template <class T>
T *
make(T *&p)
{
  if (!p)
    p = static_cast<T *>(utl_calloc(1, sizeof(T)));
  return p;
}

void
free_history(FtgKvsAData &h)
{
  if (!h)
    return;
  if (h->a)
    utl_free(h->a);
  if (h->K)
    utl_free(h->K);
  utl_free(h);
  h = nullptr;
}

template <class T>
void
free_record(T *&p)
{
  if (p)
    utl_free(p);
  p = nullptr;
}

} // namespace

FtgData
ftg_global_data(void)
{
  return &global_ftg_data;
}

int
FtgValidData(FtgData d)
{
  return d && d->hist_data != 0 && d->growth_model != 0 && d->loads_model != 0;
}

int
FtgLifeAvail(void)
{
  return life.life_data_avail;
}

void
FtgGetLifeData(int *num, float **cycles, float **length)
{
  if (num)
    *num = life.num_plot_steps;
  if (cycles)
    *cycles = life.cycles;
  if (length)
    *length = life.length;
}

// The life curve after a computation that produced one (file-local to the module).
void
ftg_store_life(int n, const float *cycles, const float *length)
{
  if (n < 0)
    n = 0;
  if (n > 100)
    n = 100;
  std::memcpy(life.cycles, cycles, size_t(n) * sizeof(float));
  std::memcpy(life.length, length, size_t(n) * sizeof(float));
  life.num_plot_steps = n;
  life.life_data_avail = 1;
}

void
FtgLifeDefaults(FtgData d)
{
  if (!d)
    return;
  d->units = FTG_KSI_IN;
  std::snprintf(d->units_print, sizeof d->units_print, "ksi - in");
  d->hist_data = 0;
  std::snprintf(d->hist_print, sizeof d->hist_print, "none specified");
  FtgTransferData k = make(d->hist_trans_data);
  k->factor = 1;
  k->offset = 0;
  std::snprintf(d->hist_trans_print, sizeof d->hist_trans_print, "effective K = %g * K + %g",
                double(k->factor), double(k->offset));
  d->growth_model = FTG_GROWTH_NONE;
  std::snprintf(d->growth_print, sizeof d->growth_print, "none specified");
  d->retard_model = 0;
  std::snprintf(d->retard_print, sizeof d->retard_print, "no retardation");
  d->loads_model = 0;
  std::snprintf(d->loads_print, sizeof d->loads_print, "none specified");
  d->const_R = 0;
  d->trans_funct = 1;
  FtgTransferData s = make(d->trans_data);
  s->factor = 1;
  s->offset = 0;
  std::snprintf(d->trans_print, sizeof d->trans_print, "effective S = %g * S + %g",
                double(s->factor), double(s->offset));
  d->flaw_flag = 0;
  std::snprintf(d->flaw_print, sizeof d->flaw_print, "from history data");
  d->init_flaw_size = 0.05f;
  d->thickness = 1;
  std::snprintf(d->thick_print, sizeof d->thick_print, "thickness: %g", double(d->thickness));
}

namespace {

void
fill_history(FtgKvsAData &dst, int n, const float *a, const float *K)
{
  FtgKvsAData h = make(dst);
  if (h->a)
    utl_free(h->a);
  if (h->K)
    utl_free(h->K);
  h->a = static_cast<double *>(utl_calloc(size_t(n), sizeof(double)));
  h->K = static_cast<double *>(utl_calloc(size_t(n), sizeof(double)));
  for (int i = 0; i < n; i++) {
    h->a[i] = double(a[i]);
    h->K[i] = double(K[i]);
  }
  h->num_pts = n;
  h->file[0] = '\0';
}

} // namespace

int
FtgLifeTakeModelHistory(FtgData d, int n, const float *a, const float *K)
{
  if (!d || n < 1 || !a || !K)
    return 0;
  fill_history(d->file_data, n, a, K);
  // The model's own copy, for choosing the model history again after a file was read.
  fill_history(d->model_data, n, a, K);
  // The data computed with are the model's now: the field must not keep naming the file.
  if (d->hist_data == 2) {
    d->hist_data = 1;
    std::snprintf(d->hist_print, sizeof d->hist_print, "model history");
  }
  return 1;
}

void
FtgLifeReset(FtgData d)
{
  if (d) {
    free_history(d->file_data);
    free_history(d->model_data);
    free_record(d->hist_trans_data);
    free_record(d->trans_data);
    free_record(d->paris_data);
    free_record(d->sinh_data);
    free_record(d->fnk_data);
    free_record(d->lookup_data);
    if (d->spect_data) {
      FtgFreeSpectrum(d->spect_data->spectrum);
      free_record(d->spect_data);
    }
    std::memset(static_cast<void *>(d), 0, sizeof *d);
  }
  life = LifeState{};
}

int
FtgLifeStarted(void)
{
  return life.started;
}

void
FtgLifeSetStarted(int started)
{
  life.started = started;
}
