/*
 * Creates entities whose records come from the attribute handlers, links crack sides through
 * messages, and gives each test empty attribute and descriptor stores, with the error setup run
 * only once per process.
 */
#include "Sas/test/sas_test_util.h"

#include "Err/err_vldr.h"
#include "Gas/gas_init.h"

namespace {

bool registered = false;

template <class D>
D *
with_record(Desc_type kind, Sas_handler h)
{
  D *d = reinterpret_cast<D *>(red_desc_alloc(kind));
  // The handler's INSTANCE reply becomes the record, so h must match the descriptor type D.
  d->a_ptr = h(INSTANCE, reinterpret_cast<Sas_arg>(d), 0, 0, 0);
  return d;
}

} // namespace

Face *
new_face(void)
{
  return with_record<Face>(FACE, sas_face);
}
Edge *
new_edge(void)
{
  return with_record<Edge>(EDGE, sas_edge);
}
Vertex *
new_vertex(void)
{
  return with_record<Vertex>(VERTEX, sas_vertex);
}
Region *
new_region(void)
{
  return with_record<Region>(REGION, sas_region);
}
Model *
new_model(void)
{
  return with_record<Model>(MODEL, sas_model);
}

void
crack_pair(Sas_handler h, char *main_rec, char *other_rec, void *main, void *other, int category)
{
  send(h, SET_FRAC_CODE, main_rec, 0x0100 | category);
  send(h, SET_FRAC_CODE, other_rec, 0x1000 | category);
  send(h, SET_MATE, main_rec, arg(other));
  send(h, SET_MATE, other_rec, arg(main));
}

int
block_count(void)
{
  att_mark();
  int n = 0;
  // Probing starts at 1 and ends at the first null address: if 1 to 3 answer, the count is 3.
  while (att_get_address(n + 1))
    n++;
  return n;
}

void
SasTest::SetUp()
{
  if (!registered) {
    err_vldr();
    registered = true;
  }
  gas_init();
  att_mm_delete();
  red_mm_delete();
}

void
SasTest::TearDown()
{
  att_mm_delete();
  red_mm_delete();
}
