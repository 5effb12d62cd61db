#ifndef FTGLIFE_H
#define FTGLIFE_H

// Records of the fatigue-life tool: its one state record with the history, growth-law,
// loading and transfer sub-records. Widgets are handles of the widget set, null until the
// tool window exists.

#include "Ftg/FtgLoadHistory.h"

typedef void *FtgWidget;

/// Unit systems: stress intensity and crack length units; codes 0 and 2 are the base units of
/// the US and metric material tables.
enum FtgUnits : int {
  FTG_KSI_IN = 0, ///< "ksi - in"
  FTG_PSI_IN = 1, ///< "psi - in"
  FTG_MPA_MM = 2, ///< "MPa - mm"
  FTG_MPA_M = 3   ///< "MPa - m"
};

/// Growth laws.
enum FtgGrowthModel : int {
  FTG_GROWTH_NONE = 0,
  FTG_GROWTH_FNK = 1,
  FTG_GROWTH_PARIS = 2,
  FTG_GROWTH_SINH = 3,
  FTG_GROWTH_LOOKUP = 4
};

/// A history of K against crack length; the arrays (num_pts entries) belong to the record.
struct FtgKvsADataRec {
  int num_pts;
  double *a;
  double *K;
  char file[80]; ///< history file name when read from a file
};
typedef FtgKvsADataRec *FtgKvsAData;

/// Linear transfer: effective value = factor * value + offset.
struct FtgTransferDataRec {
  float factor;
  float offset;
};
typedef FtgTransferDataRec *FtgTransferData;

struct FtgParisDataRec {
  float C;
  float n;
  float ys; ///< yield stress, for the retardation model
  char *mat_ptr;
  char material[40];
};
typedef FtgParisDataRec *FtgParisData;

/// log10(da/dN) = A sinh(B (log10 dK + C)) + D.
struct FtgSinhDataRec {
  float A, B, C, D;
  float Kc; ///< critical K; 0 or less means none
  float ys;
  char *mat_ptr;
  char material[40];
};
typedef FtgSinhDataRec *FtgSinhData;

struct FtgLookUpDataRec {
  int n_pts;
  float da_dN[10];
  float dK[10];
  char material[40];
};
typedef FtgLookUpDataRec *FtgLookUpData;

struct FtgSpectLdDataRec {
  FtgSpectrum spectrum;
  char name[80];
};
typedef FtgSpectLdDataRec *FtgSpectLdData;

/// Constants of the Forman-Newman-de Koning law, in the base units of their material table
/// (ksi, ksi sqrt(in), in, or MPa, MPa sqrt(mm), mm).
struct FtgFNKPropsRec {
  double uts;  ///< ultimate tensile strength
  double ys;   ///< yield strength
  double K_Ie; ///< effective fracture toughness
  double K_Ic; ///< plane-strain fracture toughness
  double A_k;  ///< fit constants of the thickness dependence of K_c
  double B_k;
  double C; ///< coefficient and exponent of the law
  double n;
  double p;       ///< exponent of the threshold term
  double q;       ///< exponent of the critical term
  double DK_0;    ///< threshold range at R = 0
  double R_cl;    ///< cut-off stress ratio of the threshold
  double alpha;   ///< constraint factor of the crack-opening function
  double S_ratio; ///< maximum stress over flow stress
  char mat_code[11];
  char name[120];
  char con[120];
};
typedef FtgFNKPropsRec *FtgFNKMatProps;

/// State of the fatigue-life tool.
struct FtgDataRec {
  FtgWidget frame;
  FtgWidget db;
  int units; ///< FtgUnits
  char units_print[60];
  FtgWidget units_widget;
  int current_data_avail;
  int hist_data; ///< 0 none, 1 current model data, 2 history file
  char hist_print[60];
  FtgWidget hist_widget;
  FtgKvsAData model_data; ///< the model history handed over at the last opening
  FtgKvsAData file_data;  ///< the history computed with, null until first filled
  char hist_trans_print[60];
  FtgWidget hist_trans_widget;
  FtgTransferData hist_trans_data;
  int growth_model; ///< FtgGrowthModel
  char growth_print[120];
  FtgWidget growth_widget;
  FtgParisData paris_data;
  FtgSinhData sinh_data;
  FtgFNKMatProps fnk_data;
  FtgLookUpData lookup_data;
  int retard_model; ///< 0 none, 1 Willenborg
  char retard_print[60];
  FtgWidget retard_widget;
  int loads_model; ///< 0 none, 1 constant amplitude, 2 spectrum
  char loads_print[60];
  FtgWidget loads_widget;
  float const_R;
  FtgSpectLdData spect_data;
  int trans_funct; ///< always 1 (linear)
  char trans_print[60];
  FtgWidget trans_widget;
  FtgTransferData trans_data;
  int flaw_flag; ///< 0 initial length from the history, 1 init_flaw_size
  char flaw_print[60];
  FtgWidget flaw_widget;
  float init_flaw_size;
  float thickness;
  char thick_print[60];
  FtgWidget thick_widget;
};
typedef FtgDataRec *FtgData;

/// The tool's one state record, alive for the whole run (all zero until the tool first opens).
FtgData ftg_global_data(void);

/// 1 when data has a history source, a growth law and a loads model, else 0 (also for null).
int FtgValidData(FtgData data);
/// 1 once a computation produced a life curve, else 0.
int FtgLifeAvail(void);
/// The point count and the tool's own two life-curve arrays (cycles, crack length), not copies.
void FtgGetLifeData(int *num, float **cycles, float **length);

/// The settings of the tool's first opening, their texts included; frees nothing and keeps
/// the widgets. Both transfer records are made when absent and belong to data.
void FtgLifeDefaults(FtgData data);
/// Copies n model points (crack length a, K) into data's history (file_data) and its model
/// copy (model_data), replacing what they held. A history read from a file is renamed "model
/// history" and its file name dropped; 0 and nothing changed for n < 1 or missing arrays.
int FtgLifeTakeModelHistory(FtgData data, int n, const float *a, const float *K);
/// Frees every sub-record of data and zeroes it, widgets included, and forgets the life curve;
/// the next opening starts again from the defaults.
void FtgLifeReset(FtgData data);
/// 1 once the defaults were set (by the first opening), until FtgLifeReset.
int FtgLifeStarted(void);
void FtgLifeSetStarted(int started);

/// What a life computation asks the window to show: message lines (the integrator's or the
/// tool's) and, when plot is 1, the life curve of FtgGetLifeData.
struct FtgLifeOutcome {
  int result; ///< FtgLifeResult of the integrator, FTG_LIFE_REFUSED when none ran
  int plot;
  int num_lines;
  char lines[6][160];
};

/// Runs the integration that the loads model and growth law of data select, from the initial
/// length that flaw_flag chooses. The life curve changes only when plot is set in *out.
void FtgLifeCompute(FtgData data, FtgLifeOutcome *out);

#endif
