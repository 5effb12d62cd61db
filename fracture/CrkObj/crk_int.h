#ifndef CRK_INT_H
#define CRK_INT_H

// Shared by the files of the crack-object module only: the element library of the crack-front
// template (shape functions of the 15-node wedge, the 20-node brick and the 8-node facet, and
// the Jacobian and gradient routines of the interaction integrals).

#include "CrkObj/crk_aniso.h"
#include "CrkObj/crk_basis.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"

#include <cstdio>

/// 15-node wedge: corners u, s, r (u = 1 - r - s) at t = -1 and t = +1, mid-sides u-s, s-r,
/// r-u at t = -1 and t = +1, mid-edges across at u, s, r. dN[k] = (dN/dr, dN/ds, dN/dt).
void W15Shape(double r, double s, double t, double N[15], double dN[15][3]);
/// 20-node brick in the corner order t fastest, then s, then r, then the mid-edges along t, s
/// and r (see the template description in crk_mintegral.h).
void B20Shape(double r, double s, double t, double N[20], double dN[20][3]);
/// 8-node serendipity quadrilateral: corners (-1,-1), (1,-1), (1,1), (-1,1), then mid-sides.
void Q8Shape(double s, double t, double N[8], double dN[8][2]);

/// The 28-point wedge rule (7-point triangle times 4-point Gauss across; the weights hold the
/// triangle's factor 1/2) and the 27-point brick rule (3-point Gauss products, r fastest);
/// each answers its point count.
int W15GaussPoints(double pts[28][3], double w[28]);
int B20GaussPoints(double pts[27][3], double w[27]);

/// J[i][j] = sum dN/dxi_i x_j over n nodes, its determinant and inverse (no guard).
void Jacobian(int n,
              const double dN[][3],
              const double coords[][3],
              double J[3][3],
              double *det,
              double inverse[3][3]);
/// dNdx[k][j] = sum_i inverse[j][i] dN[k][i].
void GlobalDeriv(int n, const double inverse[3][3], const double dN[][3], double dNdx[][3]);
/// grad[k][l] = sum over nodes of dN/dx_k u_l.
void DisplacementDerivs(int n, const double u[][3], const double dNdx[][3], double grad[3][3]);
/// dq[k] = sum over nodes of dN/dx_k q.
void WeightDerivs(int n, const double q[], const double dNdx[][3], double dq[3]);
/// Stress C times the engineering strain of the gradient.
void FemStress(const double grad[3][3], const double C[6][6], double stress[6]);
/// Sum of stress times engineering strain over the six entries (no factor 1/2).
double StrainEnergyDensity(const double stress[6], const double grad[3][3]);
/// term[k] = sum_j sigma_kj du_j/dx (row 0 of the gradient).
void ComputeStressDerivTerm(const double stress[6], const double grad[3][3], double term[3]);
/// Inverse by cofactors over the determinant (no guard).
void Invert3x3(const double m[3][3], double inverse[3][3]);
/// Scales v to unit length; a zero vector stays as it is.
void Normalize(double v[3]);
void CrossProd(const double a[3], const double b[3], double c[3]);
double SegLength(const double a[3], const double b[3]);

/// Facet Jacobian: rows dx/ds, dx/dt and their vector product, whose length is *area.
void JacobianSurf(const double dN[8][2],
                  const double pts[8][3],
                  double J[3][3],
                  double *area,
                  double inverse[3][3]);
/// dNdx[k][j] = inverse[j][0] dN/ds + inverse[j][1] dN/dt.
void GlobalDerivSurf(const double inverse[3][3], const double dN[8][2], double dNdx[8][3]);
/// Gradient over the element's eight nodes on the crack face of position 0 (n = 15 or 20
/// picks the wedge or brick face); u holds all n element nodes.
void DisplacementDerivsSurf(int n, const double u[][3], const double dNdx[8][3], double grad[3][3]);

// ---- The crack record codec: one value a field, 32-bit little-endian in the binary form, one
// value a line in the ASCII form (ints "%d", floats "%14.8e", read back with "%d" and "%f").
// The first failure is reported once, with the routine's name, and every later call fails.

struct CrkIo {
  FILE *fp;
  bool ascii;
  const char *routine; ///< "Crack.Write", "ThreeDCrk.Read", ...
  bool failed;
  long end; ///< size of the file being read; -1 when unknown
};

/// A codec on fp; for reading, the bytes left in the file are measured once.
CrkIo crk_io_open(FILE *fp, int ascii, const char *routine, bool reading);
bool crk_put_int(CrkIo *io, int value);
bool crk_put_float(CrkIo *io, float value);
bool crk_get_int(CrkIo *io, int *value);
bool crk_get_float(CrkIo *io, float *value);
/// Fails the codec with "<routine>(): <what>" on standard output (once).
bool crk_io_refuse(CrkIo *io, const char *what);
/// Whether count items of at least bytes_each bytes (binary) or 2 bytes (ASCII) can still
/// be in the file; a negative count or one beyond the file fails the codec with what.
bool crk_io_count_fits(CrkIo *io, int count, int bytes_each, const char *what);

// ---- Methods of the crack classes with a name of their own, reached by selector and called
// directly by tests.

OdcReturnVal NameOf(ODC_METHOD_PARAMS);
OdcReturnVal TypeOf(ODC_METHOD_PARAMS);
OdcReturnVal IsCrackValid(ODC_METHOD_PARAMS);
OdcReturnVal OldNucleation(ODC_METHOD_PARAMS);
OdcReturnVal DelSubVolume(ODC_METHOD_PARAMS);
OdcReturnVal SetFrontRegionFlag(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontRegionFlag(ODC_METHOD_PARAMS);
OdcReturnVal SetFrontRegion(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontRegion(ODC_METHOD_PARAMS);

// Front and front-point methods of the three-dimensional crack.
OdcReturnVal FillFrontLists(ODC_METHOD_PARAMS);
OdcReturnVal GetNumFronts(ODC_METHOD_PARAMS);
OdcReturnVal GetTipVertex(ODC_METHOD_PARAMS);
OdcReturnVal SetTipVertex(ODC_METHOD_PARAMS);
OdcReturnVal GetTipEdge(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontVLST(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontELST(ODC_METHOD_PARAMS);
OdcReturnVal GetNumCrkFrntEdges(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontFromEdge(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontFromVert(ODC_METHOD_PARAMS);
OdcReturnVal GetFrontEdge(ODC_METHOD_PARAMS);
OdcReturnVal GetTipVertices(ODC_METHOD_PARAMS);
OdcReturnVal ClosedFront(ODC_METHOD_PARAMS);
OdcReturnVal GetCrackType(ODC_METHOD_PARAMS);
OdcReturnVal GetCrkFaceFromPt(ODC_METHOD_PARAMS);
OdcReturnVal FillCrackFrontPoints(ODC_METHOD_PARAMS);
OdcReturnVal SetNumSubdvPts(ODC_METHOD_PARAMS);
OdcReturnVal GetNumSubdvPts(ODC_METHOD_PARAMS);
OdcReturnVal GetSubdvPts(ODC_METHOD_PARAMS);
OdcReturnVal SetSubdvPts(ODC_METHOD_PARAMS);
OdcReturnVal GetSubVolumePts(ODC_METHOD_PARAMS);
OdcReturnVal SetMeshCdPoints(ODC_METHOD_PARAMS);
OdcReturnVal SetCrackArea(ODC_METHOD_PARAMS);
OdcReturnVal GetCrackArea(ODC_METHOD_PARAMS);
OdcReturnVal SetCrackVolume(ODC_METHOD_PARAMS);
OdcReturnVal GetCrackVolume(ODC_METHOD_PARAMS);
OdcReturnVal SetCrackTolerance(ODC_METHOD_PARAMS);
OdcReturnVal GetCrackTolerance(ODC_METHOD_PARAMS);
OdcReturnVal SetNumCrkFrntElems(ODC_METHOD_PARAMS);
OdcReturnVal GetNumCrkFrntElems(ODC_METHOD_PARAMS);
OdcReturnVal CrackFrontLength(ODC_METHOD_PARAMS);
OdcReturnVal TotalFrontLength(ODC_METHOD_PARAMS);
OdcReturnVal CrackMouthLength(ODC_METHOD_PARAMS);

// ---- Stress intensity factors by displacement correlation, their storage, history and files.

/// The material of one front point, as Crk_MatProps gives it.
struct CrkPointMat {
  int mtype;
  float emod[3], nu[3], gmod[3], kic[3], angles[3];
  float temp;
};
/// K_I, K_II, K_III into k from the opening cd found at distance r behind a point with frame b
/// (plane strain). 0, k untouched, when an orthotropic material cannot be built or its
/// displacement matrix is singular.
int
crk_dc_point_sifs(const CrkPointMat *m, const LocBasis *b, const LocPoint *cd, float r, float k[3]);
/// Failed points of a front (K_I within 0.01 of 999.9) in increasing order: frame oriented by
/// the nearest good point, each factor the mean of its nearest good neighbours, in place.
void crk_repair_failed_points(int n_sdv, LocBasis *triad, float *ki, float *kii, float *kiii);
/// End treatment of an open front: option 1 copies the inner neighbours (needs two points),
/// 2 extrapolates linearly in csi (needs three); otherwise, or on a shorter front, the values
/// stay. Prints the option's line.
void
crk_treat_front_ends(int option, int n_sdv, const float *csi, float *ki, float *kii, float *kiii);
/// The crack number of a name: the integer after its last "_", 0 when there is none.
int crk_number_of_name(const char *name);

/// The driver of one front: point fill, repair, ends, plots, averages and history. 1 or 0.
int ComputeSifs(OdcObject obj, OdcMsg msg, Edge *edge, int frt);
OdcReturnVal GetSifs(ODC_METHOD_PARAMS);
OdcReturnVal GetSifsAuto(ODC_METHOD_PARAMS);
OdcReturnVal FillSifsAtMeshPts(ODC_METHOD_PARAMS);
OdcReturnVal FillSifsAtGeomPts(ODC_METHOD_PARAMS);
OdcReturnVal FillSifsAtNodes(ODC_METHOD_PARAMS);
OdcReturnVal SetSifs(ODC_METHOD_PARAMS);
OdcReturnVal SetSifsAtNodes(ODC_METHOD_PARAMS);
OdcReturnVal SifsAvail(ODC_METHOD_PARAMS);
OdcReturnVal ReturnSifs(ODC_METHOD_PARAMS);
OdcReturnVal DisplaySifs(ODC_METHOD_PARAMS);
OdcReturnVal SaveSIFHistory(ODC_METHOD_PARAMS);
OdcReturnVal ComputeSIFHistory(ODC_METHOD_PARAMS);
OdcReturnVal GetSIFHistory(ODC_METHOD_PARAMS);
OdcReturnVal PrintSifsAuto(ODC_METHOD_PARAMS);
OdcReturnVal FileInfo(ODC_METHOD_PARAMS);

// Growth methods of the three-dimensional crack.
OdcReturnVal ExtAvail(ODC_METHOD_PARAMS);
OdcReturnVal FitAvail(ODC_METHOD_PARAMS);
OdcReturnVal GetExtDir(ODC_METHOD_PARAMS);
OdcReturnVal GetExtDirAuto(ODC_METHOD_PARAMS);
OdcReturnVal GetMaxMinExtension(ODC_METHOD_PARAMS);
OdcReturnVal SetExtFrtPts(ODC_METHOD_PARAMS);
OdcReturnVal SetExtFrtPtsAuto(ODC_METHOD_PARAMS);
OdcReturnVal SetNewFrtPts(ODC_METHOD_PARAMS);
OdcReturnVal GetNewFrtPts(ODC_METHOD_PARAMS);
OdcReturnVal GetHyFracDir(ODC_METHOD_PARAMS);
OdcReturnVal ShowNewFront(ODC_METHOD_PARAMS);
OdcReturnVal ShowNewFrontHelper(ODC_METHOD_PARAMS);
OdcReturnVal ShowNewFrontAuto(ODC_METHOD_PARAMS);
OdcReturnVal GrowCrack(ODC_METHOD_PARAMS);
OdcReturnVal TearMoreFaces(ODC_METHOD_PARAMS);
/// Joins the receiver into the other crack (argument 1), which survives; the receiver is freed.
OdcReturnVal MergeCracks(ODC_METHOD_PARAMS);

// Initiators of the surface and internal cracks, refusals of the symmetry crack, and the
// methods of the point class ("display" is file-local: the window system's headers take the
// name).
OdcReturnVal InitiatePartThru(ODC_METHOD_PARAMS);
OdcReturnVal InitiatePennySurf(ODC_METHOD_PARAMS);
OdcReturnVal InitiateSurfLoop(ODC_METHOD_PARAMS);
OdcReturnVal InitiatePennyIntern(ODC_METHOD_PARAMS);
OdcReturnVal PropagateFront(ODC_METHOD_PARAMS);
OdcReturnVal Merge(ODC_METHOD_PARAMS);
OdcReturnVal Location(ODC_METHOD_PARAMS);
OdcReturnVal Script(ODC_METHOD_PARAMS);

// ---- J-integral point grids, the solver-driven J-integral and the crack-closure integral.
// Each takes the front edge as argument 1 and answers 1 or 0.

struct JPts;
struct DgbCrkJIntOpt;

/// Rings of points around every point of a front, to a ".pts" file and its solver points file.
OdcReturnVal GetPtsAroundCrkFrt(ODC_METHOD_PARAMS);
/// Rosettes at the front (argument 2 int* count, argument 3 JPts** array, utl_calloc'ed and
/// owned by the sender; set only on success), at the place the options dialog chooses.
OdcReturnVal GetFEMJIntegralPts(ODC_METHOD_PARAMS);
/// K_I and K_II per rosette (argument 2 the count, argument 3 the array, changed in place).
OdcReturnVal ComputeFEMJIntegral(ODC_METHOD_PARAMS);
/// The symmetry-plane crack's forms of the two above: 15-point half rosettes, mode I only.
OdcReturnVal SymCrkGetFEMJIntegralPts(ODC_METHOD_PARAMS);
OdcReturnVal SymCrkComputeFEMJIntegral(ODC_METHOD_PARAMS);
/// The three rosette builders (mid-element, geometry points, mesh nodes) of the options chosen.
int
GetFEMJIntegralPts_MidElem(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt);
int
GetFEMJIntegralPts_GeomPt(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt);
int
GetFEMJIntegralPts_Node(OdcObject obj, Edge *edge, int *count, JPts **array, DgbCrkJIntOpt *opt);
/// Moves the centre of the 15-point ring (radius, in frame *triad, updated) along the geometry
/// edge toward its middle, by 2 % of sdv_len a step, until the whole ring lies in the solid; 1,
/// or 0 with a message after 50 moves. *pt is not changed.
int MovePtOffTip(
    GeoPoint *pt, LocBasis *triad, Edge *edge, GeoPoint *ring, double radius, double sdv_len);
/// The front of edge on the geometry level into *frt; 0 when it is on none of obj's fronts.
int crk_jint_front(OdcObject obj, Edge *edge, int *frt);
/// The front points with frames (fillCrackFrontPoints, highlighted); their number into *n.
int crk_jint_fill_front_points(OdcObject obj, int frt, int *n);
/// Turns every frame of the n points of front frt so that e1 points into the crack: tries the
/// points from the third up to k_last at distance d; 0 when none shows the crack on either side.
int crk_jint_crack_side(OdcObject obj, int frt, int n, float d, int k_last);

/// The values of modes I, II, III (first index) at the two Gauss points (second index) of one
/// interval of a crack-closure integration line.
struct UCCI_data {
  double val[3][2];
};
/// The boundary-element displacements of both crack faces at pt (tolerance *tol); 1 only when
/// both were found.
int GetDisplacements(
    OdcObject obj, Edge *edge, float *tol, GeoPoint *pt, GeoPoint *disp, GeoPoint *mate_disp);
/// Cosine of the angle between a and b, the components taken as floats.
void
direction_cosine(double a1, double a2, double a3, double b1, double b2, double b3, double *out);
/// (sigma'33, sigma'31, sigma'23) of sigma (xx, yy, zz, xy, yz, zx) in the axes of the rows of dc.
void stress_transform(double dc[3][3], double sigma[6], double str[3]);
/// The crack-closure arithmetic of a window of num intervals: the weight of sqrt((da - x) / x)
/// from i1 to i2, the factors of the window, the near-tip field for K at x, and the deviation
/// of the window's products from that field (per mode and weighted by the factors).
void get_mult1(int i1, int i2, int num, double da, double *fmult);
void get_sif(int i1,
             int i2,
             int num,
             int n_integ,
             float ell,
             float nu,
             float E,
             double fmult,
             UCCI_data *stresses,
             UCCI_data *disps,
             double K[3]);
void field1(double x, double K, double da, double p, double E, double *sigma, double *delta);
void deviation(int i1,
               int i2,
               int num,
               int n_integ,
               float ell,
               float nu,
               float E,
               double fmult,
               double K[3],
               UCCI_data *stresses,
               UCCI_data *disps,
               double ep_rms[3],
               double *ep_mixed);

OdcReturnVal GetJIntegralPts(ODC_METHOD_PARAMS);
OdcReturnVal DoJIntegralTUL(ODC_METHOD_PARAMS);
OdcReturnVal ComputeJIntegral(ODC_METHOD_PARAMS);
OdcReturnVal GetUCCIPts(ODC_METHOD_PARAMS);
OdcReturnVal ComputeUCCI(ODC_METHOD_PARAMS);

#endif
