#ifndef CRK_UTL_H
#define CRK_UTL_H

// Crack utilities beneath the crack objects and the fracture parameters: the crack opening at a
// point of a crack face from the results of the current analysis, the openings at the nodes of
// a crack mesh face, the area and opening volume of one crack mesh face, the displacement
// correlation formula, the conversions between K and G, the repairs of failed front points and
// the stress intensity plot. Nothing here allocates memory for the caller.

#include "CrkObj/crk_basis.h"
#include "Red/red_defs.h"

/// A point of a crack-face element in its parametric coordinates.
struct CrkElemPar {
  float s, t;
};

/// K values within this distance of kCrkFailedK mark a front point without an opening.
inline constexpr float kCrkFailedK = 999.9f;

/// Opening at point of the crack face f in the frame loc_basis, by the analysis type of the
/// program state: 0 boundary-element results, 1 finite-element results (then the
/// boundary-element road when no result mesh is loaded); any other type prints a message.
/// The boundary-element road moves point onto the analysis mesh. 1, or 0 with *point_cd zero.
/// On a symmetry-plane face v is twice the face's displacement against e2, which there points
/// out of the solid (as from the main face to its mate): positive when the face moves into the
/// solid, negative when it moves through the plane; u and w are 0.
int Crk_GetPointCds(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd);
/// The two roads of Crk_GetPointCds. The finite-element road answers 0 when either side's
/// result-mesh query fails.
int Crk_GetPointCds_Ait(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd);
int Crk_GetPointCds_Fem(Face *f, GeoPoint *point, const LocBasis *loc_basis, LocPoint *point_cd);
/// Normal opening at every node of the element of the mesh-level crack face f into cod (one
/// entry per node); 1, or 0 when a node response is missing or the mate node cannot be found.
int Crk_GetNodalCod(Face *f, float *cod);

/// Gauss points (s, t pairs) and weights of the element's family: 9 for Q4, Q8 and Q8F, 7 for
/// T3, T6 and T6F; nothing for other types. The number of points, 0 for other types.
int Crk_GaussData(int elem_type, double *coords, double *weights);
/// Shape functions and their s and t derivatives at par; 1, or 0 for a type outside 2 to 7.
int Crk_ElemShape(
    int elem_type, const CrkElemPar *par, float *map_func, float *map_deriv_s, float *map_deriv_t);
/// |dX/ds x dX/dt| over num_nodes nodal coordinates.
float
Crk_SurfJacobian(int num_nodes, const GeoPoint *nodal_coords, const float *dNds, const float *dNdt);
/// The opening volume (param 1) or the area (any other value) of the mesh-level face f; 0 when
/// the face is not on a crack or cannot be integrated.
float Crk_Area_Volume(Face *f, int param);

/// Stress intensity factor of mode 1, 2 or 3 from the opening component *cd at distance *r
/// behind the front (plane strain; plane stress for stress_strain_flg 1); 0 for nu = 1 or r = 0.
float Crk_DcCdSif(int mode,
                  const float *cd,
                  const float *r,
                  const float *e,
                  const float *nu,
                  int stress_strain_flg);
/// Energy release rate from K (0 for e = 0) and back (0 for nu = 1 in plane strain).
float Crk_SifToG(float k, float e, float nu, int stress_strain_flg);
float Crk_GToSif(float g, float e, float nu, int stress_strain_flg);

/// Negates e1 of frame pos when it points against e1 of the nearest good point (at or below
/// pos, else above); nothing without a good point.
void Crk_OrientSurfVec(int n_sdv, LocBasis *triad, const float *k, int pos);
/// The mean of the nearest good K values at or below and at or above pos into *k_avg.
void Crk_AverageK(int n_sdv, const float *k, int pos, float *k_avg);
/// XY plot of K against the normalised distance along a front (a smoothed copy with smooth
/// set; the caller's arrays are not changed); 0 and no plot for a mode other than 1 to 3.
int Crk_PlotKs(int smooth,
               int mode,
               int n_pts,
               const float *k_values,
               const float *norm_dist,
               const char *crk_name,
               int frt_num,
               int point_location);

#endif
