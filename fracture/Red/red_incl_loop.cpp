// Point-in-loop, point-in-face and near-boundary tests in a face's parameter plane, the
// clockwise test of a loop and the relinking of loops after a face split. Shared unchanged by
// every configuration of the kernel.

#include "Red/red_incl.h"

#include "Red/red_edgefunc.h"
#include "Red/red_euler.h"
#include "Red/red_query_int.h"

#include <vector>

namespace {

// The loops of a face in loop order, from its first face use.
std::vector<Loop *>
loops_of(Face *f)
{
  std::vector<Loop *> out;
  if (f && f->ffu_ptr)
    rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
      out.push_back(lu->lul_ptr);
      return false;
    });
  return out;
}

bool
edge_loop(const Loop *l)
{
  return l && l->llu_ptr && l->llu_ptr->downptr == EDGEUSE;
}

// The loop uses of a face's first face use are its loops' entries (a loop's llu_ptr lies on
// that face use), so the face tests walk them directly.
int
crossings(Map_pnt *coords, Loopuse *lu)
{
  int sum = 0;
  rq_each_eu(lu, [&](Edgeuse *eu) {
    sum += red_eu_intrct(eu, coords);
    return false;
  });
  return sum;
}

// The test point of a loop: the parameters of its first vertex use.
Map_pnt
test_point(Loop *l)
{
  Map_pnt p{};
  Vertexuse *vu = nullptr;
  rq_each_loop_vu(l ? l->llu_ptr : nullptr, [&](Vertexuse *x) {
    vu = x;
    return true;
  });
  const GeoSurfPar uv = rq_uv(vu);
  p.u = uv.u;
  p.v = uv.v;
  return p;
}

// Which loops of const_face (other than const_loop and newl) go with newl: with a clockwise
// newl those it encloses an odd number of times, else those with an even count.
std::vector<bool>
loops_to_move(const std::vector<Loop *> &loops, Face *const_face, Loop *const_loop, Loop *newl)
{
  const int cw = red_i_cwloop(newl, const_face);
  std::vector<bool> move(loops.size(), false);
  for (size_t i = 0; i < loops.size(); i++) {
    Loop *l = loops[i];
    if (l == const_loop || l == newl)
      continue;
    Map_pnt p = test_point(l);
    const int odd = red_i_linclsn(&p, newl) % 2;
    move[i] = cw ? odd == 1 : odd == 0;
  }
  return move;
}

} // namespace

int
red_i_linclsn(Map_pnt *coords, Loop *l)
{
  return edge_loop(l) ? crossings(coords, l->llu_ptr) : 0;
}

int
red_i_finclsn(Map_pnt *coords, Face *f)
{
  int total = 0;
  if (f && f->ffu_ptr)
    rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
      total += crossings(coords, lu);
      return false;
    });
  return total % 2 == 1 ? 1 : 0;
}

int
red_i_proxfbdry(Map_pnt *coords, Face *f, Edgeuse **eu)
{
  int answer = 0;
  Edgeuse *hit = nullptr;
  if (f && f->ffu_ptr)
    rq_each_lu(f->ffu_ptr, [&](Loopuse *lu) {
      hit = rq_each_eu(lu, [&](Edgeuse *x) {
        answer = red_eu_proxmty(x, coords);
        return answer != 0;
      });
      return hit != nullptr;
    });
  if (!hit)
    return 0;
  *eu = hit;
  return answer;
}

// Shoelace sum over the fan from the first vertex use, signed positive for a loop running
// clockwise with u to the right and v up.
int
red_i_cwloop(Loop *l, Face *f)
{
  if (!edge_loop(l))
    return 0;
  std::vector<GeoSurfPar> uv;
  rq_each_loop_vu(l->llu_ptr, [&](Vertexuse *vu) {
    uv.push_back(rq_uv(vu));
    return false;
  });
  double area = 0.0;
  const GeoSurfPar p0 = uv.empty() ? GeoSurfPar{0, 0} : uv[0];
  for (size_t i = 1; i + 1 < uv.size(); i++) {
    const GeoSurfPar &p = uv[i], &c = uv[i + 1];
    area += static_cast<double>(c.u - p0.u) * (p.v - p0.v) -
            static_cast<double>(c.v - p0.v) * (p.u - p0.u);
  }
  area *= 0.5;
  float box[4];
  rq_face_box(f, box);
  const double box_area = static_cast<double>(box[1] - box[0]) * (box[3] - box[2]);
  return area > 1e-8 * box_area ? 1 : 0;
}

void
red_chglkloops(Face *const_face, Face *newf, Loop *const_loop, Loop *newl)
{
  const std::vector<Loop *> loops = loops_of(const_face);
  const std::vector<bool> move = loops_to_move(loops, const_face, const_loop, newl);
  for (size_t i = 0; i < loops.size(); i++)
    if (move[i])
      red_lmove(loops[i], newf);
}

void
red_chgcrklkloops(
    Face *const_face, Face *newf, Loop *const_loop, Loop *newl, Face *constf_mate, Face *newf_mate)
{
  const std::vector<Loop *> loops = loops_of(const_face);
  const std::vector<Loop *> mate_loops = loops_of(constf_mate);
  const std::vector<bool> move = loops_to_move(loops, const_face, const_loop, newl);
  for (size_t i = 0; i < loops.size(); i++) {
    if (!move[i])
      continue;
    red_lmove(loops[i], newf);
    if (i < mate_loops.size() && newf_mate)
      red_lmove(mate_loops[i], newf_mate);
  }
}
