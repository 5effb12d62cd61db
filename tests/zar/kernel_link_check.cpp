// Runs the modeler's single-level kernel linked alone (its own libraries and the shared base
// libraries): a cube of six planar faces built face by face, checked after every face, must
// close exactly one region when its last face is made.

#include "Err/err_vldr.h"
#include "Red/red_adj.h"
#include "Red/red_euler.h"
#include "Red/red_int.h"
#include "Red/red_kill.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_init.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int
fail(const char *what, const std::string &detail = "")
{
  std::printf("zar kernel link check: %s%s\n", what, detail.c_str());
  return 1;
}

Sas_arg
a(const void *p)
{
  return reinterpret_cast<Sas_arg>(p);
}

std::string
broken()
{
  // An empty report counts as a pass for the callers, so the text doubles as the result and as the
  // detail printed on failure.
  return red_verify_report(RED_VERIFY_ALL | RED_VERIFY_COMPLETE, 10);
}

int
regions(const Model *m)
{
  int n = 0;
  const Region *r = m->mr_ptr;
  // The regions form a ring that leads back to mr_ptr, so the test comes after the step; testing
  // first would stop at once with a count of 0. The model must already hold a region, since r is
  // dereferenced without a null check. The outside region counts too.
  do {
    ++n;
    r = r->mr_next;
  } while (r != m->mr_ptr);
  return n;
}

} // namespace

int
main()
{
  err_vldr();
  sas_init();
  Model *m = nullptr;
  Region *outside = nullptr;
  red_m_mr(&m, &outside);
  sas_model(MAKE_GEO_MODEL, a(m->a_ptr), 0, 0, 0);
  sas_region(MAKE_GEO_REGION, a(outside->a_ptr), 0, 0, 0);

  const float xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::vector<Vertex *> v;
  for (const auto &p : xyz) {
    Shell *s = nullptr;
    Vertex *x = nullptr;
    // Each vertex is made with a shell of its own in the outside region; the edges join these
    // eight separate points afterwards.
    red_m_sv(outside, &s, &x);
    sas_vertex(MAKE_GEO_VERTEX, a(x->a_ptr), 0, 0, 0);
    sas_vertex(SET_XYZ, a(x->a_ptr), a(p), 0, 0);
    v.push_back(x);
  }
  // Indices into v, and the order fixes the edge numbers used below: 0 to 3 run round the bottom
  // (z = 0), 4 to 7 round the top, 8 to 11 are the uprights.
  const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<Edge *> e;
  for (const auto &p : pairs) {
    Edge *x = nullptr;
    if (!red_m_e(v[static_cast<size_t>(p[0])], v[static_cast<size_t>(p[1])], outside, &x))
      return fail("an edge was refused");
    sas_edge(MAKE_GEO_EDGE, a(x->a_ptr), 0, 0, 0);
    e.push_back(x);
  }
  // Indices into e, in order round each face. Face 1 is {0, 9, 4, 8}: vertices 0-1, 1-5, 5-4, 4-0,
  // the side at y = 0. Each edge is listed in exactly two faces, which is what lets the sixth face
  // close the cube.
  const int faces[6][4] = {{0, 1, 2, 3},   {0, 9, 4, 8},  {1, 10, 5, 9},
                           {2, 11, 6, 10}, {3, 8, 7, 11}, {4, 5, 6, 7}};
  Region *closed = nullptr;
  for (int k = 0; k < 6; k++) {
    Edge *el[4];
    Face *fl[4];
    Orient o[4] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
    for (int i = 0; i < 4; i++) {
      el[i] = e[static_cast<size_t>(faces[k][i])];
      fl[i] = nullptr;
      red_g_fefirst(el[i], nullptr, &fl[i]);
    }
    Face *f = nullptr;
    Region *r = nullptr;
    Shell *s = nullptr;
    // The last argument is true only for k == 5, the face that completes the cube.
    if (!red_m_f(4, el, fl, o, o, UNSPECIFIED, &f, nullptr, &r, &s, k == 5))
      return fail("a face was refused");
    sas_face(MAKE_GEO_FACE, a(f->a_ptr), 0, 0, 0);
    sas_face(SET_ZAROBJ, a(f->a_ptr), 1000 + k, 0, 0);
    // r starts null on each pass, so closed stays null unless some face reports a region.
    if (r)
      closed = r;
    const std::string report = broken();
    if (!report.empty())
      return fail("the kernel broke an invariant: ", report);
  }
  // Two regions are expected: the outside one and the interior of the cube.
  if (!closed || regions(m) != 2)
    return fail("the cube did not close exactly one region");
  // Short-circuit order matters: the face must be gone before the regions are counted and the
  // model is verified. With one side open the interior joins the outside, so the count drops from
  // 2 to 1.
  if (!red_k_f(m->mf_ptr, UNSPECIFIED) || regions(m) != 1 || !broken().empty())
    return fail("killing a face did not open the cube again");
  sas_init();
  if (!red_i_emptydb())
    return fail("the reset left a model");
  std::printf("zar kernel link check: ok\n");
  return 0;
}
