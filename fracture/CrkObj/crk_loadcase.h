#ifndef CRK_LOADCASE_H
#define CRK_LOADCASE_H

// Crack extensions of one front over a cycle of load cases: the per-load-case ".info" result
// files of the front are read, a Paris law with a plasticity-induced closure factor is applied
// to every rise of K_I from one load case to the next, each in its own kink direction, and the
// sum is scaled so that the largest extension equals the requested one. Diagnostics are lines
// on standard output.

#include "Geo/geo_defs.h"

#include <cstddef>
#include <cstdio>

/// Front data read from the first load case's file; arrays from utl_calloc, released with
/// FreeCrackData.
struct CrkLcCrackData {
  int n;         ///< number of front points
  double *pts;   ///< 3 n: x, y, z per point
  double *basis; ///< 9 n: -e1, e2, e3 per point (the first vector stored negated)
  double *dist;  ///< n: normalised distance along the front
};

/// K tables [load case][point], released with FreeKtables.
struct CrkLcKtables {
  int num_lc;
  int n;
  double **KI, **KII, **KIII;
};

/// Name of the result file of one load case (from 1): "<base>_STEP_<step>_lc_<lc>_<method>
/// _crk_<crk>_frt_<frt>.info" with the step at least two digits and the load case three.
/// Writes at most size bytes like snprintf and answers the full length, or -1 for lc < 1.
int crk_lc_info_name(char *buf,
                     size_t size,
                     const char *base_name,
                     int cur_step,
                     int lc,
                     const char *method,
                     int crk_num,
                     int frt_num);

/// New front points of front frt_num of crack crk_num at step cur_step after num_lc load
/// cases, "MInt" files tried before "DCor" ones (the MInt flag is not used). 1 with
/// *num_pts points and the per-point maxima of K_I and K_II in three new arrays that the caller
/// releases with utl_free; 0 with a diagnostic, nothing written and nothing left allocated.
int crk_ext_load_case(const char *base_name,
                      int cur_step,
                      int crk_num,
                      int frt_num,
                      int num_lc,
                      int MInt,
                      float max_ext,
                      float paris_n,
                      float paris_C,
                      float sm,
                      float flow,
                      int *num_pts,
                      GeoPoint **pts,
                      float **K1,
                      float **K2);

/// The computation behind crk_ext_load_case over num_steps load cases with their two name
/// lists. 1 with *pts (3 doubles a point), *num_crk_pts and *K1, *K2, released together with
/// FreeLoadExtensions; 0 with its diagnostics, nothing written and nothing left allocated.
int ComputeSequenceLoadExtensions(int num_steps,
                                  const char *const *mint_names,
                                  const char *const *dcor_names,
                                  double inp_ext,
                                  double C,
                                  double n,
                                  double flow_stress,
                                  double Smax,
                                  double **pts,
                                  int *num_crk_pts,
                                  double **K1,
                                  double **K2);
void FreeLoadExtensions(double *pts, double *K1, double *K2);

/// Reads the count and the FRTCOORD, LOCBASIS and FRTDIST blocks of an open result file.
/// 1 and *data filled; 0 (data untouched) on a missing block or a malformed count or line.
int ReadCrackData(FILE *fp, CrkLcCrackData *data);
void FreeCrackData(CrkLcCrackData *data);

/// Reads the MISIF, MIISIF and MIIISIF blocks of an open result file for its first n points
/// into the caller's arrays of n. 0 on a missing block, a malformed line or a count below n.
int ReadSifs(FILE *fp, int n, double *KI, double *KII, double *KIII);

/// K tables of num_lc load cases of n points. 1 and *tables filled; otherwise -j naming the
/// failing load case j from 0 (so 0 for the first), tables untouched.
int BuildKtables(int num_lc,
                 const char *const *mint_names,
                 const char *const *dcor_names,
                 int n,
                 CrkLcKtables *tables);
void FreeKtables(CrkLcKtables *tables);

/// Closure factor dKeff / Kmax = 1 - (0.825 - 0.34 alpha + 0.05 alpha^2)
/// cos(pi Smax / (2 flow_stress))^(1/3).
double ComputeKopFactor(double alpha, double flow_stress, double Smax);

/// Growth of one point over num load cases of the tables KI[j][point], KII[j][point]: the
/// extension in the local front plane (along e1, e2) and the largest K_I and K_II (from 0).
void FindExtension(double C,
                   double n,
                   double alpha,
                   double flow_stress,
                   double Smax,
                   int num,
                   int point,
                   const double *const *KI,
                   const double *const *KII,
                   double *ext_x,
                   double *ext_y,
                   double *k1,
                   double *k2);

#endif
