// Parent entities across the levels: walks from every level up to every level of a chain of
// linked level records.

#include "Sas/sas_parent.h"

#include "Sas/test/sas_test_util.h"

#include <string>

namespace {

using SasParent = SasTest;

// One entity of each kind at each level, every one with its level record, linked upwards as
// the edge cases of the walk need: the MSH vertex lies on an SDV vertex, which lies on an SRG
// edge, which lies in an SDM face, which lies in a GEO region.
struct Chain {
  Region *r[5];
  Face *f[5];
  Edge *e[5];
  Vertex *v[5];
  Face *g; ///< an SDM face inside the GEO region
};

Chain
chain(void)
{
  Chain c{};
  for (int l = 0; l < 5; l++) {
    c.r[l] = new_region();
    send(sas_region, static_cast<Sas_message>(MAKE_GEO_REGION + l), c.r[l]->a_ptr);
    c.f[l] = new_face();
    send(sas_face, static_cast<Sas_message>(MAKE_GEO_FACE + l), c.f[l]->a_ptr);
    c.e[l] = new_edge();
    send(sas_edge, static_cast<Sas_message>(MAKE_GEO_EDGE + l), c.e[l]->a_ptr);
    c.v[l] = new_vertex();
    send(sas_vertex, static_cast<Sas_message>(MAKE_GEO_VERTEX + l), c.v[l]->a_ptr);
  }
  // Regions: each in the one above.
  send(sas_sdm_region, SET_D_G_PTR, c.r[1]->a_ptr, arg(c.r[0]));
  send(sas_srg_region, SET_S_D_PTR, c.r[2]->a_ptr, arg(c.r[1]));
  send(sas_sdv_region, SET_V_S_PTR, c.r[3]->a_ptr, arg(c.r[2]));
  send(sas_msh_region, SET_M_V_PTR, c.r[4]->a_ptr, arg(c.r[3]));
  // Faces: each on the one above.
  send(sas_sdm_face, SET_D_UPPTR, c.f[1]->a_ptr, FACE, arg(c.f[0]));
  send(sas_srg_face, SET_S_D_PTR, c.f[2]->a_ptr, arg(c.f[1]));
  send(sas_sdv_face, SET_V_S_PTR, c.f[3]->a_ptr, arg(c.f[2]));
  send(sas_msh_face, SET_M_UPPTR, c.f[4]->a_ptr, FACE, arg(c.f[3]));
  // Edges: the SDM edge inside the GEO region; the SRG edge inside the SDM face.
  send(sas_sdm_edge, SET_D_UPPTR, c.e[1]->a_ptr, REGION, arg(c.r[0]));
  c.g = new_face();
  send(sas_face, MAKE_SDM_FACE, c.g->a_ptr);
  send(sas_sdm_face, SET_D_UPPTR, c.g->a_ptr, REGION, arg(c.r[0]));
  send(sas_srg_edge, SET_S_UPPTR, c.e[2]->a_ptr, FACE, arg(c.g));
  send(sas_sdv_edge, SET_V_S_PTR, c.e[3]->a_ptr, arg(c.e[2]));
  send(sas_msh_edge, SET_M_UPPTR, c.e[4]->a_ptr, EDGE, arg(c.e[3]));
  // Vertices: MSH on SDV vertex on SRG edge; the SRG and SDM vertices on their own chains.
  send(sas_sdm_vertex, SET_D_UPPTR, c.v[1]->a_ptr, VERTEX, arg(c.v[0]));
  send(sas_srg_vertex, SET_S_UPPTR, c.v[2]->a_ptr, VERTEX, arg(c.v[1]));
  send(sas_sdv_vertex, SET_V_UPPTR, c.v[3]->a_ptr, EDGE, arg(c.e[2]));
  send(sas_msh_vertex, SET_M_UPPTR, c.v[4]->a_ptr, VERTEX, arg(c.v[3]));
  return c;
}

template <class F>
std::string
stdout_capture(F f)
{
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

struct Expect {
  Desc_type type;
  const void *entity;
};

const void *
top_of(const sasTopEntity &t)
{
  switch (t.type) {
  case REGION:
    return t.top.r;
  case FACE:
    return t.top.f;
  case EDGE:
    return t.top.e;
  default:
    return t.top.v;
  }
}

TEST_F(SasParent, WalksReachTheEntityOfTheLevelNamedOrGeo)
{
  const Chain c = chain();
  using Walk = void (*)(const Chain &, sasHierLevel, sasTopEntity *);
  struct Case {
    const char *what;
    Walk walk;
    Expect at[5]; // the answer for GEO, SDM, SRG, SDV, MSH
  };
  const Case cases[] = {
      {"SDM face",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetSdmFaceParentEntity(k.f[1], p, t);
       },
       {{FACE, c.f[0]}, {FACE, c.f[1]}, {FACE, c.f[0]}, {FACE, c.f[0]}, {FACE, c.f[0]}}},
      {"MSH vertex",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetMshVtParentEntity(k.v[4], p, t);
       },
       {{REGION, c.r[0]}, {FACE, c.g}, {EDGE, c.e[2]}, {VERTEX, c.v[3]}, {REGION, c.r[0]}}},
      {"MSH region",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetMshRegionParentEntity(k.r[4], p, t);
       },
       {{REGION, c.r[0]}, {REGION, c.r[1]}, {REGION, c.r[2]}, {REGION, c.r[3]}, {REGION, c.r[0]}}},
      {"MSH face",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetMshFaceParentEntity(k.f[4], p, t);
       },
       {{FACE, c.f[0]}, {FACE, c.f[1]}, {FACE, c.f[2]}, {FACE, c.f[3]}, {FACE, c.f[0]}}},
      {"MSH edge",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetMshEdgeParentEntity(k.e[4], p, t);
       },
       {{REGION, c.r[0]}, {FACE, c.g}, {EDGE, c.e[2]}, {EDGE, c.e[3]}, {REGION, c.r[0]}}},
      {"SRG edge",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetSrgEdgeParentEntity(k.e[2], p, t);
       },
       {{REGION, c.r[0]}, {FACE, c.g}, {EDGE, c.e[2]}, {REGION, c.r[0]}, {REGION, c.r[0]}}},
      {"SRG vertex",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetSrgVtParentEntity(k.v[2], p, t);
       },
       {{VERTEX, c.v[0]}, {VERTEX, c.v[1]}, {VERTEX, c.v[2]}, {VERTEX, c.v[0]}, {VERTEX, c.v[0]}}},
      {"SDV region",
       [](const Chain &k, sasHierLevel p, sasTopEntity *t) {
         sas_GetSdvRegionParentEntity(k.r[3], p, t);
       },
       {{REGION, c.r[0]}, {REGION, c.r[1]}, {REGION, c.r[2]}, {REGION, c.r[3]}, {REGION, c.r[0]}}},
  };
  for (const Case &k : cases)
    for (unsigned level = GEO; level <= MSH; level++) {
      sasTopEntity t{};
      k.walk(c, level, &t);
      EXPECT_EQ(t.type, k.at[level].type) << k.what << " asked for level " << level;
      EXPECT_EQ(top_of(t), k.at[level].entity) << k.what << " asked for level " << level;
    }
}

TEST_F(SasParent, IllegalUpTypeIsReportedAndLeavesTheResult)
{
  const Chain c = chain();
  struct Case {
    const char *name;
    void (*set)(const Chain &);
    void (*walk)(const Chain &, sasTopEntity *);
  };
  const Case cases[] = {
      {"sas_GetSdvVtParentEntity",
       [](const Chain &k) { send(sas_sdv_vertex, SET_V_UPPTR, k.v[3]->a_ptr, FACE, arg(k.f[2])); },
       [](const Chain &k, sasTopEntity *t) { sas_GetSdvVtParentEntity(k.v[3], GEO, t); }},
      {"sas_GetSdmFaceParentEntity",
       [](const Chain &k) { send(sas_sdm_face, SET_D_UPPTR, k.f[1]->a_ptr, EDGE, arg(k.e[0])); },
       [](const Chain &k, sasTopEntity *t) { sas_GetMshFaceParentEntity(k.f[4], GEO, t); }},
      {"sas_GetMshEdgeParentEntity",
       [](const Chain &k) { send(sas_msh_edge, SET_M_UPPTR, k.e[4]->a_ptr, VERTEX, arg(k.v[3])); },
       [](const Chain &k, sasTopEntity *t) { sas_GetMshEdgeParentEntity(k.e[4], SDV, t); }},
      {"sas_GetSrgEdgeParentEntity",
       [](const Chain &k) { send(sas_srg_edge, SET_S_UPPTR, k.e[2]->a_ptr, REGION, arg(k.r[1])); },
       [](const Chain &k, sasTopEntity *t) { sas_GetSrgEdgeParentEntity(k.e[2], SDM, t); }},
  };
  for (const Case &k : cases) {
    k.set(c);
    sasTopEntity t{};
    t.type = MODEL;
    t.top.v = c.v[0];
    const std::string out = stdout_capture([&] { k.walk(c, &t); });
    EXPECT_EQ(out, std::string("\nERROR: upptr. not set correctly in ") + k.name + "\n");
    EXPECT_EQ(t.type, MODEL) << k.name;
    EXPECT_EQ(t.top.v, c.v[0]) << k.name;
  }
  // Asked for its own level, the SDV vertex answers itself without looking at its link.
  sasTopEntity t{};
  EXPECT_EQ(stdout_capture([&] { sas_GetSdvVtParentEntity(c.v[3], SDV, &t); }), "");
  EXPECT_EQ(t.type, VERTEX);
  EXPECT_EQ(t.top.v, c.v[3]);
}

} // namespace
