#ifndef CRK_SHELL_FIXTURE_H
#define CRK_SHELL_FIXTURE_H

// The test class of the shell-crack tests: the plate of unit quads of red_shell_plate_build with
// the crack classes installed, and the cracks along straight chains of its edges.

#include "CrkObj/crk_shell.h"

#include "CrkObj/crk_threed.h"
#include "CrkObj/test/crk_send.h"
#include "Gas/gas_crk.h"
#include "Host/host_crk_dialogs.h"
#include "Red/test/red_hedit_util.h"
#include "Red/test/red_hier_fixture.h"
#include "Red/test/red_shell_fixture.h"
#include "Sas/sas_defs.h"

#include <vector>

namespace crk_shell_test {

using namespace red_hedit_test;
using crk_test::ptr;
using crk_test::send;

class CrkShell : public RedLevelEdit {
protected:
  void SetUp() override
  {
    RedLevelEdit::SetUp();
    crk_SetClasses();
    crk_shell_set_inc_display(&crk_shell_segment_display);
    host_crk_dialogs_accept(1);
    host_crk_dialog_shell_preset(nullptr);
  }
  void TearDown() override
  {
    host_crk_dialogs_accept(1);
    host_crk_dialog_shell_preset(nullptr);
    crk_shell_set_inc_display(nullptr);
    RedLevelEdit::TearDown();
  }
  void plate(int n)
  {
    reset();
    crk_SetClasses();
    n_ = n;
    faces_.clear();
    ASSERT_EQ(red_shell_plate_build(n, &faces_, nullptr), 1);
    check_all("plate");
  }
  Face *quad(int i, int j) const
  {
    return faces_[static_cast<size_t>(i + n_ * j)];
  }
  static Edge *edge(float x0, float y0, float x1, float y1)
  {
    const float p[6] = {x0, y0, 0, x1, y1, 0};
    return edge_at(GEO, p);
  }
  static Vertex *vertex(float x, float y)
  {
    return vertex_at(GEO, x, y, 0);
  }
  static OdcObject new_crack()
  {
    return OdcSendFactoryMsg(ShellCrkClass, "new", 0, 0, 0, 0, 0);
  }
  /// A crack along the straight chain of points (x, y) pairs, the faces of side listed.
  OdcObject crack(std::vector<float> pts, std::vector<Face *> side)
  {
    red_setmodel(GEO_MODEL);
    std::vector<Edge *> chain;
    for (size_t k = 0; k + 3 < pts.size(); k += 2)
      chain.push_back(edge(pts[k], pts[k + 1], pts[k + 2], pts[k + 3]));
    for (Edge *e : chain)
      EXPECT_NE(e, nullptr);
    const OdcObject c = new_crack();
    ShellCrkDsc d{static_cast<int>(chain.size()), chain.data(),
                  static_cast<int>(side.size()),  side.data(),
                  vertex(pts[0], pts[1]),         vertex(pts[pts.size() - 2], pts[pts.size() - 1])};
    EXPECT_EQ(send(c, "initiate", ptr(&d)), 1);
    check_all("initiate");
    return c;
  }
  /// Two tips: (1, 2) - (2, 2) - (3, 2) in a plate of 4.
  OdcObject two_tip()
  {
    return crack({1, 2, 2, 2, 3, 2}, {quad(1, 1), quad(2, 1)});
  }
  /// From the free edge (0, 1) to the tip (2, 1).
  OdcObject from_edge()
  {
    return crack({0, 1, 1, 1, 2, 1}, {quad(0, 0), quad(1, 0)});
  }
  static GeoPoint at(Vertex *v)
  {
    return xyz(v);
  }
  static std::vector<BdryEntry> walk(Vertex *v)
  {
    red_setmodel(GEO_MODEL);
    std::vector<BdryEntry> w;
    FillBdryLST(v, &w);
    return w;
  }
  static int crack_count()
  {
    int n = 0;
    gas_GetNumCRKs(&n);
    return n;
  }
  int n_ = 0;
};

} // namespace crk_shell_test

#endif
