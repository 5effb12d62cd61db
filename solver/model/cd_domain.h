// Region properties and the current-domain record: the 40 isotropic regions of the model, the
// region whose constants the kernels read now, the body loads and the integration orders.
#pragma once

constexpr int CD_MAX_REGIONS = 40;
constexpr int CD_INTEGRATION_PAIRS = 6;

/// One region's material; defined is 1 once its elastic constants were given.
struct CdRegion {
  double E;
  double nu;
  double rho;
  double alpha;
  int defined;
};

/// Constants set once at start-up.
struct CdConstants {
  double one;
  double pi;
  double two_pi;
  double zero;
  double delta[3][3];
};

/// The current-domain record, read by the kernel integration.
struct CdDomain {
  double kernel[12]; ///< kernel constants of material_param
  double E;
  double nu;
  double G;
  double p_coef;                            ///< traction kernel, -1 / (8 pi (1 - nu))
  double d_coef;                            ///< derivative kernel, 1 / (8 pi (1 - nu))
  double s_coef;                            ///< stress kernel, 1 / (4 pi (1 - nu))
  int domain;                               ///< number given to cd_clear_domain
  int integration[CD_INTEGRATION_PAIRS][2]; ///< per element kind: regular and singular order
  int region;                               ///< current region, 0 before the first is installed
  double g;                                 ///< gravity acceleration
  double rho;
  double omega[3];   ///< rotation vector
  double u_coef;     ///< displacement kernel, 1 / (16 pi G (1 - nu))
  double laplace[4]; ///< potential kernels, each 1 / (4 pi)
  double alpha;
  double gik_coef;      ///< 1 / (8 pi G)
  double C[3][3][3][3]; ///< stiffness tensor
};

/// The shared current-domain record and the start-up constants.
CdDomain *cd_domain(void);
const CdConstants *cd_constants(void);
/// The region's table entry; null outside 1..40.
const CdRegion *cd_region(int region);
/// The same entry for changing it (the traction scale); null outside 1..40.
CdRegion *cd_region_entry(int region);

/// Clears the defined flags of all regions and sets the constants.
void cd_init_properties(void);
/// Defines the region's E and nu, makes it current and prints the listing. A region outside
/// 1..40, E <= 0 or nu outside (-1, 0.5) is reported and the record has no effect.
void cd_region_properties(int region, double E, double nu);
/// Stores alpha, makes the region current (reported when undefined) and prints the listing.
void cd_region_alpha(int region, double alpha);
/// Stores the region's density.
void cd_region_rho(int region, double rho);
void cd_define_gravity(double g);
void cd_define_omega(const double omega[3]);
/// Installs a defined region; 0 (and the current region unchanged) when out of range or undefined.
int cd_choose_region(int region);
/// cd_choose_region unless region is already current.
int cd_switch_to_region(int region);
/// Installs the constants as current: kernel constants, G, coefficients, stiffness tensor.
void cd_install_props(int region, double E, double nu, double rho, double alpha);
/// Integration orders: (5, n) for the first pair, (n, n) for the other five.
void cd_define_1d_integration(int n);
/// Prints the property listing of the current region.
void cd_show_properties(void);

/// The twelve kernel constants of an isotropic material.
void material_param(double E, double nu, double kernel[12]);
