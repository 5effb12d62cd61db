// A stand-in of the points file's node list for the tests of the coupler writers: the layout
// of the node-list file, with the crack tangent taken along the first crack edge at the vertex.

#include "Gbl/gbl_stags.h"

#include "Ait/ait.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"

#include <cmath>
#include <cstdint>

namespace {

GeoPoint
at(Vertex *v)
{
  GeoPoint p{0, 0, 0};
  sas_vertex(GET_XYZ, reinterpret_cast<Sas_arg>(v->a_ptr), reinterpret_cast<Sas_arg>(&p), 0, 0);
  return p;
}

} // namespace

// Writes the node count, then a line for each vertex walked. A crack vertex adds two lines: its
// normal, then its side and tangent.
void
gbl_write_nodes3(FILE *fp)
{
  int n = 0;
  AitGetNumNodes(&n);
  std::fprintf(fp, "%d\n", n);
  // Saves the caller's current model; redPopModel restores it after the walk.
  redPushModel();
  red_setmodel(MSH_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  Vertex *first = m ? m->mv_ptr : nullptr;
  // The walk ends on returning to the first vertex, or at the latest after n + 1 vertices: 8 when
  // n is 7.
  int bound = n + 1;
  for (Vertex *v = first; v && bound-- > 0; v = v->v_next) {
    const int nd = static_cast<int>(reinterpret_cast<intptr_t>(
        sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(v->a_ptr), 0, 0, 0)));
    const int crack = sas_GetDCvt(v) != vNot ? 1 : 0;
    const GeoPoint p = at(v);
    std::fprintf(fp, "%d\t%d\t%f\t%f\t%f\t\n", nd, crack, p.x, p.y, p.z);
    if (crack) {
      // Kept when no element is found about the node; otherwise the first listed element alone
      // gives the normal.
      Ait3DVect normal{0, 0, 1};
      lstHandle list = nullptr;
      lstINIT(&list, static_cast<int>(sizeof(int)));
      if (AitGetElemsAboutNode(nd, list) == 1 && lstSIZE(list) > 0) {
        lstPtr d = nullptr;
        lstRETRIEVE(list, lstFIRST(list), &d);
        AitGetElemNormal(*reinterpret_cast<int *>(d), nd, &normal);
      }
      lstFREE(&list);
      std::fprintf(fp, "%f\t%f\t%f\t\n", normal.x, normal.y, normal.z);
      // The unit vector to the next vertex in the list: from (0, 0, 0) to (0, 2, 0) it is (0, 1,
      // 0). The last vertex, and one coinciding with its successor, keep (1, 0, 0).
      GeoPoint t{1, 0, 0};
      if (v->v_next != first) {
        const GeoPoint q = at(v->v_next);
        const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
        const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (l > 0)
          t = {dx / l, dy / l, dz / l};
      }
      std::fprintf(fp, "%d\t%f\t%f\t%f\t\n", sas_GetDSvt(v) == sOther ? 2 : 1, t.x, t.y, t.z);
    }
    if (v->v_next == first)
      break;
  }
  redPopModel();
}
