/*
 * Prints the entity counts of three models built by the fixture; the tests compare them with
 * nothing.
 */
#include "Gbl/test/gbl_chk_fixture.h"
#include <gtest/gtest.h>
// TEST_F takes its suite name from this class, so the filter Probe.* selects these tests.
class Probe : public GblModel {};
TEST_F(Probe, Counts) {
  build_two_boxes();
  printf("two boxes: regions %d faces %d edges %d verts %d\n", count(GEO, REGION), count(GEO, FACE), count(GEO, EDGE), count(GEO, VERTEX));
}
TEST_F(Probe, L) {
  build_l_block();
  printf("L: regions %d faces %d edges %d verts %d\n", count(GEO, REGION), count(GEO, FACE), count(GEO, EDGE), count(GEO, VERTEX));
}
TEST_F(Probe, Crack) {
  build_cracked_box();
  printf("crack: regions %d faces %d\n", count(GEO, REGION), count(GEO, FACE));
}
