#ifndef DGB_CSYS_H
#define DGB_CSYS_H

// Dialogs over small caller-owned records: a local coordinate system and the rotation of a
// face's system, the layers of a geometric property set, a cohesive surface, the region around
// a crack front and the free-meshing parameters. 1 Accept (record written), 0 Cancel (record
// untouched). A char* read back points into the dialog's own copy, valid until its next call.

typedef struct {
  char *name;
  int type; ///< 0 cartesian, 1 cylindrical, 2 spherical
  float origin[3];
  float local[6]; ///< local x (or r) axis, then local y (or theta) axis, global components
  float rot[3];   ///< thxy, thyz, thzx: positive angles from the first to the second axis
  int vec_rot;    ///< 0 the local axes, 1 the rotations
} dgbCoordSys, DgbCoordSys;

typedef struct {
  char *name;
  int num_layers;
  int layer_num;      ///< 1-based
  int geo_type;       ///< 0 plane stress, 1 plane strain
  float thick;        ///< layer thickness
  float lay_offset;   ///< eccentricity
  char *mp_name;      ///< material
  int conn_low_layer; ///< 0 share the same node, 1 rivet, 2 rivet plus adhesive
  char *low_rp_name;  ///< spring property used as rivet
  char *low_adh_name; ///< spring property used as adhesive (per unit area)
  float dist_paral;   ///< from the oriented parallel edge to the first rivet row
  float dist_perpen;  ///< from the oriented perpendicular edge to the first rivet row
  int num_rivet_rows;
  float space_row;
  int rivets_each_row;
  float space_column;
} dgbGP;

typedef struct {
  char *name;
  int mat_id;
  int mat_type; ///< 0 or 1
  float sigma_crit, initial_k, delta_normal_crit, delta_tangent_crit, delta_soft_crit, beta;
} dgbCohSurf, DgbCohSurf;

typedef struct {
  float radius;
  int chop_ends; ///< flags are 1 ticked, 0 not
  int chop_length;
  int subdivide_edge;
  int num_rings_around; ///< shown, not editable
  int num_rings_along;
  int mesh_volume;
} dgbCrkReg, DgbCrkReg;

typedef struct {
  int all_tris;      ///< 0 all quadrilaterals, 1 all triangles
  float ref_factor;  ///< transition refinement
  float bdry_factor; ///< nodes near boundaries
  int at_corners;    ///< flag
  float quad_cutoff; ///< mixed-mesh cutoff
  float polygon_cutoff;
  int angle_in_cart; ///< flag
  int tip_templates; ///< flag
  int template_layers;
  int planar_space; ///< 0 parametric space, 1 planar space
} dgbArbMesh;

typedef struct {
  float ref_factor;
} dgbArbTetMesh;

/// Stores the record into the property set's current layer, makes layer (0-based) current and
/// loads it into the record. The record's texts are the dialog's: valid during the call only.
typedef void (*DgbGPUpdate)(dgbGP *record, int layer);

int DgbBlockingCoordSys(dgbCoordSys *cs);
/// The rotation angle, in and out.
int DgbBlockingRotation(float *angle);
/// Opened on layer (0-based) of num_layers; "Prev Layer"/"Next Layer" store the shown values
/// through update and show the layer reached. Cancel returns 0; layers stepped away from stay
/// stored.
int DgbBlockingGP(dgbGP *gp, int layer, int num_layers, DgbGPUpdate update);
/// Name and number of layers of a new set.
int DgbBlockingNewGP(dgbGP *gp);
int DgbBlockingCohSurf(dgbCohSurf *cs);
int DgbBlockingCrkReg(DgbCrkReg *reg);
int DgbBlockingArbMesh(dgbArbMesh *mesh);
int DgbBlockingArbTetMesh(dgbArbTetMesh *mesh);

#endif
