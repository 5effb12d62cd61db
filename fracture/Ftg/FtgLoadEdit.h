#ifndef FTGLOADEDIT_H
#define FTGLOADEDIT_H

// The update rules of the load-spectrum editor, without its windows: how a cell typed in the
// block schedule, the event schedule or the cycle sheet changes the spectrum, when leaving a
// cell applies it, what the plot of a view holds, and the name a saved spectrum file gets.

#include <cstddef>

#include "Ftg/FtgLoadHistory.h"

/// The editor's spectrum with its selection.
struct FtgLoadEditRec {
  FtgSpectrum spectrum; ///< owned by the editor
  int cur_block;        ///< selected block id, 0 for none
  int cur_event;        ///< selected event id, 0 for none
  int dirty;            ///< 1 once an edit was applied since the last rebuild or save
};
typedef FtgLoadEditRec *FtgLoadEdit;

enum FtgLoadSheet : int { FTG_BLOCK_SHEET = 0, FTG_EVENT_SHEET = 1, FTG_CYCLE_SHEET = 2 };

/// A new spectrum without blocks, events or schedule entries.
FtgSpectrum ftg_load_edit_new(void);
/// Applies the text of cell (row, col), both from 1, of a sheet; repeat_empty tells whether the
/// row's "Repeat" cell is empty (schedules only). A text that reads as no number, a row below
/// 1, or an event or cycle edit with blocks or events present but none selected changes
/// nothing. Edits that need block 1 or event 1 create them and select them. 1 when applied.
int ftg_load_edit_apply(
    FtgLoadEdit ed, int sheet, int row, int col, const char *text, int repeat_empty);
/// Leaving a cell: entered_null and entered_text tell what it held when entered, now_text what
/// it holds now (null: no text). A changed cell sets dirty and is applied; an unchanged one
/// does nothing. 1 when the text had changed.
int ftg_load_edit_leave_cell(FtgLoadEdit ed,
                             int sheet,
                             int row,
                             int col,
                             int entered_null,
                             const char *entered_text,
                             const char *now_text,
                             int repeat_empty);
/// Rows of the cycle sheet an event of num_cycles shows (at most 99).
int ftg_load_edit_cycle_rows(int num_cycles);
/// The plot of a view (0 spectrum, 1 the block, 2 the event of the selection): 2n + 1 points,
/// the last at (last x + 0.5, 0), in *x and *y grown (program allocator) when *allocated is
/// smaller. 0, nothing written, for a view without cycles.
int ftg_load_edit_plot(const FtgLoadEditRec *ed, int view, float **x, float **y, int *allocated);
/// The file name a save uses: name with ".fsf" appended unless it holds ".fsf" anywhere.
void ftg_load_edit_file_name(const char *name, char *out, size_t size);

#endif
