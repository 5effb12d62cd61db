// Every record is its keyword line and its data lines; the formats are the solver's.
#include "Gbl/tul_stubs.h"

namespace {

// Writes the solver's command records as text to one shared stream, which the setter binds for all
// the record functions. A record function puts out its keyword line and then its data; with no
// stream bound it returns before it writes or touches an output argument. No state is kept between
// records, so their order in the file is simply the order of the calls.
struct StubState {
  FILE *fp;
};
StubState stub = {nullptr};

} // namespace

void
TUL_cd_set_file(FILE *fp)
{
  // The stream stays the caller's: nothing here closes it, so bind null or another stream before
  // closing it.
  stub.fp = fp;
}

void
TUL_cd_clear_domain(int domain)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_clear_domain");
  fprintf(stub.fp, " %d\n", domain);
}

void
TUL_cd_rotation(TulCoord omega)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_define_omega");
  fprintf(stub.fp, " %g %g %g\n", omega.x, omega.y, omega.z);
}

void
TUL_cd_region_rho(int domain, float rho)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_region_rho");
  fprintf(stub.fp, " %d %g\n", domain, rho);
}

void
TUL_cd_region_properties(int domain, float young, float poisson)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_region_properties");
  fprintf(stub.fp, " %d %g %g\n", domain, young, poisson);
}

void
TUL_cd_region_ortho_properties(int domain, const float s[6][6], const float angles[3])
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_orthotropic_properties");
  // Nine entries of s go out: the first three of the diagonal, then 01, 12 and 02 in that order,
  // and the last three of the diagonal on the second line with the angles.
  fprintf(stub.fp, " %d %g %g %g %g %g %g\n", domain, s[0][0], s[1][1], s[2][2], s[0][1], s[1][2],
          s[0][2]);
  fprintf(stub.fp, "%g %g %g %g %g %g\n", s[3][3], s[4][4], s[5][5], angles[0], angles[1],
          angles[2]);
}

void
TUL_cd_define_node(int node, TulCoord xyz)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_define_node");
  fprintf(stub.fp, " %d %g %g %g\n", node, xyz.x, xyz.y, xyz.z);
}

void
TUL_cd_define_element(int elem, int num_nodes, const int *nodes)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_define_element");
  // The line stays open for the node loop: element 7 with nodes 1, 2 and 3 gives 7 3 1 2 3.
  fprintf(stub.fp, " %d %d ", elem, num_nodes);
  for (int i = 0; i < num_nodes; i++)
    fprintf(stub.fp, "%d ", nodes[i]);
  fprintf(stub.fp, "\n");
}

void
TUL_cd_element_regions(int elem, int domain1, int domain2)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_element_regions");
  fprintf(stub.fp, " %d %d %d \n", elem, domain1, domain2);
}

void
TUL_cd_cf_edge(int elem, int edge)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_cf_edge");
  fprintf(stub.fp, " %d %d\n", elem, edge);
}

void
TUL_cd_simple_bc(int elem, int position, int axis, char code, float value)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_simple_bc");
  fprintf(stub.fp, " %d %d %d %c %g\n", elem, position, axis, code, value);
}

void
TUL_cd_finish_domain(int *errors)
{
  if (!stub.fp)
    return;
  fprintf(stub.fp, "%s\n", "cd_finish_domain");
  if (errors)
    *errors = 0;
}
