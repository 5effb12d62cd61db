// The update rules of the load-spectrum editor: cell edits applied to the spectrum, the
// plot points of a view and the name of a saved spectrum file.
#include "Ftg/FtgLoadEdit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Utl/utl_mm.h"

namespace {

// Grows a zero-filled array from n to m elements (m > n).
template <typename T>
T *
grow(T *old, int n, int m)
{
  // The new tail stays zero, which in a schedule row means id 0 and repeat 0. old is freed, so the
  // caller must store the result and renew references into the old array.
  T *a = static_cast<T *>(utl_calloc(size_t(m), sizeof(T)));
  if (old && n > 0)
    std::memcpy(a, old, size_t(n) * sizeof(T));
  if (old)
    utl_free(old);
  return a;
}

int
read_int(const char *text, int *v)
{
  if (!text)
    return 0;
  char *end = nullptr;
  const long l = std::strtol(text, &end, 10);
  // Reading stops at the first character that does not fit: "12x" gives 12, "3.7" gives 3 and "x"
  // fails. On failure *v is left alone.
  if (end == text || l < -1000000 || l > 1000000)
    return 0;
  *v = int(l);
  return 1;
}

int
read_float(const char *text, float *v)
{
  if (!text)
    return 0;
  char *end = nullptr;
  const double d = std::strtod(text, &end);
  if (end == text)
    return 0;
  *v = float(d);
  return 1;
}

void
ensure_blocks(FtgSpectrum s, int n)
{
  // Ids are positions counted from 1, so naming block 4 when one block exists makes blocks 2 to 4,
  // empty.
  if (s->num_blocks >= n)
    return;
  s->block_list = grow(s->block_list, s->num_blocks, n);
  s->num_blocks = n;
}

void
ensure_events(FtgSpectrum s, int n)
{
  if (s->num_events >= n)
    return;
  s->event_list = grow(s->event_list, s->num_events, n);
  s->num_events = n;
}

// Block 1 scheduled once, made and selected when the spectrum has no block.
void
first_block(FtgLoadEdit ed)
{
  FtgSpectrum s = ed->spectrum;
  if (s->num_blocks > 0)
    return;
  ensure_blocks(s, 1);
  ed->cur_block = 1;
  // Schedule rows typed before any block existed are kept.
  if (s->schedule_size == 0) {
    s->block_schedule = grow(s->block_schedule, 0, 1);
    s->block_schedule[0] = {1, 1};
    s->schedule_size = 1;
  }
}

int
update_block(FtgLoadEdit ed, int r, int c, int v, int repeat_empty)
{
  FtgSpectrum s = ed->spectrum;
  // Typing in row 3 of a one-row schedule makes it three rows long, with zeros in row 2.
  if (s->schedule_size < r) {
    s->block_schedule = grow(s->block_schedule, s->schedule_size, r);
    s->schedule_size = r;
  }
  // Taken after the growth, which moves the array. ensure_blocks below replaces block_list, not
  // this schedule, so e stays valid.
  FtgBlockSchedule &e = s->block_schedule[r - 1];
  if (c == 1) {
    if (v > s->num_blocks)
      ensure_blocks(s, v);
    e.block_id = v;
    // A new id without a count runs once instead of zero times; a count already typed is kept.
    if (repeat_empty)
      e.repeat_count = 1;
  } else {
    e.repeat_count = v;
  }
  return 1;
}

int
update_event(FtgLoadEdit ed, int r, int c, int v, int repeat_empty)
{
  FtgSpectrum s = ed->spectrum;
  first_block(ed);
  if (ed->cur_block < 1 || ed->cur_block > s->num_blocks)
    return 0;
  // first_block may have replaced block_list, so the reference is taken after it. ensure_events
  // below replaces event_list alone, which leaves b and e valid.
  FtgBlock &b = s->block_list[ed->cur_block - 1];
  if (b.schedule_size < r) {
    b.event_schedule = grow(b.event_schedule, b.schedule_size, r);
    b.schedule_size = r;
  }
  FtgEventSchedule &e = b.event_schedule[r - 1];
  if (c == 1) {
    e.event_id = v;
    if (v > s->num_events)
      ensure_events(s, v);
    if (repeat_empty)
      e.repeat_count = 1;
  } else {
    e.repeat_count = v;
  }
  return 1;
}

int
update_cycles(FtgLoadEdit ed, int r, int c, float v)
{
  FtgSpectrum s = ed->spectrum;
  first_block(ed);
  // The first cycle typed needs an event to hold it: event 1 is made, selected and put in as the
  // whole schedule of the selected block, replacing the rows that block had.
  if (s->num_events == 0) {
    if (ed->cur_block < 1 || ed->cur_block > s->num_blocks)
      return 0;
    ensure_events(s, 1);
    ed->cur_event = 1;
    FtgBlock &b = s->block_list[ed->cur_block - 1];
    if (b.event_schedule)
      utl_free(b.event_schedule);
    b.event_schedule = static_cast<FtgEventSchedule *>(utl_calloc(1, sizeof(FtgEventSchedule)));
    b.event_schedule[0] = {1, 1};
    b.schedule_size = 1;
  }
  if (ed->cur_event < 1 || ed->cur_event > s->num_events)
    return 0;
  FtgEvent &e = s->event_list[ed->cur_event - 1];
  // Both columns grow together, and num_cycles is raised last because grow copies by the old
  // count. Typing max 5 in row 3 of a one-cycle event makes cycle 2 (0, 0) and cycle 3 (0, 5).
  if (e.num_cycles < r) {
    e.min_values = grow(e.min_values, e.num_cycles, r);
    e.max_values = grow(e.max_values, e.num_cycles, r);
    e.num_cycles = r;
  }
  (c == 1 ? e.min_values : e.max_values)[r - 1] = v;
  return 1;
}

} // namespace

FtgSpectrum
ftg_load_edit_new(void)
{
  return static_cast<FtgSpectrum>(utl_calloc(1, sizeof(FtgSpectrumRec)));
}

int
ftg_load_edit_apply(FtgLoadEdit ed, int sheet, int row, int col, const char *text, int repeat_empty)
{
  if (!ed || row < 1 || col < 1 || col > 2)
    return 0;
  if (!ed->spectrum)
    ed->spectrum = ftg_load_edit_new();
  if (sheet == FTG_CYCLE_SHEET) {
    float v;
    return read_float(text, &v) ? update_cycles(ed, row, col, v) : 0;
  }
  int v;
  if (!read_int(text, &v))
    return 0;
  if (sheet == FTG_BLOCK_SHEET)
    return update_block(ed, row, col, v, repeat_empty);
  if (sheet == FTG_EVENT_SHEET)
    return update_event(ed, row, col, v, repeat_empty);
  return 0;
}

int
ftg_load_edit_leave_cell(FtgLoadEdit ed,
                         int sheet,
                         int row,
                         int col,
                         int entered_null,
                         const char *entered_text,
                         const char *now_text,
                         int repeat_empty)
{
  if (!ed)
    return 0;
  // A null on either side counts as a change here; the next test takes out the cell that was empty
  // and still is.
  const int changed =
      entered_null || !now_text || !entered_text || std::strcmp(entered_text, now_text) != 0;
  // An empty cell left empty is unchanged.
  if (entered_null && (!now_text || !now_text[0]))
    return 0;
  if (!changed)
    return 0;
  // dirty and the result follow the text, not the outcome of apply: a cell changed to a text that
  // reads as no number still sets dirty and returns 1.
  ed->dirty = 1;
  ftg_load_edit_apply(ed, sheet, row, col, now_text, repeat_empty);
  return 1;
}

int
ftg_load_edit_cycle_rows(int num_cycles)
{
  return num_cycles < 0 ? 0 : num_cycles > 99 ? 99 : num_cycles;
}

int
ftg_load_edit_plot(const FtgLoadEditRec *ed, int view, float **x, float **y, int *allocated)
{
  if (!ed || !ed->spectrum || !x || !y || !allocated)
    return 0;
  FtgSpectrum s = ed->spectrum;
  const int n = view == 1   ? FtgBlockCountCycles(s, ed->cur_block)
                : view == 2 ? FtgEventCountCycles(s, ed->cur_block, ed->cur_event)
                            : FtgSpectCountCycles(s);
  // The cap keeps 2n + 1 within an int: for n = 2^28 it is 536870913.
  if (n <= 0 || n > (1 << 28))
    return 0;
  // Two points for a cycle and one to close: 3 cycles give 7 points, with point 6 half a unit
  // right of point 5 at load 0.
  const int need = 2 * n + 1;
  if (*allocated < need || !*x || !*y) {
    if (*x)
      utl_free(*x);
    if (*y)
      utl_free(*y);
    *x = static_cast<float *>(utl_calloc(size_t(need), sizeof(float)));
    *y = static_cast<float *>(utl_calloc(size_t(need), sizeof(float)));
    *allocated = need;
  }
  if (view == 1)
    FtgBlockCycles(s, ed->cur_block, *x, *y);
  else if (view == 2)
    FtgEventCycles(s, ed->cur_block, ed->cur_event, *x, *y);
  else
    FtgSpectrumCycles(s, *x, *y);
  (*x)[2 * n] = (*x)[2 * n - 1] + 0.5f;
  (*y)[2 * n] = 0.0f;
  return need;
}

void
ftg_load_edit_file_name(const char *name, char *out, size_t size)
{
  if (!out || size == 0)
    return;
  if (!name)
    name = "";
  // "load" becomes "load.fsf", while "load.fsf.old" stays as it is. A name too long for out is cut
  // to size - 1 characters.
  std::snprintf(out, size, std::strstr(name, ".fsf") ? "%s" : "%s.fsf", name);
}
