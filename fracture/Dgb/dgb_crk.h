#ifndef DGB_CRK_H
#define DGB_CRK_H

// Records of the crack dialogs: the growth models and extension laws, the options of the
// stress intensity computations and the curve fit of a new front. The records are the
// caller's and persist for the whole run; each dialog shows one, waits until it is closed and
// returns 1 with the record updated (Accept) or 0 with it unchanged (Cancel). Programs without
// a display link the host's stand-ins in place of the dialogs.

#include "CrkObj/crk_threed.h"
#include "Odcp/odc_defs.h"

/// Kink-direction and extension models.
struct DgbCrkModel {
  int dir_model; ///< 0 "Sigma_Max", 1 "G_Max", 2 "S_Min", 3 "Planar", 4 "Tian"
  int ext_model; ///< 0 power of K1, 1 (K1 - K1c)/(K1max - K1c), 2 K effective
};

/// The (K1 - K1c)/(K1max - K1c) extension law.
struct DgbCrkExtK1c {
  float ext_a;
  float pow_b;
  float mul_c;
  float min_ext; ///< not edited by the dialog
};

/// The power-of-K1 extension law.
struct DgbCrkExtPOW {
  float max_da;
  float pow_b;
  float min_ext; ///< not edited by the dialog
};

/// The effective-K extension law.
struct DgbCrkExtKEff {
  float max_da;
  float pow_b;
  float F2;
  float F3;
  float min_ext; ///< not edited by the dialog
};

/// Options of the J-integral.
struct DgbCrkJIntOpt {
  int loc_opt;  ///< 0 mid-element, 1 geometry points, 2 mesh nodes
  int n_sdv;    ///< number of points
  float radius; ///< radius of the ring points
  int plt;      ///< plot flag
  int pln_mode; ///< 0 plane strain, 1 plane stress
};

/// Options of the M-integral.
struct DgbCrkMIntOpt {
  int num_rings; ///< rings of elements
  int plt;       ///< plot flag
  int end_opt;   ///< 0 retain, 1 ignore, 2 smooth
};

/// A user-defined piece-wise polynomial; the arrays belong to the caller's record and are
/// allocated or enlarged by the user-defined polynomial dialog.
struct dgbUserPoly {
  int num_points; ///< crack-front subdivision points, set by the caller
  int num_pieces;
  int *num_pts; ///< points of each piece
  int *order;   ///< polynomial order of each piece
};

/// The curve fit of a new crack front.
struct DgbPoly {
  int poly_type;   ///< 0 single, 1 piece-wise, 2 user defined
  int fixed_order; ///< order of the single or piece-wise polynomial
  dgbUserPoly user_poly;
  int use_fit;       ///< use the curve-fit points
  int edge_division; ///< 0 automatically resubdivide, 1 retain edge subdivisions
};

/// The propagation values of a shell crack, with the kink angle its update function predicts.
struct dgbShellCrkProp {
  OdcObject obj; ///< the shell crack
  char *v_tip;   ///< the crack-tip vertex
  float sif_KI;
  float sif_KII;
  float sif_k1;
  float sif_k2;
  float T;
  float rc;
  float KIc1;
  float KIc2;
  float nexp;
  float prop_angle;
  float crack_inc;
};

/// Recomputes prop_angle from the record's values (the caller's recalculation).
typedef int (*DgbShellCrkUpdate)(dgbShellCrkProp *prop);

int DgbBlockingCrkModel(DgbCrkModel *model);
int DgbBlockingCrkExtK1c(DgbCrkExtK1c *ext);
int DgbBlockingCrkExtPOW(DgbCrkExtPOW *ext);
int DgbBlockingCrkExtKEff(DgbCrkExtKEff *ext);
int DgbBlockingCrkSIFOpt(DgbCrkOpt *opt);
int DgbBlockingCrkJIntOpt(DgbCrkJIntOpt *opt);
int DgbBlockingCrkMIntOpt(DgbCrkMIntOpt *opt);
/// "Recalculate Angle" reads the shown values into the record, calls update with it and shows
/// the result, the dialog staying open; so a later Cancel leaves those values in the record.
int DgbBlockingShellCrk(dgbShellCrkProp *prop, DgbShellCrkUpdate update);
/// The curve fit of the front being shown, under a non-exclusive grab so that the modelling
/// window keeps drawing. 1 Accept with a consistent fit choice, 0 otherwise; "Calculate",
/// "Save" and the fit-kind choice write into the record before the final choice.
int DgbBlockingPoly(DgbPoly *poly);
/// The pieces of a user-defined polynomial (rows with both cells filled, closed up); on Accept
/// the record's arrays grow when needed (utl_realloc) and num_pieces is the rows' count.
int DgbBlockingUserDefinedPoly(dgbUserPoly *poly);

#endif
