/*
 * Drives the modal dialog behind DgbBlockingMRP on a test display and checks the dgbMRP record it
 * leaves. Each dialog test first queues timed steps with xth::at and then makes the blocking call,
 * so the steps run while the dialog waits; their times must leave room for sheets and message
 * boxes to open. Helpers script the file prompts, build a sample mesh, compare two records by
 * field or one with its earlier bytes, and collect standard output, where the dialog reports
 * failures. A separate test checks the response code table without a dialog.
 */
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dgb/dgb_MRP.h"
#include "Dgb/test/dgb_drive.h"
#include "Dgb/test/dgb_xhelp.h"
#include "Host/host_dialogs.h"
#include "Pos/pos.h"
#include "Utl/utl_mm.h"
#include "Xtk/dialog.h"
#include "Xtk/field.h"
#include "Xtk/label.h"
#include "Xtk/scrollbox.h"
#include "Xtk/spreadsheet.h"
#include "Xtk/test/xtest_host.h"

// The modal list of the interaction kernel, as the test host has it: a list chooser in a frame,
// waited on until it reports.
int
BlockingScrollList(char **entries)
{
  // The frame is created unmanaged and shown only after the list has been put into it.
  Widget frame = XtVaCreateWidget("", vyxFrameWidgetClass, toplevel, XtNx, 300, XtNy, 250, nullptr);
  Widget list = VyxListSelect(frame, nullptr, nullptr, entries);
  XtManageChild(frame);
  // An exclusive grab makes the chooser modal: user input goes to this frame alone until
  // XtRemoveGrab.
  XtAddGrab(frame, True, False);
  VyxScrollboxCallback r = VyxBlockingScrollbox(list);
  // The position is copied out before the frame and its list are destroyed; -1 stands for a list
  // that ended without a report.
  const int pick = r ? r->list_position : -1;
  XtRemoveGrab(frame);
  XtDestroyWidget(frame);
  return pick;
}

namespace {

using namespace dgbx;
using namespace dgbt;

/// The name the file prompts choose next: the input box of the headless host and the output
/// box of the test host both answer it (null: they cancel).
void
preset_file(const char *name)
{
  host_prompt_preset(name);
  xth::file_answer = name;
}

class DgbResMesh : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(xth::open(1100, 1000));
    xth::watchdog(40);
    // Clears the answers so that prompts cancel until a test names a file; TearDown does the same
    // so that no name carries over.
    preset_file(nullptr);
  }
  void TearDown() override
  {
    preset_file(nullptr);
    xth::close();
  }
};

/// Standard output of the process, collected into a string between construction and take().
struct StdoutCapture {
  // Works on descriptor 1, not on the stdio stream, so it catches everything the process writes
  // there. take() is called once per object: it restores the descriptor, closes the saved one and
  // deletes the file.
  int saved = -1;
  std::string path;
  StdoutCapture()
  {
    // Text already buffered belongs to the real output; without the flush it would land in the
    // capture file.
    fflush(stdout);
    path = "dgb_resmesh_out_" + std::to_string(getpid());
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    saved = dup(1);
    // Descriptor 1 now refers to the file by itself, so fd can be closed at once.
    dup2(fd, 1);
    close(fd);
  }
  std::string take()
  {
    // Flushed while descriptor 1 still points to the file; otherwise the dialog's last buffered
    // text would go to the real output and be missing from the result.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    if (FILE *f = fopen(path.c_str(), "r")) {
      char buf[512];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
      fclose(f);
    }
    unlink(path.c_str());
    return text;
  }
};

/// The define button i (0 nodes .. 3 element values) of the main dialog.
void
define(int i)
{
  // The four buttons are items 11 to 14 of the dialog: define(0) clicks item 11 and define(3) item
  // 14.
  xth::click(item(11 + i), 5, 5);
}

// Copies the values into a utl_calloc block the record can keep after the vector is gone. The
// bytes are copied raw, so T must be a plain struct or number.
template <class T>
T *
array_of(std::vector<T> v)
{
  T *p = static_cast<T *>(utl_calloc(v.size(), sizeof(T)));
  memcpy(p, v.data(), sizeof(T) * v.size());
  return p;
}

/// A mesh of two elements (T3 and Q4) on five nodes, two values per node and one per element
/// node.
dgbMRP
sample()
{
  dgbMRP r = {};
  r.created = 1;
  // Static, because the record keeps only the pointer and is returned from this function; nothing
  // in these tests frees it.
  static char name[] = "plate";
  r.name = name;
  r.num_nodes = 5;
  r.num_elems = 2;
  r.num_node_values = 2;
  r.num_elem_values = 1;
  r.extrapolate = 1;
  r.nodes = array_of<NodePoint>(
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}, {5, 2, 0.5f, 0.25f}});
  ElemData t3 = {10, 2, 1, 3, {1, 2, 3}};
  ElemData q4 = {11, 3, 2, 4, {2, 5, 3, 4}};
  r.elems = array_of<ElemData>({t3, q4});
  // The sheets show codes 1 and 200 as "DISPL_X" and "TEMPERATURE", and the element code 47 as
  // "VON_MISES".
  r.node_resp_codes = array_of<int>({1, 200});
  std::vector<NodeValues> nv(5);
  for (int i = 0; i < 5; i++)
    nv[i] = {i + 1, 1, {0.5f * float(i), 100.0f + float(i)}};
  // Node i + 1 holds 0.5 * i and 100 + i, so node 5 carries 2 and 104; the differing numbers
  // reveal swapped rows or columns.
  r.node_values = array_of(nv);
  r.elem_resp_codes = array_of<int>({47});
  std::vector<ElemValues> ev(2);
  // Clears padding and unused slots along with the fields, since image() compares this block byte
  // by byte.
  memset(ev.data(), 0, sizeof(ElemValues) * 2);
  for (int e = 0; e < 2; e++) {
    ev[e].elem_id = 10 + e;
    ev[e].real_resp = 1;
    // Element 10 gets 0.5, 1.5, 2.5, 3.5 and element 11 gets 10.5 to 13.5. The triangle has three
    // nodes, so its fourth value belongs to none and comparisons stop before it.
    for (int k = 0; k < 4; k++)
      ev[e].resp_value[k][0] = float(e * 10 + k) + 0.5f;
  }
  r.elem_values = array_of(ev);
  return r;
}

// The counts are asserted first because the loops index both records with a's counts. A failed
// ASSERT leaves this helper only, not the calling test. The name is not compared, as an import
// sets it to the file name.
void
expect_same_mesh(const dgbMRP &a, const dgbMRP &b)
{
  ASSERT_EQ(a.num_nodes, b.num_nodes);
  ASSERT_EQ(a.num_elems, b.num_elems);
  ASSERT_EQ(a.num_node_values, b.num_node_values);
  ASSERT_EQ(a.num_elem_values, b.num_elem_values);
  EXPECT_EQ(a.extrapolate, b.extrapolate);
  EXPECT_EQ(memcmp(a.nodes, b.nodes, sizeof(NodePoint) * size_t(a.num_nodes)), 0);
  // Elements are compared field by field because conn entries past num_nodes carry no meaning and
  // may differ.
  for (int i = 0; i < a.num_elems; i++) {
    EXPECT_EQ(a.elems[i].id, b.elems[i].id);
    EXPECT_EQ(a.elems[i].type, b.elems[i].type);
    EXPECT_EQ(a.elems[i].mat, b.elems[i].mat);
    ASSERT_EQ(a.elems[i].num_nodes, b.elems[i].num_nodes);
    for (int k = 0; k < a.elems[i].num_nodes; k++)
      EXPECT_EQ(a.elems[i].conn[k], b.elems[i].conn[k]);
  }
  EXPECT_EQ(memcmp(a.node_resp_codes, b.node_resp_codes, sizeof(int) * size_t(a.num_node_values)),
            0);
  EXPECT_EQ(memcmp(a.elem_resp_codes, b.elem_resp_codes, sizeof(int) * size_t(a.num_elem_values)),
            0);
  for (int i = 0; i < a.num_nodes; i++) {
    EXPECT_EQ(a.node_values[i].node_id, b.node_values[i].node_id);
    EXPECT_EQ(a.node_values[i].real_resp, b.node_values[i].real_resp);
    for (int k = 0; k < a.num_node_values; k++)
      EXPECT_EQ(a.node_values[i].resp_value[k], b.node_values[i].resp_value[k]) << i << "," << k;
  }
  for (int e = 0; e < a.num_elems; e++) {
    EXPECT_EQ(a.elem_values[e].elem_id, b.elem_values[e].elem_id);
    for (int n = 0; n < a.elems[e].num_nodes; n++)
      for (int k = 0; k < a.num_elem_values; k++)
        EXPECT_EQ(a.elem_values[e].resp_value[n][k], b.elem_values[e].resp_value[n][k]);
  }
}

/// The record and every array it points at, as bytes.
std::string
image(const dgbMRP &r)
{
  // The record's own bytes include its pointers, so a list reallocated with equal content also
  // changes the image. That makes equal images a strict sign that the dialog left the record
  // alone. r.name must not be null here.
  std::string s(reinterpret_cast<const char *>(&r), sizeof r);
  auto add = [&](const void *p, size_t n) {
    if (p)
      s.append(static_cast<const char *>(p), n);
  };
  add(r.nodes, sizeof(NodePoint) * size_t(r.num_nodes));
  add(r.elems, sizeof(ElemData) * size_t(r.num_elems));
  add(r.node_resp_codes, sizeof(int) * size_t(r.num_node_values));
  add(r.node_values, sizeof(NodeValues) * size_t(r.num_nodes));
  add(r.elem_resp_codes, sizeof(int) * size_t(r.num_elem_values));
  add(r.elem_values, sizeof(ElemValues) * size_t(r.num_elems));
  add(r.name, strlen(r.name) + 1);
  return s;
}

TEST(DgbResMeshCodes, NamesAndCodesComeFromTheSharedTable)
{
  StdoutCapture out;
  for (int i = 0; i < num_resp_code_table; i++) {
    const PosRespCodeTable &e = resp_code_table[i];
    EXPECT_EQ(Resp_Code(e.resp), e.resp_code) << e.resp;
    // The way back is checked for codes from 1 up only, because 0 and -1 give "PICK BC" whatever
    // the table holds.
    if (e.resp_code >= 1) {
      EXPECT_STREQ(Resp_Code_GetString(e.resp_code), e.resp) << e.resp_code;
    }
  }
  EXPECT_EQ(Resp_Code("PICK BC"), -1);
  EXPECT_EQ(Resp_Code("DISPL_W"), -1);
  EXPECT_STREQ(Resp_Code_GetString(0), "PICK BC");
  EXPECT_STREQ(Resp_Code_GetString(-1), "PICK BC");
  EXPECT_STREQ(Resp_Code_GetString(999), "NO_RESP");
  // Taken before the text checks so that their failure messages reach the real output.
  std::string text = out.take();
  EXPECT_NE(text.find("\tFailing message: pick appropriate response code.\n"), std::string::npos);
  EXPECT_NE(text.find("routine: Resp_Code_GetString()"), std::string::npos);
}

TEST_F(DgbResMesh, AcceptWithoutNodesIsRefused)
{
  dgbMRP r = {};
  std::vector<std::string> box;
  xth::at(300, [] { press("Accept"); });
  xth::at(900, [&] { acknowledge(&box); });
  StdoutCapture out;
  // No Cancel is scripted: the refused Accept itself ends the dialog with 0 once the box is
  // acknowledged.
  EXPECT_EQ(DgbBlockingMRP(&r), 0);
  std::string text = out.take();
  EXPECT_NE(text.find("routine: MapDgbLocalToDgbMRP().\n\tFailing message: No nodes defined!."),
            std::string::npos)
      << text;
  EXPECT_EQ(box, std::vector<std::string>{"Nodes not defined"});
  EXPECT_EQ(r.created, 0);
  EXPECT_EQ(r.nodes, nullptr);
}

TEST_F(DgbResMesh, NodesAndOneTriangleMakeAMesh)
{
  dgbMRP r = {};
  std::vector<std::string> node_labels, refused;
  std::string count_after;
  xth::at(300, [] { define(0); });
  xth::at(800, [&] {
    for (int c = 1; c <= 4; c++)
      node_labels.push_back(label(c));
    // Rows 1 to 3 make the mesh; the blank z in row 3 reads as 0. Row 4 stays empty and is passed
    // over, and row 5 is refused, which leaves a count of 3.
    fill_row(1, {"1", "0", "0", "0"});
    fill_row(2, {"2", "1", "0", "0"});
    fill_row(3, {"3", "0", "1", ""});
    fill_row(5, {"4", "-", "0", "0"}); // refused: "-" is no number
    shoot("dgb_resmesh_nodes");
    press("Accept");
  });
  xth::at(1300, [&] { acknowledge(&refused); });
  xth::at(1700, [&] {
    count_after = VyxFieldGetText(item(4));
    define(1);
  });
  xth::at(2200, [] {
    fill_row(1, {"7", "2", "1", "1", "2", "3"});
    // A 20-node brick cannot be entered in 11 columns.
    fill_row(2, {"8", "10", "1", "1", "2", "3", "1", "2", "3", "1", "2"});
    press("Accept");
  });
  // The earlier Accepts closed the node and element sheets; this one closes the main dialog and
  // fills the record.
  xth::at(2700, [] { press("Accept"); });
  ASSERT_EQ(DgbBlockingMRP(&r), 1);
  EXPECT_EQ(node_labels, (std::vector<std::string>{"ID", "X", "Y", "Z"}));
  ASSERT_EQ(refused.size(), 2u);
  // The second text of the box is the number of the refused row.
  EXPECT_EQ(refused[1], " 5");
  EXPECT_EQ(count_after, "3");
  EXPECT_EQ(r.created, 1);
  ASSERT_EQ(r.num_nodes, 3);
  EXPECT_EQ(r.nodes[2].id, 3);
  EXPECT_EQ(r.nodes[2].y, 1.0f);
  EXPECT_EQ(r.nodes[2].z, 0.0f);
  ASSERT_EQ(r.num_elems, 1);
  EXPECT_EQ(r.elems[0].id, 7);
  EXPECT_EQ(r.elems[0].type, 2);
  EXPECT_EQ(r.elems[0].num_nodes, 3);
  EXPECT_EQ(r.elems[0].conn[2], 3);
  // The name the dialog gives when the record came without one and none was typed.
  EXPECT_STREQ(r.name, "MRP Dialog Creator");
  EXPECT_EQ(r.node_values, nullptr);
  dgb_mrp_free_lists(&r);
}

TEST_F(DgbResMesh, NodeValueSheetLabelsCountsAndCodes)
{
  dgbMRP r = sample();
  std::string before_image = image(r);
  std::vector<std::string> shown_labels, raised_labels;
  // One blank row of five: the count does not match and the old values stay.
  xth::at(300, [] { define(2); });
  xth::at(800, [&] {
    shown_labels = {label(1), label(2), label(3)};
    // Without its node id, row 2 no longer counts: four rows are read against five nodes, so this
    // sheet's Accept is turned down.
    VyxSpreadSheetSetText(sheet(), 2, 1, "");
    press("Accept");
  });
  // Three columns: every value column is "PICK BC"; the second one is named from the list.
  xth::at(1300, [] {
    // Going from two to three value columns resets all the column names, including the two that
    // had codes.
    VyxIntFieldSetValue(item(8), 3);
    define(2);
  });
  xth::at(1800, [&] {
    raised_labels = {label(2), label(3), label(4)};
    // Sheet column 1 holds the node id, so column 3 is the second value column and its code lands
    // in node_resp_codes[1].
    xth::click(VyxSpreadSheetGetColWidget(sheet(), 3), 4, 4);
  });
  xth::at(2300, [] {
    Widget list = XtNameToWidget(toplevel, "*listscroll");
    ASSERT_NE(list, nullptr);
    // The pick is made by calling the list's callbacks directly with a made-up record, so the test
    // does not depend on where the entry is drawn.
    VyxScrollboxCallbackRec pick = {61, const_cast<char *>("TEMPERATURE"), 0, 0, 0};
    XtCallCallbacks(list, XtNcallback, &pick);
    // An event wakes the list's loop, which looks at its flag between events.
    XEvent wake = {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = XtWindow(list);
    wake.xclient.format = 32;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this process.
    XSendEvent(xth::display(), XtWindow(list), False, 0, &wake);
    XFlush(xth::display());
  });
  // The first Accept closes the value sheet, the one after it the main dialog.
  xth::at(2800, [] { press("Accept"); });
  xth::at(3300, [] { press("Accept"); });
  StdoutCapture out;
  ASSERT_EQ(DgbBlockingMRP(&r), 1);
  std::string text = out.take();
  EXPECT_EQ(shown_labels, (std::vector<std::string>{"NODE ID", "DISPL_X", "TEMPERATURE"}));
  EXPECT_NE(text.find("Failing message: Error in number of nodes .\nError in number of nodes \n"),
            std::string::npos)
      << text;
  EXPECT_EQ(raised_labels, (std::vector<std::string>{"PICK BC", "PICK BC", "PICK BC"}));
  ASSERT_EQ(r.num_node_values, 3);
  // The columns never named from the list are stored as -1, the code Resp_Code returns for "PICK
  // BC".
  EXPECT_EQ(r.node_resp_codes[0], -1);
  EXPECT_EQ(r.node_resp_codes[1], 200);
  EXPECT_EQ(r.node_resp_codes[2], -1);
  // The values shown were taken back; the new column is 0.
  EXPECT_EQ(r.node_values[4].resp_value[1], 104.0f);
  EXPECT_EQ(r.node_values[4].resp_value[2], 0.0f);
  EXPECT_EQ(r.node_values[4].node_id, 5);
  EXPECT_NE(before_image, image(r));
  dgb_mrp_free_lists(&r);
}

TEST_F(DgbResMesh, ElementValueSheetHasOneRowPerElementNode)
{
  dgbMRP r = sample();
  std::vector<std::string> labels, first_rows;
  // Rows of element 10 appended after the two elements: three elements read, the list has two.
  xth::at(300, [] { define(3); });
  xth::at(800, [&] {
    labels = {label(1), label(2), label(3)};
    // Row 4 is the quad's first node: the triangle takes rows 1 to 3 and the quad rows 4 to 7,
    // each row giving element id, node id and value.
    for (int row = 1; row <= 4; row++)
      first_rows.push_back(std::string(VyxSpreadSheetGetText(sheet(), row, 1)) + " " +
                           VyxSpreadSheetGetText(sheet(), row, 2) + " " +
                           VyxSpreadSheetGetText(sheet(), row, 3));
    // Row 8 is the first free one. Three rows with id 10 after those of element 11 are read as a
    // third element, so the count fails even though the id is known.
    for (int row = 8; row <= 10; row++)
      fill_row(row, {"10", "1", "9"});
    press("Accept");
  });
  // A row of an element not in the list is skipped; a changed value is stored.
  xth::at(1300, [] { define(3); });
  xth::at(1800, [] {
    // Row 5 is the second row of element 11, and column 3 holds the value, so 42 must appear in
    // resp_value[1][0].
    VyxSpreadSheetSetText(sheet(), 5, 3, "42");
    fill_row(8, {"99", "1", "7"});
    press("Accept");
  });
  xth::at(2300, [] { press("Accept"); });
  StdoutCapture out;
  ASSERT_EQ(DgbBlockingMRP(&r), 1);
  std::string text = out.take();
  EXPECT_EQ(labels, (std::vector<std::string>{"ELEM ID", "NODE", "VON_MISES"}));
  EXPECT_EQ(first_rows, (std::vector<std::string>{"10 1 0.500000", "10 2 1.500000", "10 3 2.500000",
                                                  "11 2 10.500000"}));
  EXPECT_NE(text.find("Error in number of elements .\nError in number of elements \n"),
            std::string::npos)
      << text;
  ASSERT_EQ(r.num_elem_values, 1);
  EXPECT_EQ(r.elem_resp_codes[0], 47);
  EXPECT_EQ(r.elem_values[1].resp_value[1][0], 42.0f); // element 11, its second node
  EXPECT_EQ(r.elem_values[1].resp_value[0][0], 10.5f);
  EXPECT_EQ(r.elem_values[0].resp_value[2][0], 2.5f);
  EXPECT_EQ(r.elem_values[1].elem_id, 11);
  EXPECT_EQ(r.elem_values[1].real_resp, 1);
  dgb_mrp_free_lists(&r);
}

TEST_F(DgbResMesh, ExportThenImportRoundTripsTheMesh)
{
  std::string file = "dgb_resmesh_" + std::to_string(getpid()) + ".mrp";
  dgbMRP r = sample();
  xth::at(300, [&] {
    preset_file(file.c_str());
    press("Export");
  });
  // The export has already written the file, so cancelling the dialog returns 0 but leaves the
  // file for the import below.
  xth::at(900, [] { press("Cancel"); });
  EXPECT_EQ(DgbBlockingMRP(&r), 0);
  ASSERT_EQ(access(file.c_str(), R_OK), 0);

  dgbMRP back = {};
  std::string node_count;
  xth::at(300, [&] {
    preset_file(file.c_str());
    press("Import");
  });
  xth::at(900, [&] {
    // Read before Accept, so it shows that Import itself fills the dialog.
    node_count = VyxFieldGetText(item(4));
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingMRP(&back), 1);
  EXPECT_EQ(node_count, "5");
  expect_same_mesh(r, back);
  // An imported mesh takes the file's name as its own.
  EXPECT_STREQ(back.name, file.c_str());
  dgb_mrp_free_lists(&back);
  dgb_mrp_free_lists(&r);
  unlink(file.c_str());
}

TEST_F(DgbResMesh, ImportOfABadFileThenCancelLeavesTheRecord)
{
  std::string file = "dgb_resmesh_bad_" + std::to_string(getpid()) + ".mrp";
  FILE *f = fopen(file.c_str(), "w");
  // Material lines with no nodes or elements after them: the file opens, but no mesh can be made
  // from it.
  fputs("Material:  1  steel  ISOLE\nTEMP 0\n\n", f);
  fclose(f);
  dgbMRP r = sample();
  std::string before = image(r);
  std::string count;
  xth::at(300, [&] {
    preset_file(file.c_str());
    press("Import");
  });
  xth::at(900, [&] {
    count = VyxFieldGetText(item(4));
    press("Cancel");
  });
  StdoutCapture out;
  EXPECT_EQ(DgbBlockingMRP(&r), 0);
  std::string text = out.take();
  EXPECT_NE(text.find("MRP not created; no data in file\n"), std::string::npos) << text;
  // A failed import does not clear the dialog: the five nodes of the sample are still counted.
  EXPECT_EQ(count, "5");
  EXPECT_EQ(image(r), before);
  dgb_mrp_free_lists(&r);
  unlink(file.c_str());
}

TEST_F(DgbResMesh, ExportWithoutNodesAsksForNoFile)
{
  std::string file = "dgb_resmesh_keep_" + std::to_string(getpid()) + ".mrp";
  FILE *f = fopen(file.c_str(), "w");
  // Opening this file for writing would empty it, so the surviving text shows that Export stopped
  // before it opened the preset name.
  fputs("keep\n", f);
  fclose(f);
  dgbMRP r = {};
  std::vector<std::string> box;
  xth::at(300, [&] {
    preset_file(file.c_str());
    press("Export");
  });
  xth::at(900, [&] { acknowledge(&box); });
  xth::at(1300, [] { press("Cancel"); });
  StdoutCapture out;
  EXPECT_EQ(DgbBlockingMRP(&r), 0);
  out.take();
  EXPECT_EQ(box, std::vector<std::string>{"Nodes not defined"});
  f = fopen(file.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buf[16] = "";
  // A file that had been truncated would fail here, because fgets has nothing to read.
  ASSERT_TRUE(fgets(buf, sizeof buf, f));
  fclose(f);
  EXPECT_STREQ(buf, "keep\n");
  unlink(file.c_str());
}

TEST_F(DgbResMesh, AcceptedNameIsTheDialogsCopy)
{
  dgbMRP r = sample();
  xth::at(300, [] {
    VyxFieldSetText(item(2), "wing load");
    press("Accept");
  });
  ASSERT_EQ(DgbBlockingMRP(&r), 1);
  EXPECT_STREQ(r.name, "wing load");
  // The name lives past the field's next change, until the next call.
  xth::at(300, [&] {
    EXPECT_EQ(std::string(VyxFieldGetText(item(2))), "wing load");
    // Changing the field while r.name still points to the earlier text proves that the name is not
    // the field's own buffer.
    VyxFieldSetText(item(2), "other");
    EXPECT_STREQ(r.name, "wing load");
    press("Cancel");
  });
  EXPECT_EQ(DgbBlockingMRP(&r), 0);
  dgb_mrp_free_lists(&r);
}

} // namespace
