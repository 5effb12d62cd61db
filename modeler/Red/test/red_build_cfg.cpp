// The fixture builders' face maker in the modeler's configuration: every new face is made as
// the last of a closed set, so that it is tested for closing off a volume.

#include "Red/test/red_build.h"

#include "Red/red_euler.h"

int
red_build_m_f(int n,
              Edge **e_list,
              Face **f_list,
              Orient *f_orients,
              Orient *e_orients,
              Face **newf,
              Loop **newl,
              Region **newr,
              Shell **news)
{
  return red_m_f(n, e_list, f_list, f_orients, e_orients, UNSPECIFIED, newf, newl, newr, news, 1);
}
