// The fixture builders' face maker in the modeler's configuration: every new face is made as
// the last of a closed set, so that it is tested for closing off a volume, unless a builder of
// large shells turns the test off for all faces but its last.

#include "Red/test/red_build.h"

#include "Red/red_euler.h"

namespace {

bool g_test_each_face = true;

} // namespace

void red_build_cfg_test_each_face(bool on);

void
red_build_cfg_test_each_face(bool on)
{
  g_test_each_face = on;
}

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
  return red_m_f(n, e_list, f_list, f_orients, e_orients, UNSPECIFIED, newf, newl, newr, news,
                 g_test_each_face ? 1 : 0);
}
