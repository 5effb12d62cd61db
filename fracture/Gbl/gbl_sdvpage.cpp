// The edge subdivision page: hooks, the data box "ACTIVE SUBDIVISION DATA", the option
// commands, the display of one edge's subdivision and the one-segment subdivision.
// The topology kernel comes in with the interface: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_sdvpage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_hedit.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_sgquery.h"
#include "Ugn/ugn_choosers.h"
#include "Utl/utl_echo.h"

namespace {

// Keeps the current subdivision options in the program state and shows them in a list window.
// Every command that changes an option reads and writes the state through gbl_vldrcurr and then
// calls refresh_box, which formats the lines again and updates the window if it is open. The
// window is opened by the page's build-up and cancelled by its teardown, and batch runs never open
// one. Two commands work on edges instead: one reports an edge's current subdivision, the other
// sets picked edges to a single segment.
constexpr DspObj kSdvObject = 3;
constexpr int kBoxX = -300, kBoxY = 500;

/// The data box: its lines, each in a buffer sized for it, and its window.
struct SdvPage {
  char sdv_opt_msg[50];
  char lsdv_msg[50];
  char nsdv_msg[50];
  char ratio_msg[24];
  char seg0_msg[40];
  char seg1_msg[40];
  char sdv_bias_msg[50];
  // Seven lines and a closing null; the entries point into the buffers above, so they stay valid
  // as long as page does.
  char *msg_list[8];
  void *sdv_msg_box; ///< the list window while the page is open
};
// Static storage, because the list window is given pointers into it that must outlive the call. It
// starts zeroed, and a null sdv_msg_box means no window is open.
SdvPage page = {};

char box_title[] = "     ACTIVE SUBDIVISION DATA     ";

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, SRG, 0);
  gbl_vldrcurr(SET_SURFTYPE, SRG, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblSdvPage, 0);
}

/// The data box shows the options as they are now.
void
refresh_box()
{
  // The lines are formatted even without a window, so a box opened later starts from current text.
  gbl_bldmsg_sdv();
  if (page.sdv_msg_box && !batch_run)
    ModifyList(page.msg_list, &page.sdv_msg_box);
}

void
get_sizes(int sizes[2])
{
  // Preset to 1:1, so the sizes are defined even if the query leaves them unwritten.
  sizes[0] = sizes[1] = 1;
  gbl_vldrcurr(GET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
}

void
set_sizes(int first, int last)
{
  int sizes[2] = {first, last};
  gbl_vldrcurr(SET_SEG_SIZES, reinterpret_cast<intptr_t>(sizes), 0);
}

float
get_length()
{
  float len = 1.0f;
  gbl_vldrcurr(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
  return len;
}

void
set_length(float len)
{
  gbl_vldrcurr(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&len), 0);
}

// A keypad value truncated toward zero; values beyond the int range count as refused.
int
truncated(const float *value)
{
  // The negated range test also refuses NaN, and the bounds lie inside the int range so the
  // conversion is defined. 3.9 becomes 3; 0.7 becomes 0, which the callers refuse just like a null
  // pointer.
  if (!value || !(*value > -2.0e9f && *value < 2.0e9f))
    return 0;
  return int(*value);
}

} // namespace

char **
gbl_bldmsg_sdv(void)
{
  int sizes[2];
  get_sizes(sizes);
  const int opt = gbl_vldrcurr(GET_SDV_OPT, 0, 0);
  const int bias = gbl_vldrcurr(GET_SDV_BIAS, 0, 0);
  // The formatting is bounded by each buffer's size, so a very long number is cut off instead of
  // running into the next line's buffer.
  std::snprintf(page.sdv_opt_msg, sizeof page.sdv_opt_msg, "%s",
                opt == 0 ? "Subdivide into Number of Segments" : "Subdivide using Segment Length");
  std::snprintf(page.lsdv_msg, sizeof page.lsdv_msg, "Length of Subdivisions = %f",
                double(get_length()));
  std::snprintf(page.nsdv_msg, sizeof page.nsdv_msg, "Number of Subdivisions = %d",
                gbl_vldrcurr(GET_NUM_SEGS, 0, 0));
  std::snprintf(page.ratio_msg, sizeof page.ratio_msg, "%s", "Ratio between segments:");
  std::snprintf(page.seg0_msg, sizeof page.seg0_msg, "First segment = %d", sizes[0]);
  std::snprintf(page.seg1_msg, sizeof page.seg1_msg, "Last segment  = %d", sizes[1]);
  std::snprintf(page.sdv_bias_msg, sizeof page.sdv_bias_msg, "%s",
                bias == 1   ? "Center biased subdivision ratio"
                : bias == 2 ? "Ansys style subdivision ratio"
                            : "");
  char *lines[] = {page.sdv_opt_msg, page.lsdv_msg, page.nsdv_msg,     page.ratio_msg,
                   page.seg0_msg,    page.seg1_msg, page.sdv_bias_msg, nullptr};
  for (int i = 0; i < 8; i++)
    page.msg_list[i] = lines[i];
  // The same array is returned on every call, so the next call overwrites the text a caller still
  // holds.
  return page.msg_list;
}

void
gbl_bldup_sdvpage(void)
{
  if (model_loaded()) {
    gsw_UpdateDisplayableObject(kSdvObject);
    page_settings();
  }
  // The lines must be in place before SetupList takes them. This happens without a model too; only
  // the display and level settings need one.
  gbl_bldmsg_sdv();
  if (!batch_run && !page.sdv_msg_box)
    SetupList(kBoxX, kBoxY, box_title, page.msg_list, &page.sdv_msg_box);
}

int
gbl_trdwn_sdvpage(void)
{
  if (page.sdv_msg_box)
    CancelList(&page.sdv_msg_box);
  // Cleared so that the next build-up opens a new window and refresh_box leaves the old one alone.
  page.sdv_msg_box = nullptr;
  return 1;
}

int
gbl_avail_sdvpage(void)
{
  return gbl_mesh_pages_avail();
}

void
gbl_bldup_sdvcmd(void)
{
  gsw_UpdateDisplayableObject(kSdvObject);
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblSdvPage)
    page_settings();
}

int
gbl_set_numsdvs(float *value)
{
  const int n = truncated(value);
  // Refused before anything is stored, so a bad value leaves count and option as they were.
  if (n < 1)
    return 0;
  gbl_vldrcurr(SET_NUM_SEGS, n, 0);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  refresh_box();
  return 1;
}

int
gbl_set_lensdvs(void)
{
  static char label[] = "SEGMENT LENGTH";
  dgbFloatValue value{get_length(), label};
  // If the box returns 0, the current length is kept, but the option still switches to subdivision
  // by length. A value entered that is not positive returns 0 with nothing changed.
  float len = get_length();
  if (DgbBlockingFloatValue(&value)) {
    if (!(value.float_value > 0.0f))
      return 0;
    len = value.float_value;
  }
  gbl_vldrcurr(SET_SDV_OPT, 1, 0);
  set_length(len);
  // gbl_sdv_ve applies a bias only when subdividing by number, so none is left set in length mode.
  gbl_vldrcurr(SET_SDV_BIAS, 0, 0);
  refresh_box();
  return 1;
}

int
gbl_set_sdvratio(float *first, float *last)
{
  // Both values are cut to whole numbers and checked before either is stored: 2.7 and 5 give 2:5,
  // while 0.5 and 5 change nothing.
  const int f = truncated(first), l = truncated(last);
  if (f < 1 || l < 1)
    return 0;
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  set_sizes(f, l);
  refresh_box();
  return 1;
}

int
gbl_unit_sdvratio(void)
{
  int sizes[2];
  get_sizes(sizes);
  const int big = std::max(sizes[0], sizes[1]), small = std::min(sizes[0], sizes[1]);
  // Both sizes become the whole quotient of the larger by the smaller, so the ratio is 1 in every
  // case: 2:6 becomes 3:3 and 3:7 becomes 2:2. The test avoids dividing by zero.
  const int m = small > 0 ? big / small : 1;
  set_sizes(m, m);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  refresh_box();
  return 1;
}

int
gbl_1n_sdvratio(void)
{
  int sizes[2];
  get_sizes(sizes);
  // The larger size always ends up last, whichever way the ratio ran: both 6:2 and 2:6 become 1:6.
  set_sizes(1, std::max(sizes[0], sizes[1]));
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  refresh_box();
  return 1;
}

int
gbl_revert_sdvratio(void)
{
  int sizes[2];
  get_sizes(sizes);
  // Swapping the sizes turns the grading round: 1:4 becomes 4:1.
  set_sizes(sizes[1], sizes[0]);
  gbl_vldrcurr(SET_SDV_OPT, 0, 0);
  refresh_box();
  return 1;
}

int
gbl_sdv_db(void)
{
  int sizes[2];
  get_sizes(sizes);
  DgbSubDiv d{gbl_vldrcurr(GET_SDV_OPT, 0, 0),
              get_length(),
              gbl_vldrcurr(GET_NUM_SEGS, 0, 0),
              sizes[0],
              sizes[1],
              gbl_vldrcurr(GET_SDV_BIAS, 0, 0)};
  if (!DgbBlockingSubDiv(&d))
    return 0;
  // Option and bias are taken as they come, but a length, count or ratio that is not positive is
  // skipped on its own and keeps its old value, while the other fields are still stored.
  gbl_vldrcurr(SET_SDV_OPT, d.sdv_opt, 0);
  gbl_vldrcurr(SET_SDV_BIAS, d.bias, 0);
  if (d.len_sdv > 0.0f)
    set_length(d.len_sdv);
  if (d.n_sdv > 0)
    gbl_vldrcurr(SET_NUM_SEGS, d.n_sdv, 0);
  if (d.ratio_first > 0 && d.ratio_last > 0)
    set_sizes(d.ratio_first, d.ratio_last);
  refresh_box();
  return 1;
}

int
gbl_sdv_get_cur(EdgPnt *edge)
{
  if (!edge || !edge->edge || !edge->edge->a_ptr)
    return 0;
  const auto attr = reinterpret_cast<Sas_arg>(edge->edge->a_ptr);
  // The query answers through a pointer type: here the pointer's value is itself the count, while
  // for the ratio below it is the address of a float, with null shown as 1.
  const int n = int(reinterpret_cast<intptr_t>(sas_srg_edge(GET_NSEG_SE, attr, 0, 0, 0)));
  const auto *ratio = reinterpret_cast<const float *>(sas_srg_edge(GET_RATIO_SE, attr, 0, 0, 0));
  char line0[80], line1[80];
  std::snprintf(line0, sizeof line0, "%s", "Current edge subdivision data:");
  std::snprintf(line1, sizeof line1, "%d segments with ratio %f", n, double(ratio ? *ratio : 1.0f));
  const char *const lines[] = {line0, line1, nullptr};
  DgbBlockingMessage(lines, nullptr);
  refresh_box();
  return 1;
}

void
gbl_1sdv_ve(GblSbdvCol *data)
{
  if (!data || !data->sbdv_data)
    return;
  bool any = false;
  {
    GblKeepLevel keep;
    for (int i = 0; i < data->num_edges; i++) {
      Edge *e = reinterpret_cast<Edge *>(data->sbdv_data[i].edge);
      if (!e)
        continue;
      red_setmodel(SRG_MODEL);
      float one = 1.0f;
      // The kernel call stands left of the || on purpose: with any first, the edges after the
      // first success would be skipped.
      any = red_sdv_ve(e, 1, &one, 0) == 1 || any;
    }
  }
  if (any)
    gsw_BuildDisplayableObject(kSdvObject);
}

int
CompareUCoord(float *a, float *b)
{
  // Compares instead of subtracting, because a difference such as 0.3 would become 0 when returned
  // as an int. The result is the negative, zero or positive value that a sort into rising order
  // expects.
  return *a < *b ? -1 : *a > *b ? 1 : 0;
}
