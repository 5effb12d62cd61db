#ifndef CRK_MATPROPS_H
#define CRK_MATPROPS_H

// The material at a point of a crack front: the solid region inside the crack face at the front
// edge, its material from the material table, and the constants interpolated at the temperature
// the finite-element result mesh gives at the point. Units are those of the tables.

#include "Geo/geo_defs.h"
#include "Odcp/odc_defs.h"
#include "Red/red_defs.h"
#include "Utl/lst.h"

/// Material type codes of a front point.
enum : int { CRK_MAT_ISOTROPIC = 0, CRK_MAT_ORTHOTROPIC = 2 };

/// Most temperature records of one material used by the interpolation.
inline constexpr int kCrkMaxTempRecords = 21;

/// A crack face and the region on its inside.
struct frEntry {
  Face *f;
  Region *r;
};

/// Every output is set to 0 first. Isotropic: emod[0], nu[0], kic[0] = E11, v12, kIc1, type 0;
/// orthotropic (table types 2 and 3): the nine constants, the angles of the material's system
/// and type 2. 0 when no main or symmetry face of obj touches edge (message), when the
/// temperature query at pt fails, or when the temperature records cannot be interpolated.
int Crk_MatProps(OdcObject obj,
                 Edge *edge,
                 GeoPoint pt,
                 int *mtype,
                 float *emod,
                 float *nu,
                 float *gmod,
                 float *kic,
                 float *angles,
                 float *temp);
/// The orthotropic branch of Crk_MatProps (E, nu, G and angles three entries each).
int Crk_OrthoMatProps(OdcObject obj,
                      Edge *edge,
                      GeoPoint pt,
                      int *mtype,
                      float *E,
                      float *nu,
                      float *G,
                      float *angles,
                      float *temp);
/// Clears f_regLST (entries frEntry) and lists every geometry-level main or symmetry face of
/// crk_obj with its inside region, in model order. 1.
int FillFaceRegLST(OdcObject crk_obj, lstHandle f_regLST);
/// The region on the inside of face into *r_inside; unchanged when the first region has no
/// shell with face uses.
void GetInsideRegion(Face *face, Region **r_inside);

#endif
