#ifndef DGB_RUNSTAGS_H
#define DGB_RUNSTAGS_H

// The STAGS run dialog and its sub-dialogs. Choices of the main dialog open their sub-dialog
// at once; an accepted sub-dialog writes into the record of the running call at once, so a
// main Cancel keeps what the sub-dialogs stored.
#include "Dgb/dgb_stags_rec.h"

#include <X11/Intrinsic.h>

struct DgbPlastic {
  int num_vals;
  float stress[DGB_STAGS_MAX_VALS];
  float strain[DGB_STAGS_MAX_VALS];
};
struct DgbSolution {
  int corotation;
  float start_load_factor;
  float load_factor_incre;
  float max_load_factor;
  int cpu_time;
  int step_cut;
};
struct DgbCtoa {
  float ctoa_angle;
  float ctoa_distance;
};
struct DgbRivetPtn {
  int rivet_ptn_opt;
};
struct DgbPThrough {
  int part_through_layer;
};
struct DgbFixity {
  int fixity[6];
};

/// 1 Accept (record read back; file_name then points at the dialog's copy until the next
/// call), 0 Cancel.
int DgbBlockingRunSTAGS(DgbRunSTAGS *stags);
/// The sub-dialogs, made for each call: 1 Accept with the record read back, 0 Cancel.
/// The stress-strain table keeps the rows whose two cells both hold a number, closed up.
int DgbBlockingPlasticSpread(DgbPlastic *plastic);
int DgbBlockingSolution(DgbSolution *solution);
int DgbBlockingCtoa(DgbCtoa *ctoa);
int DgbBlockingRivetPtn(DgbRivetPtn *rivet);
int DgbBlockingPThrough(DgbPThrough *layer);
int DgbBlockingGlobalCon(DgbFixity *fixity);

/// The toggle callbacks of the main dialog (call data: the pressed toggle's index).
void PlasticCallback(Widget w, XtPointer client_data, XtPointer call_data);
void SolutionCallback(Widget w, XtPointer client_data, XtPointer call_data);
void GlobalConCallback(Widget w, XtPointer client_data, XtPointer call_data);
void CtoaCallback(Widget w, XtPointer client_data, XtPointer call_data);
void RivetPtnCallback(Widget w, XtPointer client_data, XtPointer call_data);
void PThroughCallback(Widget w, XtPointer client_data, XtPointer call_data);

#endif
