#ifndef SAS_TEST_UTIL_H
#define SAS_TEST_UTIL_H

// Helpers of the attribute-layer tests: entities with generic records, crack pairs, block
// counts and the death-test form of the internal error.

#include "Att/att_mm.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"

#include <gtest/gtest.h>

#include <cstdint>

/// Sends a request with up to three further arguments (the rest 0).
inline char *
send(Sas_handler h,
     Sas_message msg,
     const void *a1,
     intptr_t a2 = 0,
     intptr_t a3 = 0,
     intptr_t a4 = 0)
{
  return h(msg, reinterpret_cast<Sas_arg>(a1), a2, a3, a4);
}
inline intptr_t
num(const char *result)
{
  return reinterpret_cast<intptr_t>(result);
}
inline intptr_t
arg(const void *p)
{
  return reinterpret_cast<intptr_t>(p);
}

/// A descriptor of the kind from its pool, with a fresh generic record (models, regions,
/// faces, edges, vertices).
Face *new_face(void);
Edge *new_edge(void);
Vertex *new_vertex(void);
Region *new_region(void);
Model *new_model(void);

template <class R, class D>
R *
gen(D *d)
{
  return reinterpret_cast<R *>(d->a_ptr);
}

/// Makes main the main side (code 0x0100 | category) and other the other side (0x1000 |
/// category) of a crack, each the other's mate (SET_MATE: no side effects).
void
crack_pair(Sas_handler h, char *main_rec, char *other_rec, void *main, void *other, int category);

/// Number of attribute blocks alive.
int block_count(void);

/// Fresh stores and tables before every test.
class SasTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

#endif
