// Values inside a region from the solved boundary values: the boundary integrals of the
// element-node displacements, tractions, potentials and fluxes evaluated at field points that
// lie inside the region (Somigliana's identity and its derivative), and the rotation-load
// right sides of the collocation rows. Matrices are 3 x 3 column-major.
#pragma once

/// What cd_bi evaluates: any sum of these.
constexpr int CD_BI_DISPLACEMENT = 1;
constexpr int CD_BI_STRESS = 2;
constexpr int CD_BI_POTENTIAL = 4;
constexpr int CD_BI_GRADIENT = 8;

/// At count points inside region (1..40): displacement u (3 per point), stress sigma (9),
/// potential phi (1) and its gradient (3) as flags ask; outputs not asked for may be null.
/// directions (may be null) give each point's approach to the surface for the kernel
/// integrals. The thermal corrections enter when the region's alpha is positive. 0 (nothing
/// written) for a region outside 1..40 or a negative count.
int cd_bi(int count,
          const double (*points)[3],
          const double (*directions)[3],
          double (*u)[3],
          double (*sigma)[9],
          int flags,
          double *phi,
          double (*gradient)[3],
          int region);
/// Displacement, stress and potential at the points.
int cd_bi_at_points(int count,
                    const double (*points)[3],
                    int region,
                    double (*u)[3],
                    double (*sigma)[9],
                    double *phi);
int cd_stress_at_points(int count, const double (*points)[3], int region, double (*sigma)[9]);
int cd_disp_at_points(int count, const double (*points)[3], int region, double (*u)[3]);
/// Displacement and the traction sigma n on the plane of unit normal n at each point.
int cd_ut_at_points(int count,
                    const double (*points)[3],
                    const double (*normals)[3],
                    int region,
                    double (*u)[3],
                    double (*t)[3]);
/// Potential and its gradient at the points.
int cd_phi_at_points(
    int count, const double (*points)[3], int region, double *phi, double (*gradient)[3]);
/// Displacement near each node: at the node moved into the region of its first use's element
/// by fraction times its approach vector (cd_vector_from_node). 0 for a node not in use.
int cd_u_at_nodes(int count, const int *nodes, double fraction, double (*u)[3]);
/// Stress at every collocation point of element from its surface values, each for the region
/// the point belongs to; count = the element's point count. 0 when the element is not in use
/// or has no points.
int cd_colloc_stresses(int element, int *count, double (*points)[3], double (*sigma)[9]);
/// Right sides of case 1: every displacement row loses s times the sum of the source
/// element's G_l integrals, every traction row the same of H_l contracted with its normal.
void cd_add_rotation_u_terms(void);
void cd_add_rotation_p_terms(void);
