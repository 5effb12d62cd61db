#include "Msh/mdb.h"

#include "Utl/test/echo_capture.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using EchoCapture = testecho::Capture;

std::vector<tblKey>
loop_of(mdbMesh m, mdbFace f)
{
  tblPtr data;
  std::vector<tblKey> out;
  if (!tblVALIDKEY(m->faceTB, f))
    return out;
  tblGET(m->faceTB, f, &data);
  lstHandle l = reinterpret_cast<mdbFTBEntry *>(data)->face_info;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d;
    lstRETRIEVE(l, p, &d);
    out.push_back(reinterpret_cast<mdbFaceStruct *>(d)->tail);
  }
  return out;
}

std::vector<tblKey>
rt_of(mdbMesh m, mdbFace f)
{
  tblPtr data;
  std::vector<tblKey> out;
  tblGET(m->faceTB, f, &data);
  lstHandle l = reinterpret_cast<mdbFTBEntry *>(data)->face_info;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr d;
    lstRETRIEVE(l, p, &d);
    out.push_back(reinterpret_cast<mdbFaceStruct *>(d)->rt_face);
  }
  return out;
}

std::vector<mdbFace>
adj_of(mdbMesh m, mdbVt v)
{
  std::vector<mdbFace> out;
  lstHandle adj;
  if (!mdbVtPresent(m, v, &adj))
    return out;
  for (lstPos p = lstFIRST(adj); p != lstEND(adj); p = lstNEXT(adj, p)) {
    lstPtr d;
    lstRETRIEVE(adj, p, &d);
    out.push_back(*reinterpret_cast<mdbFace *>(d));
  }
  return out;
}

// Everything observable of a store, for "unchanged" checks.
std::string
snapshot(mdbMesh m)
{
  std::string s;
  tblPtr data;
  tblKey key;
  for (tblBoolean ok = tblFIRST(m->faceTB, &data, &key); ok; ok = tblNEXT(m->faceTB, &data, &key)) {
    s += 'f';
    s += std::to_string(key);
    s += ':';
    auto l = loop_of(m, key), r = rt_of(m, key);
    for (size_t i = 0; i < l.size(); ++i)
      s += std::to_string(l[i]) + "/" + std::to_string(r[i]) + " ";
  }
  for (int b = 0; b < m->num_slots; ++b) {
    lstHandle bucket = m->adjFace[b];
    for (lstPos p = lstFIRST(bucket); p != lstEND(bucket); p = lstNEXT(bucket, p)) {
      lstPtr d;
      lstRETRIEVE(bucket, p, &d);
      s += " v" + std::to_string(reinterpret_cast<mdbSlotData *>(d)->vt) + ":";
      for (mdbFace f : adj_of(m, reinterpret_cast<mdbSlotData *>(d)->vt))
        s += std::to_string(f) + ",";
    }
  }
  return s;
}

mdbFace
add(mdbMesh m, std::vector<tblKey> loop)
{
  mdbFace f = -7;
  EXPECT_TRUE(mdbAddFace(m, static_cast<int>(loop.size()), loop.data(), &f));
  return f;
}

// A vertex table of mdbPt with the given points, kind 0 unless given.
tblHandle
points(const std::vector<std::vector<float>> &uvk)
{
  tblHandle t;
  tblINIT(&t, sizeof(mdbPt), 16);
  for (const auto &p : uvk) {
    mdbPt pt = {p[0], p[1], nullptr, p.size() > 2 ? static_cast<int>(p[2]) : 0};
    tblKey k;
    tblADD(t, reinterpret_cast<tblPtr>(&pt), &k);
  }
  return t;
}

} // namespace

TEST(Mdb, AddFindsNeighboursAndRefusesARepeatedDirectedEdge)
{
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 10, 7));
  const mdbFace a = add(m, {1, 2, 3}), b = add(m, {3, 2, 4});
  EXPECT_EQ(rt_of(m, a), (std::vector<tblKey>{-1, b, -1}));
  EXPECT_EQ(rt_of(m, b), (std::vector<tblKey>{a, -1, -1}));
  const std::string before = snapshot(m);
  EchoCapture echo;
  const tblKey bad[3] = {2, 3, 5};
  mdbFace f = 99;
  EXPECT_FALSE(mdbAddFace(m, 3, bad, &f));
  EXPECT_EQ(f, 99);
  EXPECT_NE(echo.text().find("routine: mdbAddFace().\n\tFailing message: Adding inconsistently "
                             "oriented face.\n"),
            std::string::npos);
  EXPECT_EQ(snapshot(m), before);
  EXPECT_EQ(mdbNumVts(m), 4);
  mdbFreeMesh(&m);
  EXPECT_EQ(m, nullptr);
}

TEST(Mdb, MergeTakesTheLastFreedKeyAndKeepsOuterNeighbours)
{
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 4, 5));
  const mdbFace t0 = add(m, {1, 2, 3}), t1 = add(m, {3, 2, 4});
  const mdbFace n0 = add(m, {2, 1, 5}), n1 = add(m, {4, 2, 6});
  ASSERT_EQ(t0, 0);
  ASSERT_EQ(t1, 1);
  mdbFace q = -1;
  ASSERT_TRUE(mdbMerge2Faces(m, t0, t1, &q));
  EXPECT_EQ(q, 1);
  EXPECT_EQ(loop_of(m, q), (std::vector<tblKey>{3, 1, 2, 4}));
  EXPECT_EQ(rt_of(m, q), (std::vector<tblKey>{-1, n0, n1, -1}));
  EXPECT_EQ(rt_of(m, n0)[0], q);
  EXPECT_EQ(rt_of(m, n1)[0], q);
  EXPECT_EQ(mdbNumFaces(m), 3);
  // The other freed key comes next.
  EXPECT_EQ(add(m, {7, 8, 9}), 0);
  mdbFreeMesh(&m);
}

// A freed key taken again by a face of another size: what a face added next sees around it is
// the face that holds the key now, whatever its size.
TEST(Mdb, AReusedKeyShowsItsNewFaceToTheFacesAddedNext)
{
  for (const std::vector<tblKey> &reuse :
       {std::vector<tblKey>{5, 2, 1, 6, 7}, std::vector<tblKey>{5, 2, 1, 6},
        std::vector<tblKey>{5, 2, 1}}) {
    mdbMesh m;
    ASSERT_TRUE(mdbNewMesh(&m, 4, 3));
    const mdbFace gone = add(m, {1, 2, 3});
    ASSERT_TRUE(mdbDeleteFace(m, gone));
    ASSERT_EQ(add(m, reuse), gone) << reuse.size();
    // The old triangle's 1 -> 2 is free again, with the new face across it; 5 -> 2 is taken.
    EXPECT_EQ(rt_of(m, add(m, {1, 2, 9}))[0], gone) << reuse.size();
    EchoCapture echo;
    const tblKey taken[3] = {5, 2, 8};
    EXPECT_FALSE(mdbAddFace(m, 3, taken, nullptr)) << reuse.size();
    EXPECT_EQ(rt_of(m, add(m, {2, 5, 8}))[0], gone) << reuse.size();
    EXPECT_EQ(mdbNumFaces(m), 3);
    mdbFreeMesh(&m);
  }
}

// A vertex with more faces around it than the store keeps at hand, before and after one of
// them goes: every face around it still counts for the faces added next.
TEST(Mdb, AVertexWithManyFacesSeesThemAll)
{
  for (int fan : {6, 7, 8, 12}) {
    mdbMesh m;
    ASSERT_TRUE(mdbNewMesh(&m, 4, 3));
    std::vector<mdbFace> f;
    for (int i = 1; i <= fan; ++i)
      f.push_back(add(m, {0, i, i + 1}));
    ASSERT_TRUE(mdbDeleteFace(m, f[1]));
    for (int last : {fan, 1}) {
      // The fan's last (then first) face holds last -> last + 1: a face repeating it is refused,
      // one on its other side finds it across.
      EchoCapture echo;
      const tblKey again[3] = {last, last + 1, 100};
      EXPECT_FALSE(mdbAddFace(m, 3, again, nullptr)) << fan << " " << last;
      const mdbFace g = add(m, {last + 1, last, 100 + last});
      EXPECT_EQ(rt_of(m, g)[0], f[static_cast<size_t>(last - 1)]) << fan << " " << last;
    }
    EXPECT_EQ(mdbNumFacesAdjVt(m, 0), fan - 1);
    mdbFreeMesh(&m);
  }
}

TEST(Mdb, RefusalsLeaveTheStoreUnchanged)
{
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 4, 3));
  add(m, {1, 2, 3});
  add(m, {3, 2, 4});
  add(m, {7, 8, 9});
  const std::string before = snapshot(m);
  struct Case {
    mdbFace f1, f2;
    const char *text;
  } cases[] = {{0, 2, "Given faces not adjacent."},
               {0, 5, "Given faces not both in fTB."},
               {-1, 1, "Given faces not both in fTB."},
               {1, 1, "Given faces not adjacent."}};
  for (const Case &c : cases) {
    EchoCapture echo;
    mdbFace out = 42;
    EXPECT_FALSE(mdbMerge2Faces(m, c.f1, c.f2, &out));
    EXPECT_EQ(out, 42);
    EXPECT_NE(
        echo.text().find(std::string("routine: mdbMerge2Faces().\n\tFailing message: ") + c.text),
        std::string::npos)
        << c.f1 << " " << c.f2;
    EXPECT_EQ(snapshot(m), before);
  }
  // Keys that name no face, short faces and a store without buckets.
  EchoCapture echo;
  EXPECT_FALSE(mdbDeleteFace(m, 5));
  EXPECT_FALSE(mdbDeleteFace(m, -1));
  lstPos pos;
  EXPECT_FALSE(mdbVtAdjFace(m, 1, 6, &pos));
  EXPECT_FALSE(mdbFaceAdjFace(m, 0, 6, &pos));
  EXPECT_EQ(mdbNumVtsOnFace(m, 6), 0);
  EXPECT_EQ(mdbNumVtsOnFace(m, -1), 0);
  const tblKey two[2] = {5, 6};
  EXPECT_FALSE(mdbAddFace(m, 2, two, nullptr));
  EXPECT_EQ(snapshot(m), before);
  mdbMesh none = nullptr;
  EXPECT_FALSE(mdbNewMesh(&none, 4, 0));
  EXPECT_EQ(none, nullptr);
  mdbFreeMesh(&m);
}

TEST(Mdb, RefusedMergeResultRestoresBothFaces)
{
  // A third face is edited to hold a directed edge of the first, a state the store would never
  // accept: the merged loop is refused, and the two faces must come back as they were.
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 4, 5));
  add(m, {1, 2, 3});
  add(m, {3, 2, 4});
  add(m, {2, 1, 5});
  const mdbFace h = add(m, {4, 2, 7});
  tblPtr data;
  tblGET(m->faceTB, h, &data);
  lstHandle l = reinterpret_cast<mdbFTBEntry *>(data)->face_info;
  lstPtr d0, d1;
  lstRETRIEVE(l, lstFIRST(l), &d0);
  lstRETRIEVE(l, lstNEXT(l, lstFIRST(l)), &d1);
  reinterpret_cast<mdbFaceStruct *>(d0)->tail = 2; // now (2, 4, 7): 2 -> 4 twice
  reinterpret_cast<mdbFaceStruct *>(d1)->tail = 4;
  const std::vector<tblKey> rt0 = rt_of(m, 0), rt1 = rt_of(m, 1);
  ASSERT_EQ(rt1[1], h);
  EchoCapture echo;
  mdbFace out = 42;
  EXPECT_FALSE(mdbMerge2Faces(m, 0, 1, &out));
  EXPECT_EQ(out, 42);
  EXPECT_EQ(loop_of(m, 0), (std::vector<tblKey>{1, 2, 3}));
  EXPECT_EQ(loop_of(m, 1), (std::vector<tblKey>{3, 2, 4}));
  EXPECT_EQ(rt_of(m, 0), rt0);
  EXPECT_EQ(rt_of(m, 1)[0], rt1[0]); // the edge the edited face spoiled is not compared
  EXPECT_EQ(rt_of(m, 2)[0], 0);
  EXPECT_EQ(mdbNumFaces(m), 4);
  mdbFreeMesh(&m);
}

TEST(Mdb, ConsistencyOfTrianglesAndQuadrilaterals)
{
  // Points: unit square corners 0..3, a dart (reflex at index 4), and its rotations.
  tblHandle vt = points({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.7f, 0.7f}, {2, 2}});
  struct Case {
    std::vector<tblKey> loop;
    bool ok;
  } cases[] = {
      {{0, 1, 2}, true},       {{0, 2, 1}, false},
      {{0, 1, 1}, false},      {{0, 1, 2, 3}, true}, // convex: first split
      {{4, 1, 5, 3}, true},                          // reflex at p0: second split
      {{5, 3, 4, 1}, true},                          // reflex at p2: second split
      {{1, 5, 3, 4}, true},                          // reflex at p3: first split
      {{0, 3, 2, 1}, false},                         // clockwise
      {{0, 1, 2, 3, 4}, true},                       // other counts are not tested
  };
  for (const Case &c : cases) {
    mdbMesh m;
    ASSERT_TRUE(mdbNewMesh(&m, 2, 3));
    add(m, c.loop);
    EXPECT_EQ(mdbConsistent(m, vt), c.ok ? mdbTrue : mdbFalse) << c.loop.size() << c.loop[0];
    mdbFreeMesh(&m);
  }
  tblFREE(&vt);
}

TEST(Mdb, SmoothingMovesInPlaceAndStopsAtAnUnknownKind)
{
  // A fan of four triangles around the centre vertex 4, corners fixed, and vertex 5 of kind 5.
  tblHandle vt = points({{0, 0, 1}, {2, 0, 1}, {2, 2, 2}, {0, 2, 1}, {0.2f, 1.7f, 0}});
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 4, 3));
  add(m, {0, 1, 4});
  add(m, {1, 2, 4});
  add(m, {2, 3, 4});
  add(m, {3, 0, 4});
  mdbCentroidSmooth(m, vt, 0);
  tblPtr d;
  tblGET(vt, 4, &d);
  EXPECT_FLOAT_EQ(reinterpret_cast<mdbPt *>(d)->u, 1.0f);
  EXPECT_FLOAT_EQ(reinterpret_cast<mdbPt *>(d)->v, 1.0f);
  tblGET(vt, 2, &d);
  EXPECT_FLOAT_EQ(reinterpret_cast<mdbPt *>(d)->u, 2.0f); // kind 2 stays without semiflag
  mdbCentroidSmooth(m, vt, 1);
  tblGET(vt, 2, &d);
  EXPECT_NE(reinterpret_cast<mdbPt *>(d)->u, 2.0f);
  // Buckets: 3 of them; vertex 1 is first in bucket 1 and of kind 5 now, vertex 4 comes after it
  // in bucket 1; vertex 0 and 3 (bucket 0) come first and never move.
  tblGET(vt, 1, &d);
  reinterpret_cast<mdbPt *>(d)->m_type_mdb = 5;
  tblGET(vt, 4, &d);
  reinterpret_cast<mdbPt *>(d)->u = 0.5f;
  mdbCentroidSmooth(m, vt, 0);
  tblGET(vt, 4, &d);
  EXPECT_FLOAT_EQ(reinterpret_cast<mdbPt *>(d)->u, 0.5f);
  mdbFreeMesh(&m);
  tblFREE(&vt);
}

// A store made by adding faces alone is smoothed from one walk of its faces, any other from
// its lists: both must move every point exactly alike. Store b holds the same faces as store a
// after a face added in between and deleted again.
TEST(Mdb, SmoothingOfAnAddedStoreMatchesThatOfTheSameStoreAfterADeletion)
{
  constexpr int kSide = 7;
  std::vector<std::vector<float>> uvk;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const bool edge = i == 0 || j == 0 || i == kSide - 1 || j == kSide - 1;
      uvk.push_back({i + (edge ? 0.0f : jitter(rng)), j + (edge ? 0.0f : jitter(rng)),
                     edge               ? 1.0f
                     : (i + j) % 5 == 0 ? 2.0f
                                        : 0.0f});
    }
  for (int k = 0; k < 3; ++k)
    uvk.push_back({20.0f + k, 20.0f + (k == 2), 0.0f}); // the extra face's own vertices
  // Triangles and quadrilaterals of the grid, in a scrambled order.
  std::vector<std::vector<tblKey>> faces;
  for (int j = 0; j + 1 < kSide; ++j)
    for (int i = 0; i + 1 < kSide; ++i) {
      const tblKey a = j * kSide + i, b = a + 1, c = a + kSide + 1, d = a + kSide;
      if ((i * 3 + j) % 4 == 0) {
        faces.push_back({c, d, a, b});
      } else {
        faces.push_back({a, b, c});
        faces.push_back({c, d, a});
      }
    }
  std::shuffle(faces.begin(), faces.end(), rng);
  const tblKey unknown = 3 * kSide + 2;
  for (int semiflag : {0, 1})
    for (bool stop : {false, true}) {
      tblHandle ta = points(uvk);
      if (stop) {
        tblPtr d;
        tblGET(ta, unknown, &d);
        reinterpret_cast<mdbPt *>(d)->m_type_mdb = 7;
      }
      tblHandle tb;
      ASSERT_TRUE(tblCOPY(ta, &tb));
      mdbMesh a, b;
      ASSERT_TRUE(mdbNewMesh(&a, 8, 5));
      ASSERT_TRUE(mdbNewMesh(&b, 8, 5));
      mdbFace extra = -1;
      for (size_t f = 0; f < faces.size(); ++f) {
        add(a, faces[f]);
        add(b, faces[f]);
        if (f == faces.size() / 2)
          extra = add(b, {kSide * kSide, kSide * kSide + 1, kSide * kSide + 2});
      }
      ASSERT_TRUE(mdbDeleteFace(b, extra));
      mdbCentroidSmooth(a, ta, semiflag);
      mdbCentroidSmooth(b, tb, semiflag);
      int moved = 0;
      for (tblKey k = 0; k < kSide * kSide; ++k) {
        tblPtr da, db;
        tblGET(ta, k, &da);
        tblGET(tb, k, &db);
        const mdbPt *pa = reinterpret_cast<mdbPt *>(da), *pb = reinterpret_cast<mdbPt *>(db);
        EXPECT_EQ(std::memcmp(&pa->u, &pb->u, 2 * sizeof(float)), 0)
            << "vertex " << k << " semiflag " << semiflag << " stop " << stop;
        moved += pa->u != uvk[static_cast<size_t>(k)][0] ? 1 : 0;
      }
      EXPECT_GT(moved, stop ? 0 : 15) << semiflag << stop;
      mdbFreeMesh(&a);
      mdbFreeMesh(&b);
      tblFREE(&ta);
      tblFREE(&tb);
    }
}

TEST(Mdb, EdgeTableAndInquiries)
{
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 4, 3));
  const mdbFace a = add(m, {1, 2, 3});
  const mdbFace b = add(m, {3, 2, 4});
  tblHandle et;
  mdbEdgeTable(m, &et);
  EXPECT_EQ(tblSIZE(et), 5);
  std::vector<std::pair<long, long>> edges;
  tblPtr d;
  tblKey k;
  for (tblBoolean ok = tblFIRST(et, &d, &k); ok; ok = tblNEXT(et, &d, &k))
    edges.emplace_back(reinterpret_cast<mdbEdge *>(d)->v0, reinterpret_cast<mdbEdge *>(d)->v1);
  EXPECT_EQ(edges, (std::vector<std::pair<long, long>>{{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}}));
  tblFREE(&et);

  EXPECT_FALSE(mdbInternalVt(m, 2));
  EXPECT_TRUE(mdbInternalVt(m, 77));
  EXPECT_EQ(mdbNumFacesAdjVt(m, 2), 2);
  EXPECT_EQ(mdbNumFacesAdjVt(m, 77), 0);
  lstPos pos;
  ASSERT_TRUE(mdbVtAdjFace(m, 4, b, &pos));
  EXPECT_FALSE(mdbVtAdjFace(m, 4, a, &pos));
  ASSERT_TRUE(mdbFaceAdjFace(m, a, b, &pos));
  EXPECT_EQ(mdbNumVtsOnFace(m, b), 3);
  ASSERT_TRUE(mdbDeleteFace(m, b));
  EXPECT_FALSE(mdbVtPresent(m, 4, nullptr));
  EXPECT_EQ(mdbNumVts(m), 3);
  EXPECT_EQ(rt_of(m, a), (std::vector<tblKey>{-1, -1, -1}));
  mdbClearMesh(m);
  EXPECT_EQ(mdbNumFaces(m), 0);
  EXPECT_EQ(mdbNumVts(m), 0);
  EXPECT_EQ(add(m, {1, 2, 3}), 0);
  mdbFreeMesh(&m);
}

// Seeded random adds, deletes and merges on a grid of vertices, checked after every step
// against a model of faces as directed-edge loops.
TEST(Mdb, RandomSequencesAgreeWithAReferenceModel)
{
  const int W = 6; // vertices (i, j) -> i + W j
  auto vid = [&](int i, int j) { return static_cast<tblKey>(i + W * j); };
  std::mt19937 rng(34);
  mdbMesh m;
  ASSERT_TRUE(mdbNewMesh(&m, 5, 7));
  std::map<mdbFace, std::vector<tblKey>> model;
  std::map<mdbFace, long> born; // order of addition
  std::vector<mdbFace> freed;   // most recent last
  mdbFace never = 0;
  long clock = 0;
  auto next_key = [&]() { return freed.empty() ? never : freed.back(); };
  auto take_key = [&](mdbFace k) {
    if (!freed.empty() && freed.back() == k)
      freed.pop_back();
    else
      never = k + 1;
  };
  auto holds = [&](tblKey p, tblKey q) -> mdbFace {
    for (auto &[f, l] : model)
      for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == p && l[(i + 1) % l.size()] == q)
          return f;
    return -1;
  };
  auto check = [&]() {
    ASSERT_EQ(mdbNumFaces(m), static_cast<int>(model.size()));
    std::map<tblKey, std::vector<mdbFace>> users;
    std::vector<std::pair<long, mdbFace>> by_birth;
    for (auto &[f, l] : model)
      by_birth.emplace_back(born[f], f);
    std::sort(by_birth.begin(), by_birth.end());
    for (auto &[t, f] : by_birth)
      for (tblKey v : model[f]) {
        auto &u = users[v];
        if (std::find(u.begin(), u.end(), f) == u.end())
          u.push_back(f);
      }
    for (auto &[f, l] : model) {
      ASSERT_EQ(loop_of(m, f), l);
      auto r = rt_of(m, f);
      for (size_t i = 0; i < l.size(); ++i)
        ASSERT_EQ(r[i], holds(l[(i + 1) % l.size()], l[i])) << "face " << f << " edge " << i;
    }
    ASSERT_EQ(mdbNumVts(m), static_cast<int>(users.size()));
    for (tblKey v = 0; v < W * W; ++v) {
      auto it = users.find(v);
      ASSERT_EQ(adj_of(m, v), it == users.end() ? std::vector<mdbFace>{} : it->second) << v;
    }
  };
  EchoCapture quiet;
  int merges = 0, refused = 0;
  for (int step = 0; step < 1500; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (op < 5 || model.empty()) { // add a triangle or a quadrilateral of a grid cell
      const int i = static_cast<int>(rng() % (W - 1)), j = static_cast<int>(rng() % (W - 1));
      const tblKey c[4] = {vid(i, j), vid(i + 1, j), vid(i + 1, j + 1), vid(i, j + 1)};
      std::vector<tblKey> loop;
      const int shape = static_cast<int>(rng() % 5);
      if (shape == 4)
        loop = {c[0], c[1], c[2], c[3]};
      else
        for (int k = 0; k < 3; ++k)
          loop.push_back(c[(shape + k) % 4]);
      bool clash = false;
      for (size_t k = 0; k < loop.size(); ++k)
        clash = clash || holds(loop[k], loop[(k + 1) % loop.size()]) != -1;
      mdbFace f = -5;
      const mdbFace expect = next_key();
      ASSERT_EQ(mdbAddFace(m, static_cast<int>(loop.size()), loop.data(), &f),
                clash ? mdbFalse : mdbTrue);
      refused += clash;
      if (!clash) {
        ASSERT_EQ(f, expect);
        take_key(f);
        model[f] = loop;
        born[f] = clock++;
      }
    } else if (op < 8) { // delete
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      const mdbFace f = it->first;
      ASSERT_TRUE(mdbDeleteFace(m, f));
      model.erase(it);
      freed.push_back(f);
    } else { // merge with the neighbour across the first shared edge when the union is simple
      auto it = model.begin();
      std::advance(it, rng() % model.size());
      const mdbFace f1 = it->first;
      const auto l1 = it->second;
      mdbFace f2 = -1;
      size_t s1 = 0;
      for (size_t k = 0; k < l1.size() && f2 < 0; ++k)
        if ((f2 = holds(l1[(k + 1) % l1.size()], l1[k])) >= 0)
          s1 = k;
      if (f2 < 0)
        continue;
      const auto l2 = model[f2];
      size_t s2 = 0;
      for (size_t k = 0; k < l2.size(); ++k)
        if (holds(l2[(k + 1) % l2.size()], l2[k]) == f1) {
          s2 = k;
          break;
        }
      // The first entry of f1 with f2 across may differ from s1 only if they share two edges.
      std::vector<tblKey> u;
      for (size_t j = 1; j < l1.size(); ++j)
        u.push_back(l1[(s1 + j) % l1.size()]);
      for (size_t j = 1; j < l2.size(); ++j)
        u.push_back(l2[(s2 + j) % l2.size()]);
      std::vector<tblKey> sorted = u;
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() || u.size() > 8)
        continue;
      freed.push_back(f1);
      freed.push_back(f2);
      const mdbFace expect = next_key();
      mdbFace out = -5;
      ASSERT_TRUE(mdbMerge2Faces(m, f1, f2, &out));
      ASSERT_EQ(out, expect);
      take_key(out);
      ++merges;
      model.erase(f1);
      model.erase(f2);
      model[out] = u;
      born[out] = clock++;
    }
    check();
    if (HasFatalFailure())
      return;
  }
  EXPECT_GT(merges, 30);
  EXPECT_GT(refused, 30);
  mdbFreeMesh(&m);
}
