/*
 * Clears the attribute and kernel stores around each test and supplies the instance hook through
 * which a new model gets its attribute record. RedTest::SetUp must run before red_test_model,
 * which calls through att_instance. Both SetUp and TearDown call att_mm_delete first and
 * red_mm_delete second.
 */
#include "Red/test/red_test_util.h"

#include "Att/att_mm.h"
#include "Err/err_vldr.h"
#include "Sas/sas_defs.h"

namespace {

bool registered = false;

// The instance hook as the attribute layer fills it: generic records for the five kinds that
// carry one.
Attr_ptr
instance(Desc_type type, char *desc)
{
  const Sas_arg d = reinterpret_cast<Sas_arg>(desc);
  switch (type) {
  case MODEL:
    return sas_model(INSTANCE, d, 0, 0, 0);
  case REGION:
    return sas_region(INSTANCE, d, 0, 0, 0);
  case FACE:
    return sas_face(INSTANCE, d, 0, 0, 0);
  case EDGE:
    return sas_edge(INSTANCE, d, 0, 0, 0);
  case VERTEX:
    return sas_vertex(INSTANCE, d, 0, 0, 0);
  default:
    return nullptr;
  }
}

} // namespace

Model *
red_test_model(M_sub_type level)
{
  Model *m = reinterpret_cast<Model *>(red_make(MODEL));
  m->a_ptr = att_instance(MODEL, reinterpret_cast<char *>(m));
  Model_attrib *r = reinterpret_cast<Model_attrib *>(m->a_ptr);
  // The message is computed as an offset from MAKE_GEO_MODEL, so the make messages must follow the
  // same order as the levels.
  if (level >= GEO_MODEL && level <= SDV_MODEL)
    sas_model(static_cast<Sas_message>(MAKE_GEO_MODEL + static_cast<int>(level) - 1),
              reinterpret_cast<Sas_arg>(r), 0, 0, 0);
  else
    r->sub_type = level; // the mesh level's records come later
  return m;
}

void
RedTest::SetUp()
{
  if (!registered) {
    err_vldr();
    registered = true;
  }
  att_mm_delete();
  red_mm_delete();
  att_instance = instance;
}

void
RedTest::TearDown()
{
  att_mm_delete();
  red_mm_delete();
}
