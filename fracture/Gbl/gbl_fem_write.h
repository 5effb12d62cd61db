#ifndef GBL_FEM_WRITE_H
#define GBL_FEM_WRITE_H

// The neutral FE file of the assembled FE model (".fem"; ".sfem" with the crack-face normals
// file ".nrm" for a shell model): its section writers, the element conversion to the file's
// node order with the cohesive elements, the face numbering of the file's element kinds, and
// the two menu commands that write it.

#include "Gas/gas_group.h"
#include "Gbl/gbl_fem.h"
#include "Geo/geo_defs.h"
#include "Trn/Trn.h"

#include <cstdio>

typedef CrackResid *ACrackResid;
typedef Constraint *AConstraint;
typedef float ThreeFloat[3];

/// Node map of each element kind: written node k is internal node map[k].
extern const int vdx_fem_mapB8[8], vdx_fem_mapB20[20], vdx_fem_mapW6[6], vdx_fem_mapW15[15],
    vdx_fem_mapP5[5], vdx_fem_mapP13[13], vdx_fem_mapT4[4], vdx_fem_mapT10[10];
/// Internal face number to the file's face number, derived from the corner sets.
extern const int elc_fem_face_mapB20[6], elc_fem_face_mapW15[5], elc_fem_face_mapP13[5],
    elc_fem_face_mapT10[4];

/// The file's faces of element kind kind (0 to 4, 7 to 9: the kind names of the "#EL" section):
/// their number, 0 for a kind without faces.
int gbl_fem_kind_num_faces(int kind);
/// The corner positions (in the file's node order) of face face of kind kind into corners,
/// ascending; their count, 0 outside the table.
int gbl_fem_kind_face_corners(int kind, int face, int corners[4]);
/// The kind name index of an assembled element type (B8 ... T10), -1 for another.
int gbl_fem_kind_of_type(int elm_type);
/// The file's face number of internal face internal_face of an element of type elm_type, or -1
/// (after "unhandled element type" on standard output) for a type without one.
int gbl_fem_file_face(int elm_type, int internal_face);

/// Writes the solid file of the assembled model; the arrays may be absent with counts 0.
/// 1, or 0 when a write failed or a material cannot be written (with a message).
int gbl_write_femFmt(FILE *fd,
                     const char *fname,
                     int flag,
                     int ncrk_res,
                     const CrackResid *crk_res,
                     int n_cstrnt,
                     const Constraint *cstrnt);
/// Writes the shell file into fd and the normals file fname + ".nrm"; 1, or 0 on a failed write.
int gbl_write_femShellFmt(FILE *fd,
                          const char *fname,
                          int flag,
                          int ncrk_res,
                          const CrackResid *crk_res,
                          int n_cstrnt,
                          const Constraint *cstrnt);
/// "Write FE Data" and "Write FE Solid/Shell Data": 1 when written; 0 otherwise, a file whose
/// writing failed being removed.
int gbl_output_fem(void);
int gbl_output_fem_shell(void);

/// Fills all_elems (room for twice num_elems) with the converted volume elements followed by the
/// cohesive elements; the number of cohesive elements.
int gbl_fem_process_elements(mshEl3d *all_elems);

// Section writers: each writes one section; 0 when a write failed.
int gbl_fem_write_count(FILE *fd, int num_nd, int num_el, int num_mp, int num_cs);
int gbl_fem_write_coordsys(FILE *fd, int num_cs, const CoordSys *cs);
int gbl_fem_write_node(FILE *fd, int num_nodes, const gblElemNodes *nodes);
int gbl_fem_write_element(FILE *fd, int num_elems, const mshEl3d *elems);
/// Materials 0 to num_mats with meshes, then the cohesive materials; 0 also for a material of a
/// kind the file has no block for (with a message).
int gbl_fem_write_material(
    FILE *fd, int num_mats, const gblMatList *mats, int num_coh, const cohsurfMat *coh_props);
/// The block count "#MP" announces for these materials (as gbl_fem_write_material writes them).
int gbl_fem_material_blocks(int num_mats, const gblMatList *mats, int num_coh);
int gbl_fem_write_kinematic_bc(FILE *fd,
                               int num_disp,
                               const int *disp_nodes,
                               const float *disp_values,
                               const char *disp_labels,
                               const GeoPoint *disp_normals,
                               const GeoPoint *disp_fvec);
int gbl_fem_write_node_force(FILE *fd);
int gbl_fem_write_surface_pressure(FILE *fd,
                                   int num_tract,
                                   const int *tract_elems,
                                   const int *tract_faces,
                                   const int *tract_types,
                                   const ThreeFloat *tract_norms,
                                   const ThreeFloat *tract_values);
int gbl_fem_write_group(FILE *fd);
int gbl_fem_write_shell_group(FILE *fd);
int gbl_fem_write_shell_crack_normals(FILE *fd);
int gbl_fem_write_rotation(FILE *fd, int axis, const float *rotation);
int gbl_fem_write_acceleration(FILE *fd, int axis, const float *acceleration);
int gbl_fem_write_body_force(FILE *fd);
int gbl_fem_write_cohesive_nodes(FILE *fd);
/// The conditions of every boundary-condition set but the default one as "L" blocks; nothing
/// when there is one set only.
int gbl_fem_write_bcgroup(FILE *fd);

#endif
