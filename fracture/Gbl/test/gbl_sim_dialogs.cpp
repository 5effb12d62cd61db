// Scripted dialogs, lists and messages for the tests of the simulation pages.
// The X headers of the list windows first, with their region type renamed.
#include "Gsw/gsw_tdg.h"

#include "Gbl/test/gbl_sim_dialogs.h"

#include <cstring>

#include "Dgb/dgb_Message.h"
#include "Dgb/dgb_value.h"
#include "Host/host_pending.h"
#include "Ugn/ugn_choosers.h"

namespace gst {

// Stands in for the blocking dialogs, lists and message boxes of the simulation pages, so that
// page code runs without a user. One global script holds both sides: a test fills its queues and
// callbacks, the page calls a dialog as usual, and that function answers from the script, in many
// cases after noting what it was shown. A spent queue or an unset callback gives the cancel value,
// or button 0 for a message, so no call waits for input. The script outlives a test, so reset()
// has to run between tests.
Script script;

// Declared ahead because reset() installs it as the hook, while its body needs the helpers defined
// further down.
int record_message(const char *const *lines, const char *const *labels);

void
reset()
{
  // A fresh Script also drops the callbacks, which may hold references to locals of a test that
  // has ended.
  script = Script();
  host_dialog = HostDialogRecord{};
  // Has to follow the assignment above, which would otherwise wipe the hook.
  host_dialog.message_hook = record_message;
}

} // namespace gst

using gst::script;

namespace {

// Copies a null-terminated array, so the record stays valid when the caller reuses its strings; a
// null array gives an empty list.
std::vector<std::string>
strings(const char *const *p)
{
  std::vector<std::string> out;
  for (; p && *p; p++)
    out.emplace_back(*p);
  return out;
}

// The caller passes the answer for a spent queue: 0 for messages, -1 for lists. With {2} queued, a
// list call gets 2 and the next one -1.
int
pop(std::deque<int> &q, int empty)
{
  if (q.empty())
    return empty;
  const int v = q.front();
  q.pop_front();
  return v;
}

// A name buffer that outlives the dialog call, as the real dialogs' own copies do.
char answered_name[80];

// Shared by the dialogs that propose a name. The proposal is noted before the answer is looked up,
// so a cancelled dialog still leaves its trace in proposals.
template <class R>
int
new_entry(R *r, bool layers)
{
  script.proposals.emplace_back(r->name ? r->name : "");
  if (script.news.empty())
    return 0;
  gst::NewAnswer a = script.news.front();
  script.news.pop_front();
  if (!a.accept)
    return 0;
  // An empty answer keeps the proposal; names over 79 characters are cut. The next accepted entry
  // overwrites this buffer.
  std::snprintf(answered_name, sizeof answered_name, "%s",
                a.name.empty() ? (r->name ? r->name : "") : a.name.c_str());
  r->name = answered_name;
  // The set record goes through this template too, so the layer count is only compiled in for
  // records that have one.
  if constexpr (requires { r->num_layers; })
    if (layers && a.layers > 0)
      r->num_layers = a.layers;
  return 1;
}

} // namespace

// With no answer queued this returns 0, the first button, which is "Yes" in a Yes/No message.
int
gst::record_message(const char *const *lines, const char *const *labels)
{
  script.messages.push_back(strings(lines));
  script.buttons.push_back(strings(labels));
  return pop(script.message_answers, 0);
}

int
BlockingScrollList(char **entries)
{
  script.scrolls.push_back(strings(entries));
  return pop(script.scroll, -1);
}

int
DgbBlockingList(dgbList *list)
{
  script.list_titles.emplace_back(list->title ? list->title : "");
  script.list_items.push_back(strings(list->items));
  const int pick = pop(script.list_picks, -1);
  // A cancel leaves list->pick as the caller set it.
  if (pick < 0)
    return 0;
  list->pick = pick;
  return 1;
}

int
DgbBlockingNewFaceBC(dgbBCface *bc)
{
  return new_entry(bc, true);
}
int
DgbBlockingNewEdgeBC(dgbBCedge *bc)
{
  return new_entry(bc, true);
}
int
DgbBlockingNewVertBC(dgbBCvt *bc)
{
  return new_entry(bc, true);
}
int
DgbBlockingNewModelBC(dgbBCmodel *bc)
{
  return new_entry(bc, false);
}
int
DgbBlockingBCSet(dgbBCSet *set)
{
  return new_entry(set, false);
}

// The page's update function is handed on, so a callback can turn layers as a user would.
int
DgbBlockingFaceBC(dgbBCface *bc, int layer, int n, DgbBCFaceUpdate update)
{
  return script.face_edit ? script.face_edit(bc, layer, n, update) : 0;
}
int
DgbBlockingEdgeBC(dgbBCedge *bc, int layer, int n, DgbBCEdgeUpdate update)
{
  return script.edge_edit ? script.edge_edit(bc, layer, n, update) : 0;
}
int
DgbBlockingVertBC(dgbBCvt *bc, int layer, int n, DgbBCVertUpdate update)
{
  return script.vert_edit ? script.vert_edit(bc, layer, n, update) : 0;
}
int
DgbBlockingModelBC(dgbBCmodel *bc, DgbBCModelUpdate update)
{
  return script.model_edit ? script.model_edit(bc, update) : 0;
}

// Returns 0 whatever the callback does, since a show dialog has nothing to accept.
int
DgbBlockingShowFaceBC(dgbBCface *bc, int layer, int n, DgbBCFaceUpdate update)
{
  script.shown.emplace_back(bc->name ? bc->name : "");
  if (script.face_show)
    script.face_show(bc, layer, n, update);
  return 0;
}
int
DgbBlockingShowEdgeBC(dgbBCedge *bc, int, int, DgbBCEdgeUpdate)
{
  script.shown.emplace_back(bc->name ? bc->name : "");
  return 0;
}
int
DgbBlockingShowVertBC(dgbBCvt *bc, int, int, DgbBCVertUpdate)
{
  script.shown.emplace_back(bc->name ? bc->name : "");
  return 0;
}
int
DgbBlockingShowModelBC(dgbBCmodel *bc, DgbBCModelUpdate)
{
  script.shown.emplace_back(bc->name ? bc->name : "");
  return 0;
}

void
DgbBCshow(void)
{
  script.bcshow_calls++;
}

int
DgbBlockingMRP(dgbMRP *mrp)
{
  return script.mrp_dialog ? script.mrp_dialog(mrp) : 0;
}

int
DgbBlockingAddMP(dgbMP *mp)
{
  return script.add_mp ? script.add_mp(mp) : 0;
}

int
DgbBlockingEditMP(dgbMP *mp)
{
  return script.edit_mp ? script.edit_mp(mp) : 0;
}

// A list window's handle is its index in the script's record, plus one.
Widget
SetupList(int, int, char *title, char **items, void **handle)
{
  script.box_titles.emplace_back(title ? title : "");
  script.box_lines.push_back(strings(items));
  script.live_boxes++;
  *handle = reinterpret_cast<void *>(script.box_titles.size());
  return nullptr;
}

void
ModifyList(char **items, void **handle)
{
  // Handle 2 addresses box_lines[1]; a null handle or one past the record changes nothing. The new
  // lines replace the old, so the record holds the latest contents.
  const size_t i = reinterpret_cast<size_t>(*handle);
  if (i >= 1 && i <= script.box_lines.size())
    script.box_lines[i - 1] = strings(items);
}

// Clearing the handle makes a second cancel harmless to the count. The titles and lines stay, so
// the indices of other handles remain right.
void
CancelList(void **handle)
{
  if (*handle)
    script.live_boxes--;
  *handle = nullptr;
}

int
DgbBlockingCoordSys(dgbCoordSys *cs)
{
  return script.cs_dialog ? script.cs_dialog(cs) : 0;
}

int
DgbBlockingNewGP(dgbGP *gp)
{
  return new_entry(gp, true);
}

int
DgbBlockingGP(dgbGP *gp, int layer, int num_layers, DgbGPUpdate update)
{
  return script.gp_edit ? script.gp_edit(gp, layer, num_layers, update) : 0;
}

int
DgbBlockingSpring(dgbSpring *spring)
{
  return script.spring_dialog ? script.spring_dialog(spring) : 0;
}

int
DgbBlockingSpdSheet(dgbSpdSheet *sheet)
{
  return script.sheet_dialog ? script.sheet_dialog(sheet) : 0;
}

int
DgbBlockingRotation(float *angle)
{
  // Noted before the answer overwrites the same float.
  script.rotation_presets.push_back(*angle);
  if (script.rotations.empty())
    return 0;
  *angle = script.rotations.front();
  script.rotations.pop_front();
  return 1;
}

int
DgbBlockingCohSurf(dgbCohSurf *cs)
{
  script.cohsurf_shown.emplace_back(cs->name ? cs->name : "");
  if (script.cohsurf_names.empty())
    return 0;
  // Static, because cs->name still points here after the return.
  static char name[64];
  const std::string answer = script.cohsurf_names.front();
  script.cohsurf_names.pop_front();
  if (!answer.empty()) {
    std::snprintf(name, sizeof name, "%s", answer.c_str());
    cs->name = name;
  }
  return 1;
}
