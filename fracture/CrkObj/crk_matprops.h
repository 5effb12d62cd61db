#ifndef CRK_MATPROPS_H
#define CRK_MATPROPS_H

// The material at a point of a crack front: the region on the inside of the crack face next
// to the front edge gives the material of the simulation tables; temperature records are
// interpolated at the temperature the finite-element result mesh gives at the point.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Utl/lst.h"

/// One crack face and the region on its inside.
struct frEntry {
  Face *f;
  Region *r;
};

/// Type (0 isotropic, 2 anisotropic), moduli, ratios, shear moduli, toughness (kic[0] the
/// mode-I value of an isotropic material), orientation angles and the temperature at pt on the
/// geometry front edge of obj. Outputs zeroed first; 0 when no crack face of obj touches the
/// edge or the temperature query fails. The current level is kept.
int Crk_MatProps(OdcObject obj,
                 Edge *edge,
                 GeoPoint pt,
                 int *mtype,
                 float emod[3],
                 float nu[3],
                 float gmod[3],
                 float kic[3],
                 float angles[3],
                 float *temp);
/// The anisotropic branch of Crk_MatProps (*mtype 2); results and failures alike.
int Crk_OrthoMatProps(OdcObject obj,
                      Edge *edge,
                      GeoPoint pt,
                      int *mtype,
                      float E[3],
                      float nu[3],
                      float G[3],
                      float angles[3],
                      float *temp);
/// Clears f_regLST (entries frEntry) and lists every geometry face of the crack on the main or
/// symmetry side with its inside region, in model order. 1.
int FillFaceRegLST(OdcObject crk_obj, lstHandle f_regLST);
/// The region on the inside of face into *r_inside; left unchanged when the first region has
/// no shell with a face use.
void GetInsideRegion(Face *face, Region **r_inside);

#endif
