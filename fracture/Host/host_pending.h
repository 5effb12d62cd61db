#ifndef HOST_PENDING_H
#define HOST_PENDING_H

// Services of the dialogs, the interaction kernel and the result import that a host without
// them answers in their place: the message dialog accepts (its first button), the crack
// options, crack file and tetrahedral factor dialogs accept with the record unchanged and the XY
// plot shows nothing. Each call is counted. The dialog and plot stand-ins are library
// fr_host_dialog; a program links each stand-in or the real module, never both.

#include "Dgb/dgb_Message.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

struct elcHandle;
struct DgbCrkOpt;
struct SIFHist;

/// Opens an XY plot of n points; the arrays stay the caller's.
void SetupXYPlt(const char *main_title,
                const char *subtitle,
                const char *x_label,
                const char *y_label,
                int n,
                const float *x,
                const float *y);
// FtgLife (Ftg/FtgOpen.h) without a display: it prints "fatigue tool not available" and
// records what it was handed.

/// What the dialog and plot stand-ins were asked.
struct HostDialogRecord {
  int messages;        ///< DgbBlockingMessage calls
  int answer;          ///< the button they answer (0 unless a test sets it)
  char first_line[80]; ///< first text line of the last message
  int plots;           ///< SetupXYPlt calls
  int plot_points;     ///< n of the last plot
  char plot_title[140];
  char plot_subtitle[80];
  float plot_y[4][64]; ///< y values of the last four plots (plot k in row (k - 1) % 4), at most 64
  char plot_titles[4][140];        ///< their titles, in the same rows
  int crk_sif_opts;                ///< DgbBlockingCrkSIFOpt calls (accepted, record unchanged)
  const DgbCrkOpt *crk_sif_answer; ///< when set, the SIF options dialog accepts with a copy
  int crk_mint_opts;               ///< DgbBlockingCrkMIntOpt calls (accepted, record unchanged)
  int crk_files;                   ///< DgbBlockingCrkFile calls (accepted, record unchanged)
  int tet_factors;                 ///< DgbBlockingArbTetMesh calls (accepted, record unchanged)
  int arb_meshes;                  ///< DgbBlockingArbMesh calls (accepted, record unchanged)
  int tet_cancel;          ///< 1: the factor dialog is cancelled instead (0 unless a test sets it)
  int ftg_calls;           ///< FtgLife calls
  int ftg_avail;           ///< the available flag of the last one
  const SIFHist *ftg_hist; ///< the curve it was handed (the caller's record)
  int end_dialogs;         ///< DgbBlockingEndVeldr calls
  int end_answer;          ///< what they answer: 1 Accept (0 Cancel, the initial state)
  int end_save;            ///< with Accept: the save choice (1 save) and the form (1 ASCII)
  int end_ascii;
  /// When set, every message goes on to it (after being counted) and it gives the answer.
  int (*message_hook)(const char *const *lines, const char *const *labels);
};
extern HostDialogRecord host_dialog;

#endif
