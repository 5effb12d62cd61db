// The coupler's response files read back: the pick, the tag question, every section and the
// failures that stop the read.
#include "Ait/ait.h"
#include "Ait/ait_int.h"

#include "Ait/test/ait_fixture.h"
#include "Ait/test/ait_test_crack.h"

#include "Host/host_dialogs.h"
#include "Host/host_pending.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int kTag = 1234;
const float kG = 1.0f / std::sqrt(3.0f);

// The Gauss-point values, in file order, of the bilinear field with the given corner values.
std::vector<float>
points_of_corners(const float c[4])
{
  auto at = [&](float s, float t) {
    return 0.25f * ((1 - s) * (1 - t) * c[0] + (1 + s) * (1 - t) * c[1] + (1 + s) * (1 + t) * c[2] +
                    (1 - s) * (1 + t) * c[3]);
  };
  // The points at corners 1, 4, 2, 3.
  return {at(-kG, -kG), at(-kG, kG), at(kG, -kG), at(kG, kG)};
}

class AitCplrRsp : public Ait {
protected:
  void SetUp() override
  {
    Ait::SetUp();
    scratch_.enter("ait_rsp");
    host_dialog.answer = 0;
    host_selector_preset(nullptr);
  }
  void TearDown() override
  {
    for (const std::string &f : files_)
      std::remove(f.c_str());
    scratch_.leave();
    host_dialog.answer = 0;
    host_selector_preset(nullptr);
    Ait::TearDown();
  }

  // A shell model of a quadrilateral, a triangle and a five-node transition element, with the
  // tables and the STAGS numbers built as the reader builds them.
  void build_plate()
  {
    add_square(0, 0, 1);
    RedBlockFace tri{PLAN_FACE, {3, 0, 0, 4, 0, 0, 4, 1, 0}, {}, 0, 0};
    RedBlockFace pent{PLAN_FACE, {6, 0, 0, 6, 1, 0, 7, 1, 0, 8, 1, 0, 8, 0, 0}, {}, 0, 0};
    Face *f = nullptr;
    ASSERT_EQ(red_block_add(tri, &f), 1);
    ASSERT_EQ(red_block_add(pent, &f), 1);
    gbl_vldrcurr(SET_SHELL_TOPOLOGY, 0, 0);
    AitSetGblAnalParams(0, 2);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
    AitGetNumNodes(&nn_);
    AitGetNumElements(&ne_);
    ASSERT_EQ(ne_, 3);
    for (int s = 1; s <= ne_; s++) {
      int el = 0;
      OdcSendMsg(AitAO(), "mapAitElNum", s, OdcPtrToArg(&el), 0, 0, 0, 0);
      ASSERT_NE(el, 0);
      by_size_[static_cast<int>(conn(el).size())] = {s, el};
    }
    AitSTAGDone();
    ASSERT_EQ(by_size_.size(), 3u);
    OdcSendMsg(AitAO(), "setFsTag", kTag, 0, 0, 0, 0, 0);
  }
  // STAGS number and element of the element with n nodes.
  int stags(int n)
  {
    return by_size_[n].first;
  }
  int elem(int n)
  {
    return by_size_[n].second;
  }

  // The "DspBEGIN" section with node i given (i, 10 i + 1, ..., 10 i + 6).
  std::string dsp(int count) const
  {
    std::ostringstream s;
    s << "DspBEGIN lc1 " << count << "\n";
    for (int i = 1; i <= nn_; i++) {
      s << i;
      for (int c = 1; c <= 6; c++)
        s << " " << 10 * i + c;
      s << "\n";
    }
    return s.str();
  }

  void write(const std::string &name, const std::string &text)
  {
    const std::string file = name + ".cplr";
    FILE *fp = std::fopen(file.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs(text.c_str(), fp);
    std::fclose(fp);
    files_.push_back(file);
  }
  // Picks the name and sends "getSolution"; the output goes to *out.
  int get_solution(const std::string &name, std::string *out = nullptr)
  {
    host_selector_preset(name.c_str());
    testing::internal::CaptureStdout();
    const int r = static_cast<int>(OdcSendMsg(AitAO(), "getSolution", 0, 0, 0, 0, 0, 0));
    const std::string text = testing::internal::GetCapturedStdout();
    if (out)
      *out = text;
    return r;
  }
  static std::string anal_file_name()
  {
    char buf[128] = {};
    gbl_vldrcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(buf), 0);
    return buf;
  }
  static int anal_type()
  {
    int t = -1;
    gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
    return t;
  }
  static float node_value(aitNode node, int slot)
  {
    float *row = nullptr;
    int *codes = nullptr;
    EXPECT_EQ(AitGetNodeResponse(node, &row, &codes), 1);
    return row ? row[slot] : NAN;
  }
  static std::vector<float> elem_row(aitElem el, int j)
  {
    float *row = nullptr;
    int *codes = nullptr;
    EXPECT_EQ(AitGetElemResponse(el, j, &row, &codes), 1);
    return row ? std::vector<float>(row, row + 9) : std::vector<float>{};
  }
  std::string head() const
  {
    return std::to_string(kTag) + "\n";
  }

  int nn_ = 0, ne_ = 0;
  std::map<int, std::pair<int, int>> by_size_;
  std::vector<std::string> files_;
  AitScratchDir scratch_;
};

TEST_F(AitCplrRsp, DisplacementsWithTheRightTagSetTheStagsResults)
{
  build_plate();
  write("plate.rsp.lc1", head() + dsp(nn_) + "cpEND\n");
  const int asked = host_dialog.messages;
  std::string out;
  ASSERT_EQ(get_solution("plate.rsp.lc1", &out), 1);
  EXPECT_EQ(host_dialog.messages, asked);
  EXPECT_STREQ(host_selector_last(), "plate.rsp.lc1\ncancel\n");
  EXPECT_NE(out.find("---->Displacement field mapped into VELDRIX."), std::string::npos);
  EXPECT_EQ(anal_type(), 2);
  EXPECT_EQ(anal_file_name(), "FS:plate;CP:lc1");
  EXPECT_STREQ(
      reinterpret_cast<AnalysisPart *>(OdcSendMsg(AitAO(), "&fs_model[80]", 0, 0, 0, 0, 0, 0))
          ->fs_model,
      "plate");
  for (int i = 1; i <= nn_; i++)
    for (int c = 0; c < 6; c++)
      EXPECT_EQ(node_value(i, c), 10.0f * i + c + 1) << i << " " << c;
}

TEST_F(AitCplrRsp, CancelOnTheSelectorReadsNothing)
{
  build_plate();
  write("plate.rsp.lc1", head() + dsp(nn_) + "cpEND\n");
  host_selector_preset("cancel");
  EXPECT_EQ(OdcSendMsg(AitAO(), "getSolution", 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_NE(anal_file_name(), "FS:plate;CP:lc1");
}

TEST_F(AitCplrRsp, ForeignTagAsksWhetherToGoOn)
{
  struct Case {
    int answer;
    int result;
    const char *report;
  };
  const Case cases[] = {{0, 1, "   Continuing to read response set file.\n"},
                        {1, 0, "Aborting read of response set file.\n"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    gbl_vldrreset();
    build_plate();
    // Results of an earlier analysis, which a cancelled read keeps.
    AitSetGblAnalParams(0, 0);
    gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(aitSET), 1);
    const int slot = 0;
    const float old = 7.5f;
    ASSERT_EQ(AitDefineNodeResponse(1, 1, &slot, &old), 1);
    write("plate.rsp.lc2", std::to_string(kTag + 1) + "\n" + dsp(nn_) + "cpEND\n");
    const int asked = host_dialog.messages;
    host_dialog.answer = c.answer;
    std::string out;
    EXPECT_EQ(get_solution("plate.rsp.lc2", &out), c.result);
    EXPECT_EQ(host_dialog.messages, asked + 1);
    EXPECT_STREQ(host_dialog.first_line, " Current VELDRIX model differs from the one");
    EXPECT_NE(out.find(c.report), std::string::npos) << out;
    if (c.result) {
      EXPECT_EQ(node_value(1, 0), 11.0f);
      EXPECT_EQ(anal_file_name(), "FS:plate;CP:lc2");
    } else {
      EXPECT_EQ(anal_type(), 0);
      EXPECT_EQ(node_value(1, 0), old);
      EXPECT_NE(anal_file_name(), "FS:plate;CP:lc2");
    }
  }
}

TEST_F(AitCplrRsp, NodeCountUnlikeTheModelsFails)
{
  build_plate();
  write("plate.rsp.lc1", head() + dsp(nn_ + 1) + "cpEND\n");
  std::string out;
  EXPECT_EQ(get_solution("plate.rsp.lc1", &out), 0);
  EXPECT_NE(out.find("ERROR: Unsuccessful reading of STAGS file.\n"
                     "       Error occurred in ait_readSTAGSdsp().\n"
                     "       Error relates to: num_ait_nodes != num_nodes from file\n"),
            std::string::npos)
      << out;
  EXPECT_NE(anal_file_name(), "FS:plate;CP:lc1");
}

TEST(AitExtrapolate, PointValuesToNodes)
{
  // A constant stays (the weights add up to 1), a bilinear field comes out exactly.
  const float constant[4] = {2.5f, 2.5f, 2.5f, 2.5f};
  const float bilinear[4] = {1.0f, -3.0f, 4.5f, 10.0f};
  for (const float *corners : {constant, bilinear}) {
    const std::vector<float> pts = points_of_corners(corners);
    float nodes[4] = {};
    ExtrapolateQ4ToNodes(pts.data(), nodes);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(nodes[k], corners[k], 2e-5f) << k;
  }
  const float tri[3] = {1.0f, -2.0f, 3.0f};
  float out[3] = {};
  ExtrapolateT3ToNodes(tri, out);
  EXPECT_EQ(std::vector<float>(out, out + 3), std::vector<float>(tri, tri + 3));
}

TEST_F(AitCplrRsp, StressResultantsGoToTheElementNodes)
{
  build_plate();
  // Quadrilateral: a bilinear field per component; triangle: three point values; transition
  // element: two blocks of bilinear fields.
  auto corners = [](float base, int c) {
    return std::vector<float>{base + c, base + 2.0f * c, base - c, base + 0.5f * c};
  };
  std::ostringstream s;
  s << head() << "SrsBEGIN lc1 " << nn_ << " " << ne_ << "\n";
  auto block = [&](float base) {
    std::vector<std::vector<float>> pts(4, std::vector<float>(9));
    for (int c = 0; c < 9; c++) {
      const std::vector<float> cv = corners(base, c);
      const std::vector<float> p = points_of_corners(cv.data());
      for (int i = 0; i < 4; i++)
        pts[i][c] = p[i];
    }
    s << "4\n";
    for (const auto &g : pts) {
      for (float v : g)
        s << " " << v;
      s << "\n";
    }
  };
  for (int stags_num = 1; stags_num <= ne_; stags_num++) {
    s << stags_num << "\n";
    if (stags_num == stags(4)) {
      block(100.0f);
    } else if (stags_num == stags(3)) {
      s << "3\n";
      for (int i = 0; i < 3; i++) {
        for (int c = 0; c < 9; c++)
          s << " " << 10 * i + c;
        s << "\n";
      }
    } else {
      block(200.0f);
      block(300.0f);
    }
  }
  s << "cpEND\n";
  write("plate.rsp.srs", s.str());
  std::string out;
  ASSERT_EQ(get_solution("plate.rsp.srs", &out), 1) << out;
  EXPECT_NE(out.find("---->Stress resultant field mapped into VELDRIX."), std::string::npos);
  for (int c = 0; c < 9; c++) {
    SCOPED_TRACE(c);
    const std::vector<float> q = corners(100.0f, c), b1 = corners(200.0f, c),
                             b2 = corners(300.0f, c);
    for (int j = 0; j < 4; j++)
      EXPECT_NEAR(elem_row(elem(4), j)[c], q[j], 1e-3f) << j;
    for (int j = 0; j < 3; j++)
      EXPECT_EQ(elem_row(elem(3), j)[c], 10.0f * j + c) << j;
    const float want5[5] = {b1[0], b1[1], b2[2], b2[3], (b1[3] + b2[0]) / 2};
    for (int j = 0; j < 5; j++)
      EXPECT_NEAR(elem_row(elem(5), j)[c], want5[j], 1e-3f) << j;
  }
}

TEST_F(AitCplrRsp, CrackFactorsGoToTheNamedCrack)
{
  build_plate();
  const OdcObject crack = ait_test_crack_new(0);
  const std::string name = ait_test_crack_name(crack);
  write("plate.rsp.sif",
        head() + "SifBEGIN lc1 1\n" + name + " 2\n 1 1.5 -2 3e-1 4\n" + " 0 5 6 7 8\ncpEND\n");
  std::string out;
  ASSERT_EQ(get_solution("plate.rsp.sif", &out), 1) << out;
  EXPECT_NE(out.find("---->Stress intensity factors mapped into VELDRIX."), std::string::npos);
  const float *k1 = ait_test_crack_sif(crack, 1), *k0 = ait_test_crack_sif(crack, 0);
  EXPECT_EQ(std::vector<float>(k1, k1 + 4), (std::vector<float>{1.5f, -2.0f, 0.3f, 4.0f}));
  EXPECT_EQ(std::vector<float>(k0, k0 + 4), (std::vector<float>{5, 6, 7, 8}));

  struct Case {
    std::string body;
    const char *error;
  };
  const Case cases[] = {
      {"nobody 2\n 0 1 2 3 4\n 1 1 2 3 4\n", "Cannot get crack object from given name"},
      {name + " 1\n 0 1 2 3 4\n", "Num tips of FS crack != num tips in file"},
      {name + " 2\n 0 1 2 3 4\n 2 1 2 3 4\n", "Tip number of FS crack not found"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    write("plate.rsp.bad", head() + "SifBEGIN lc1 1\n" + c.body + "cpEND\n");
    EXPECT_EQ(get_solution("plate.rsp.bad", &out), 0);
    EXPECT_NE(out.find(std::string("Error relates to: ") + c.error), std::string::npos) << out;
  }
  OdcSendMsg(crack, "free", 0, 0, 0, 0, 0, 0);
}

TEST_F(AitCplrRsp, ConsistencyEntriesMustMatchTheConnectivity)
{
  build_plate();
  AitSetGblAnalParams(0, 2);
  gbl_vldrcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  auto entry = [&](int n, bool rotate) {
    std::vector<int> c = conn(elem(n));
    if (rotate)
      std::rotate(c.begin(), c.begin() + 1, c.end());
    std::string e = std::to_string(stags(n)) + " " + std::to_string(c.size());
    for (int v : c)
      (e += ' ') += std::to_string(v);
    return e + "\n";
  };
  std::string many = std::to_string(stags(4)) + " 25";
  for (int i = 1; i <= 25; i++)
    (many += ' ') += std::to_string(i);
  struct Case {
    std::string entries;
    int count;
    int result;
  };
  const Case cases[] = {
      {entry(3, false) + entry(4, false) + entry(5, false), 3, 1},
      {entry(3, false) + entry(4, true), 2, 0},
      {many + "\n", 1, 0},
      {"99 3 1 2 3\n", 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entries);
    write("plate.rsp.con", head() + "ConsistencyBEGIN lc1 " + std::to_string(c.count) + "\n" +
                               c.entries + "cpEND\n");
    std::string out;
    EXPECT_EQ(get_solution("plate.rsp.con", &out), c.result);
    EXPECT_EQ(out.find("---->Response file is inconsistent with VELDRIX database.\n") !=
                  std::string::npos,
              c.result == 0)
        << out;
  }
}

TEST_F(AitCplrRsp, UnreadableValueFailsItsSectionAndKeepsTheEarlierOnes)
{
  build_plate();
  const std::vector<int> tri = conn(elem(3));
  const std::string quad_pts = " 1 2 3 4 5 6 7 8 9\n 1 2 3 4 5 6 7 8 9\n 1 2 3 4 5 6 7 8 9\n";
  struct Case {
    std::string section;
    const char *function;
  };
  const Case cases[] = {
      {"DspBEGIN lc1 " + std::to_string(nn_) + "\n 1 1 2 3 x4 5 6\n", "ait_readSTAGSdsp"},
      {"SrsBEGIN lc1 " + std::to_string(nn_) + " " + std::to_string(ne_) + "\n" +
           std::to_string(stags(4)) + " 4\n" + quad_pts + " 1 2 3 4 5 6 7 8",
       "ait_readSTAGSsrs"},
      {"SifBEGIN lc1 1\n", "ait_readSTAGSsif"},
      {"ConsistencyBEGIN lc1 1\n" + std::to_string(stags(3)) + " 3 " + std::to_string(tri[0]) +
           " " + std::to_string(tri[1]),
       "ait_chkSTAGSconsistency"},
      {"DspBEGIN lc1 " + std::to_string(nn_) + "\n 1 1 2 3 4 5 1e99\n", "ait_readSTAGSdsp"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.section);
    // The displacements come first and stay when the next section fails.
    write("plate.rsp.cut", head() + dsp(nn_) + c.section);
    std::string out;
    EXPECT_EQ(get_solution("plate.rsp.cut", &out), 0);
    EXPECT_NE(out.find(std::string("ioFSCANF1 macro failed in ") + c.function + "().\n"),
              std::string::npos)
        << out;
    EXPECT_NE(anal_file_name(), "FS:plate;CP:cut");
    if (std::string(c.function) != "ait_readSTAGSdsp") {
      EXPECT_EQ(node_value(2, 5), 26.0f);
    }
  }
}

} // namespace
