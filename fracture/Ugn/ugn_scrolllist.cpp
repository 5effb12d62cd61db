// The modal scrolled list at (300, 250).
#include "Ugn/ugn_choosers.h"

#include "Ugn/ugn_modal_int.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

namespace {

// Shows a list and waits for one choice: list_chosen stores the position here and raises
// ugn_modal_answered, which ends ugn_modal_run, and BlockingScrollList returns it. -1 means no
// valid choice or no display.
int list_position = -1;

void
list_chosen(Widget, XtPointer, XtPointer call)
{
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  list_position = (r && r->list_position >= 0 && r->list_item) ? r->list_position : -1;
  ugn_modal_answered = 1;
}

} // namespace

int
BlockingScrollList(char **options)
{
  list_position = -1;
  if (!toplevel)
    return -1;
  Widget frame = ugn_modal_frame(300, 250, options);
  Widget box = VyxListSelect(frame, list_chosen, nullptr, options);
  ugn_modal_run(frame, box);
  return list_position;
}
