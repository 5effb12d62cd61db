/*
 * Opens each dialog of a table over a filled-in record, types into one field, presses Cancel and
 * checks that the record still holds the same bytes. The table pairs an opener with the record it
 * edits, and one loop drives them all. The presses are queued before the opener is called, because
 * the call returns only once the dialog is closed.
 */
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_spring.h"
#include "Dgb/test/dgb_attr_fixture.h"
#include "Xtk/test/xtest_host.h"

using namespace dgbt;

namespace {

using DgbCancel = DialogTest;

/// One dialog over its record: how to open it, the bytes of the record and the item typed into
/// before Cancel.
struct Case {
  const char *name;
  std::function<int()> open;
  const void *record;
  size_t size;
  // Index handed to item() while the dialog of this case is up; it is specific to that dialog's
  // layout.
  int field;
};

TEST_F(DgbCancel, CancelLeavesEveryRecordAsItWas)
{
  char n1[] = "first", n2[] = "second", n3[] = "third";
  dgbBCmodel model = {n1, 0, 1, 1, 2, 3, 0, 0, -9.81f, -1};
  dgbBCedge edge = {};
  edge.name = n1;
  edge.num_layers = 1;
  dgbBCface face = {};
  face.name = n2;
  face.num_layers = 2;
  dgbBCvt vert = {};
  vert.name = n3;
  vert.num_layers = 3;
  dgbBCmodel new_model = {n2, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  float angle = 12.5f;
  dgbGP gp = {n1, 2, 1, 1, 0.5f, 0.1f, n2, 1, n3, n3, 0.2f, 0.3f, 2, 1.0f, 3, 1.5f};
  dgbGP new_gp = gp;
  dgbCohSurf coh = {n1, 3, 1, 2, 3, 4, 5, 6, 7};
  DgbCrkReg crk = {0.5f, 1, 2, 0, 4, 5, 1};
  dgbArbMesh mesh = {0, 1.2f, 0.7f, 0, 1.4f, 2.5f, 1, 1, 2, 1};
  dgbArbTetMesh tet = {0.25f};
  dgbSpring spring = {n1, 1, 42.0f, {0, 1, 2, 3, 4, 0}, {n1, n2, n3, n1, n2, n3}};
  // The openers capture the records by reference and the table points at the same locals, so the
  // bytes compared are the ones the dialog was given. The last two cases share one spring record.
  const std::vector<Case> cases = {
      {"model", [&] { return DgbBlockingModelBC(&model, nullptr); }, &model, sizeof model, 8},
      {"new edge", [&] { return DgbBlockingNewEdgeBC(&edge); }, &edge, sizeof edge, 4},
      {"new face", [&] { return DgbBlockingNewFaceBC(&face); }, &face, sizeof face, 2},
      {"new vertex", [&] { return DgbBlockingNewVertBC(&vert); }, &vert, sizeof vert, 4},
      {"new model", [&] { return DgbBlockingNewModelBC(&new_model); }, &new_model, sizeof new_model,
       2},
      {"rotation", [&] { return DgbBlockingRotation(&angle); }, &angle, sizeof angle, 2},
      {"property", [&] { return DgbBlockingGP(&gp, 0, 2, nullptr); }, &gp, sizeof gp, 10},
      {"new property", [&] { return DgbBlockingNewGP(&new_gp); }, &new_gp, sizeof new_gp, 4},
      {"cohesive", [&] { return DgbBlockingCohSurf(&coh); }, &coh, sizeof coh, 7},
      {"crack region", [&] { return DgbBlockingCrkReg(&crk); }, &crk, sizeof crk, 2},
      {"mesh", [&] { return DgbBlockingArbMesh(&mesh); }, &mesh, sizeof mesh, 4},
      {"tetrahedra", [&] { return DgbBlockingArbTetMesh(&tet); }, &tet, sizeof tet, 2},
      {"rigid link", [&] { return DgbBlockingRG_Link(&spring); }, &spring, sizeof spring, 2},
      {"general spring", [&] { return DgbBlockingGEN_Spring(&spring); }, &spring, sizeof spring, 5},
  };
  for (const Case &c : cases) {
    // The copy must be taken before the dialog opens. Pointer members are compared as addresses.
    std::vector<unsigned char> before(static_cast<const unsigned char *>(c.record),
                                      static_cast<const unsigned char *>(c.record) + c.size);
    // The edit comes first so that Cancel has a pending change to discard.
    xth::at(300, [&] { retype(item(c.field), "8"); });
    xth::at(800, [] { press("Cancel"); });
    EXPECT_EQ(c.open(), 0) << c.name;
    EXPECT_EQ(std::memcmp(before.data(), c.record, c.size), 0) << c.name;
  }
}

} // namespace
