#ifndef CE_DISPATCH_H
#define CE_DISPATCH_H

// Kernel integrals of the current element at one field point: the point is projected onto the
// element and classified, a rule is looked up in the rule table (element/itab.h) by the ratio
// distance / element size, and either the far-field Gauss set or the near-field triangle fan
// integrates the kernels; on the element the analytic tent parts are added
// (element/ce_tent.h). Arguments by address; nothing is allocated.
//
// Outputs hold the element's nodes one after the other (values per node and their order as in
// element/ce_kernels.h) and are cleared first. Every entry returns the position code of the
// point (element/ce_projection.h). An entry nested more than twice within itself writes
// " recursion in ce_sijks !!!" (or " recursion in ce_piks !!!"), leaves its outputs cleared
// and returns 3.
//
// approach: unit vector saying from which side the point reaches the surface (v . n >= 0: from
// the side opposite the normal, where the free term belongs). tent: 1 to add the tent part of
// P (or V) when the point lies on the element; include and second: the free-term flags of the
// P tent (element/ce_tent.h); mode 2 replaces the tent sum by -I or 0.

#include "element/ce_kernels.h"

/// D and S (27 per node); on the element the tent integrals of D and S are added.
int ce_sijks(const double x[3], const double approach[3], double *d, double *s);
/// The rule selection of ce_sijks with the caller's integrands, which keep their own sums (they
/// receive no outputs), and no tent: on the element the fan regularises as for D and S.
int ce_sijk_fields(const double x[3], CeAccumulate near_integrand, CeFarIntegrand far_integrand);
/// As ce_sijk_fields for a point x of the current element at its known (u, v): the
/// on-element rule without a projection (which, next to the squeezed front side of a
/// quarter-point element, can settle on that side instead of at the point).
int ce_sijk_fields_on_element(const double x[3],
                              const double uv[2],
                              CeAccumulate near_integrand,
                              CeFarIntegrand far_integrand);
/// U and P (9 per node); on the element and with tent 1 the tent part of P is added.
int ce_piks_with_tent(const double x[3],
                      const double approach[3],
                      const int *tent,
                      const int *include,
                      const int *mode,
                      const int *second,
                      double *u,
                      double *p);
/// M and V (9 per node); on the element and with tent 1 the tent part of V is added.
int ce_viks_with_tent(const double x[3],
                      const double approach[3],
                      const int *tent,
                      const int *include,
                      const int *mode,
                      const int *second,
                      double *m,
                      double *v);
/// The paired V - beta D.n (9 per node).
int ce_viks_with_dijks(const double x[3], double *vd);
/// G and H (1 per node).
int ce_g_h_with_tent(const double x[3], double *g, double *h);
/// E and F (3 per node).
int ce_el_fl(const double x[3], double *e, double *f);
/// G_l (3 per node).
int ce_gl(const double x[3], double *gl);
/// H_l (9 per node).
int ce_hl(const double x[3], double *hl);

/// Integrates by the rule of table_on (position 0, ratio 0, fan about uv with regularisation
/// fan) or table_off (positions 1, 2: code 1 the far set of order1 through far, any other the
/// fan with mode 0); position 3 uses the far set of order 24. A table without a rule leaves
/// the outputs as they are.
void ce_choose_integrator(const double x[3],
                          const double uv[2],
                          const double *distance,
                          int *position,
                          double *out1,
                          double *out2,
                          const int *table_on,
                          const int *table_off,
                          CeAccumulate near_integrand,
                          CeFarIntegrand far_integrand,
                          const int *values,
                          const int *fan);

// The selectors: ce_choose_integrator with the row of each kernel pair.
void ce_choose_sijk(const double x[3],
                    const double uv[2],
                    const double *distance,
                    int *position,
                    double *d,
                    double *s);
void ce_choose_pik(const double x[3],
                   const double uv[2],
                   const double *distance,
                   int *position,
                   double *u,
                   double *p);
void ce_choose_Vik(const double x[3],
                   const double uv[2],
                   const double *distance,
                   int *position,
                   double *m,
                   double *v);
void ce_choose_Vik_Dijk(const double x[3],
                        const double uv[2],
                        const double *distance,
                        int *position,
                        double *unused,
                        double *vd);
void ce_choose_g(const double x[3],
                 const double uv[2],
                 const double *distance,
                 int *position,
                 double *g,
                 double *h);
void ce_choose_el_fl(const double x[3],
                     const double uv[2],
                     const double *distance,
                     int *position,
                     double *e,
                     double *f);
void ce_choose_gl(const double x[3],
                  const double uv[2],
                  const double *distance,
                  int *position,
                  double *gl,
                  double *unused);
void ce_choose_hl(const double x[3],
                  const double uv[2],
                  const double *distance,
                  int *position,
                  double *hl,
                  double *unused);

/// The rule of the last request (not of its tent faces): table, code, orders (code 1 and the
/// far order for the far set; table -1 and code 1, order 24 after a failed projection).
void ce_last_rule(int *table, int *code, int *order1, int *order2);

#endif
