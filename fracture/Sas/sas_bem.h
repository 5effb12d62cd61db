#ifndef SAS_BEM_H
#define SAS_BEM_H

// What the boundary-element analysis needs of the attribute layer: the numbering of the
// sub-domains (the SDM regions other than the exterior), the sub-domains and crack codes beside
// a boundary element (an MSH face), and the shape functions, inverse parameter map and surface
// Jacobian of the surface elements.

#include "Geo/geo_defs.h"
#include "Red/red_defs.h"
#include "Sas/sas_fraccode.h"

/// Local coordinates of a point of an element: triangles s, t >= 0 with s + t <= 1,
/// quadrilaterals -1 <= s, t <= 1.
typedef struct _bem_elem_par {
  float s, t;
} BemElemPar;

/// Clears every SDM region's sub-domain number and numbers the interior ones 1, 2, ... in ring
/// order; the exterior region (its first shell's face use is OUTSIDE) keeps 0. Returns how many
/// were numbered. The current model is kept.
int sas_tul_NumbRegions(void);
/// The MSH regions on the two sides of the MSH face (red_g_rf order) and the sub-domain numbers
/// of the SDM regions above them (0 where a link is missing). Returns 1.
int sas_tul_face_reg(Face *f, int *num1, int *num2, Region **r1, Region **r2);
/// The crack codes of the element's edges, in one direction around the element whichever of
/// its face uses is met first, and the face's crack side. `codes` must hold one entry per
/// edge of the loop. 0, nothing written, when both regions beside the face are exterior.
int sas_bem_GetElemEdgeFracCodes(Face *f, int *codes, DSentity *side);
/// Shape functions and their s and t derivatives at the point, one value per node in the
/// element's node order, for T3, Q4, T6, Q8, T6F and Q8F (type codes 2 to 7); 0, nothing
/// written, for any other type.
int sas_bem_ElemShape(int type, const BemElemPar *par, float *n, float *dn_ds, float *dn_dt);
/// The local coordinates at which the element's parameter map (nodal parameters `nodal`, one
/// pair per node) reaches `target`, by Newton steps from (0.5, 0.5). 0, *out untouched, for a
/// type without shape functions, a singular map, or no convergence within 50 steps.
int
sas_bem_InvElemMap(int type, const GeoSurfPar *target, const GeoSurfPar *nodal, BemElemPar *out);
/// |dX/ds x dX/dt| of the element at a point, from its n nodal points and the shape-function
/// derivatives there: the area scale of the element.
float sas_bem_SurfJacobian(int n, const GeoPoint *pts, const float *dn_ds, const float *dn_dt);

#endif
