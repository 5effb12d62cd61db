#ifndef GBL_FEM_LOADCASE_H
#define GBL_FEM_LOADCASE_H

// What an imported finite-element model brings with it: the facet file that names grids of its
// nodes, the import of an ANSYS model file as the current model, and the load cases, fixed
// nodes and crack-face residual stresses turned into loads of the assembled FE model.

#include "Trn/Trn.h"

#include <string>
#include <vector>

struct elcHandle;

/// A consistent nodal force of one load case on an FE node (counted from 0).
struct NodalForce {
  int node_id;
  float force[3];
};

/// Reads the facet file: a word and the facet count, then per facet a word and its surface
/// type, and for type 2 the grid sizes m and n and (n + 1) rows of (m + 1) node numbers. 1 with
/// the facets (their grids owned by the caller, freed with gbl_fem_free_facets); 0 after a
/// message, with no facets, when the file cannot be opened, a count or node number cannot be
/// read or is out of bounds, or a facet has another surface type.
int gbl_fem_ReadFacets(const char *facet_name, std::vector<FacetInfo> *facets);
/// Frees the node grids of the facets and empties the list.
void gbl_fem_free_facets(std::vector<FacetInfo> *facets);

/// Imports the model file name (file type 2: an ANSYS ".cdb"; null: asked for) through the
/// translators into the geometry file base + "_vdx.dat" ("tmp" without a base), the material
/// file and the result meshes under base + "_vdx", then (import_flag 1) reads it as the current
/// model with its material. The program state is reset only once a file is chosen. 1 on
/// success, 0 after a message on any failure.
int gbl_fem_ConvertFE(int file_type,
                      const char *name,
                      const std::vector<FacetInfo> &facets,
                      const std::vector<std::string> &components,
                      const std::vector<LoadCaseData> &load_cases,
                      const char *base_name,
                      int import_flag);
/// "Translate ANSYS .cdb": the import with a file box and one component name asked for.
int gbl_fem_ConvertANSYS(void);
/// The ABAQUS form of the import, which this program does not translate: 0.
int gbl_fem_ConvertABAQUS(void);

/// The consistent nodal forces of load case lc (index into load_cases) from the traction result
/// mesh ftmp + "_lc_<load_case>.mrp" over the faces of the assembled FE model on model faces,
/// the forces on nodes the import did not find appended, scaled to the case's sums
/// (gbl_fem_scale_forces). 1; 0 when the file is missing (silently), unreadable (reported) or
/// holds no tractions.
int gbl_fem_apply_load_case(int lc,
                            const std::vector<LoadCaseData> &load_cases,
                            std::vector<NodalForce> *nodal_forces,
                            const char *ftmp);
/// Reads result mesh file name and builds its search structures into *mrp (freed by the caller
/// with mrpFreeRep): 1; 0 when the file is missing (silently); -1 when it cannot be read.
int gbl_fem_read_result_mesh(const char *name, elcHandle **mrp);
/// The nodes of the assembled FE model held by the constraint result mesh base_name +
/// "_vdx_disp_bc.mrp" ("tmp" without a base): global node numbers, then shell node numbers. 1;
/// 0 when the file is missing (silently) or unreadable (reported).
int gbl_fem_apply_constraints(const char *base_name, std::vector<Constraint> *cstrnt);
/// One residual traction record per element face on a crack face, its corner values the
/// residual stresses of the mesh vertices in the face's vertex order (zero for a face of more
/// than four vertices or a vertex without a value); 1.
int gbl_fem_apply_residual(const ResidStressData &residual, std::vector<CrackResid> *crk_res);

/// Scales the forces per component to the load case's sums: a component is scaled by
/// case_sum / applied_sum only when its applied sum is not negligible against the resultant of
/// the applied sums and the two sums differ; a component that sums to nothing (forces in
/// equilibrium) keeps its consistent forces.
void gbl_fem_scale_forces(const double case_sum[3],
                          const double applied_sum[3],
                          std::vector<NodalForce> *forces);

#endif
