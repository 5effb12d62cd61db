// Stress intensity factors of a shell-crack tip by the modified crack-closure integral: the work
// the forces and moments at the tip node would do in closing the gaps of the first node pair
// behind it, over twice the crack advance (after Rybicki and Kanninen, 1977, with the plate
// bending and transverse-shear rates of the shell form).

#include "CrkObj/crk_shell.h"

#include "Ait/ait.h"
#include "Odcp/odc_object.h"
#include "Red/red_defs.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_parent.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRowValues = 12;

float
dot(const GeoPoint &n, const float *v)
{
  return n.x * v[0] + n.y * v[1] + n.z * v[2];
}

void
message(const char *text)
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

// The node's result row when it has the twelve values of a shell analysis.
const float *
row_of(int node)
{
  float *values = nullptr;
  int *codes = nullptr;
  if (AitGetLengthNodeFvals() != kRowValues || AitGetNodeResponse(node, &values, &codes) != 1 ||
      !values)
    return nullptr;
  return values;
}

Vertex *
geo_parent(Vertex *msh_tip)
{
  sasTopEntity p{};
  p.type = MODEL;
  sas_GetMshVtParentEntity(msh_tip, GEO, &p);
  return p.type == VERTEX ? p.top.v : nullptr;
}

// Whether the main side lies on the +n2 side of end 0: asked of the first mesh edge of the walk
// from end 0, on its main side.
bool
main_on_n2_at_end0(OdcObject crack, ShellCrkPart *p)
{
  if (!p->end_vt[0])
    return false;
  redPushModel();
  std::vector<BdryEntry> entries;
  if (Vertex *start = ChildVt(MSH, p->end_vt[0]))
    FillBdryLST(start, &entries);
  Edge *e0 = entries.empty() ? nullptr : entries[0].e;
  if (e0 && sas_GetDSedge(e0) != sMain && sas_GetMateEdge(e0))
    e0 = sas_GetMateEdge(e0);
  const bool on_n2 = e0 && MainOnN2(crack, e0);
  redPopModel();
  return on_n2;
}

OdcReturnVal
refuse(const char *why)
{
  utl_echo_printf("computeKMCC(): %s\n", why);
  return 0;
}

} // namespace

void
TransformLocal(const sgCoordSys *sys, const float in[6], float out[6])
{
  out[0] = dot(sys->n1, in);
  out[1] = dot(sys->n2, in);
  out[2] = dot(sys->n3, in);
  out[3] = dot(sys->n1, in + 3);
  out[4] = dot(sys->n2, in + 3);
  out[5] = dot(sys->n3, in + 3);
}

void
KfromG(const float G[5], const float *E, const float *nu, float K[4])
{
  static const char *const what[4] = {
      "KfromG(): G[0] = %f is negative!\n", "KfromG(): G[1] = %f is negative!\n",
      "KfromG(): G[2] = %f is negative!\n", "KfromG(): G[3] = %f is negative!\n"};
  float R[4] = {G[0], G[1], G[3], G[2] + G[4]};
  for (int j = 0; j < 4; j++)
    if (R[j] < 0.0f) {
      std::printf(what[j], static_cast<double>(R[j]));
      std::printf("\tConverting to positive to allow sqrt computation.");
      R[j] = std::fabs(R[j]);
    }
  const float pi = 3.141592653589793f;
  const float e = *E, v = *nu;
  K[0] = std::sqrt(R[0] * e);
  K[1] = std::sqrt(R[1] * e);
  const float bend = 3.0f * e * (v + 3.0f) / ((v + 1.0f) * pi);
  K[2] = std::sqrt(R[2] * bend);
  K[3] = std::sqrt(R[3] * bend);
}

bool
Ksigns(OdcObject crack,
       int end,
       Vertex *tip,
       int sign[4],
       const float main_resp[6],
       const float mate_resp[6])
{
  ShellCrkPart *p = ShellCrkData(crack);
  sgCoordSys sys{};
  if (!p || !OdcSendMsg(crack, "tipCoordSys", OdcPtrToArg(tip), OdcPtrToArg(&sys), 0, 0, 0, 0))
    return false;
  float m[6], q[6];
  TransformLocal(&sys, main_resp, m);
  TransformLocal(&sys, mate_resp, q);
  float d[4];
  for (int i = 0; i < 4; i++)
    d[i] = m[i] - q[i];
  p->main_on_n2_at0 = main_on_n2_at_end0(crack, p) ? 1 : 0;
  if ((end == 0 && !p->main_on_n2_at0) || (end == 1 && p->main_on_n2_at0))
    for (float &x : d)
      x = -x;
  sign[1] = d[0] >= 0.0f ? 1 : -1; // KII: sliding along n1
  sign[0] = d[1] >= 0.0f ? 1 : -1; // KI: opening along n2
  sign[3] = d[2] >= 0.0f ? -1 : 1; // k2: shear along n3
  sign[2] = d[3] >= 0.0f ? -1 : 1; // k1: rotation about n1
  return true;
}

OdcReturnVal
ShellComputeKMCC(ODC_METHOD_PARAMS)
{
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *K = static_cast<float *>(OdcArgToPtr(a2));
  ShellCrkPart *p = ShellCrkData(self);
  if (!p || !tip || !K)
    return 0;
  FillPtLST(self, tip);
  Vertex *geo_tip = geo_parent(tip);
  if (!geo_tip)
    return refuse("the tip has no geometry vertex.");
  const int end = EndNumOfVt(self, geo_tip) == 0 ? 0 : 1;
  float E = 0, nu = 0, t = 0;
  if (!MatAndGeomProps(self, &E, &nu, &t))
    return refuse("no material or thickness at the crack.");
  // The closure needs the forces at the tip and a node pair behind it.
  if (!p->ptLST || lstSIZE(p->ptLST) < 2)
    return refuse("no node pair behind the tip.");
  const int tip_node = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_msh_vertex(GET_NODE_NUM, reinterpret_cast<Sas_arg>(tip->a_ptr), 0, 0, 0)));
  const CrkPt *pair = CSdataPtr(p, end, 2);
  const float *tip_row = row_of(tip_node);
  const float *main_row = pair ? row_of(pair->main_nd) : nullptr;
  const float *mate_row = pair ? row_of(pair->mate_nd) : nullptr;
  if (!tip_row || !main_row || !mate_row)
    return refuse("node results of 12 values per node are needed.");
  sgCoordSys sys{};
  if (!OdcSendMsg(self, "tipCoordSys", OdcPtrToArg(geo_tip), OdcPtrToArg(&sys), 0, 0, 0, 0))
    return refuse("the tip has no frame.");
  const float da = ZipShutLength(p, end, 1);
  if (!(da > 0.0f) || !(t > 0.0f))
    return refuse("zero crack advance or thickness.");

  float F[6], gap[6], u_main[6], u_mate[6];
  for (int i = 0; i < 6; i++) {
    F[i] = tip_row[6 + i];
    u_main[i] = main_row[i];
    u_mate[i] = mate_row[i];
    gap[i] = u_mate[i] - u_main[i];
  }
  float F_loc[6], gap_loc[6];
  TransformLocal(&sys, F, F_loc);
  TransformLocal(&sys, gap, gap_loc);
  float W[6];
  std::printf("The W[i] :");
  for (int i = 0; i < 6; i++) {
    W[i] = F_loc[i] * gap_loc[i] / (2.0f * da * t);
    std::printf("\t[%1d]: %f\n", i, static_cast<double>(W[i]));
  }
  const float G[5] = {W[1] + W[5], W[0], W[2], W[3], W[4]};
  std::printf("The G[i] :");
  for (int i = 0; i < 5; i++)
    std::printf("\t[%1d]: %f\n", i, static_cast<double>(G[i]));
  KfromG(G, &E, &nu, K);
  int sign[4] = {1, 1, 1, 1};
  Ksigns(self, end, geo_tip, sign, u_main, u_mate);
  // A zero factor stays +0 whatever its sign.
  for (int i = 0; i < 4; i++)
    K[i] = K[i] == 0.0f ? 0.0f : K[i] * static_cast<float>(sign[i]);

  char line[80];
  const char *name = reinterpret_cast<const char *>(OdcSendMsg(self, "nameOf", 0, 0, 0, 0, 0, 0));
  std::snprintf(line, sizeof line, "Stress Intensity Factors for end-%1d of crack: %s\n", end,
                name ? name : "");
  message(line);
  static const char *const rows[4] = {"\tKI  = %f\n", "\tKII  = %f\n", "\tk1  = %f\n",
                                      "\tk2  = %f\n"};
  for (int i = 0; i < 4; i++) {
    std::snprintf(line, sizeof line, rows[i], static_cast<double>(K[i]));
    message(line);
  }
  OdcSendMsg(self, "setSif", end, OdcPtrToArg(K), 0, 0, 0, 0);
  return 1;
}
