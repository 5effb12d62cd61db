// The shell plate: unit plane quads added one by one, each sharing the edges of those before it.

#include "Red/test/red_shell_fixture.h"

#include "Red/test/red_hier_fixture.h"

int
red_shell_plate_build(int nx, int ny, std::vector<Face *> *faces, void (*check)(const char *))
{
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++) {
      const float x0 = static_cast<float>(i), x1 = x0 + 1;
      const float y0 = static_cast<float>(j), y1 = y0 + 1;
      Face *f = nullptr;
      if (red_block_add(RedBlockFace{PLAN_FACE, {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0}, {}},
                        &f) != 1)
        return 0;
      if (faces)
        faces->push_back(f);
      if (check)
        check("plate face");
    }
  return 1;
}

int
red_shell_plate_build(int n, std::vector<Face *> *faces, void (*check)(const char *))
{
  return red_shell_plate_build(n, n, faces, check);
}
