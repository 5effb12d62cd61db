// The modal input and output file boxes at (150, 100), with one name buffer of 79 characters.
#include "Ugn/ugn_choosers.h"

#include <cstring>

#include "Ugn/ugn_modal_int.h"
#include "Uik/uik_global.h"
#include "Xtk/scrollbox.h"
#include "Xtk/xtk_host.h"

namespace {

constexpr size_t kNameMax = 79;
char name_buffer[kNameMax + 1];

void
file_chosen(Widget, XtPointer, XtPointer call)
{
  auto *r = static_cast<VyxScrollboxCallbackRec *>(call);
  if (r && r->list_position >= 0 && r->list_item) {
    if (std::strlen(r->list_item) > kNameMax) {
      // A cut name would open another file than the one chosen: the box stays up.
      if (uikglobal.gbl_message)
        uikglobal.gbl_message(Error, "File name too long (at most 79 characters)");
      return;
    }
    std::strcpy(name_buffer, r->list_item);
  } else {
    name_buffer[0] = '\0';
  }
  ugn_modal_answered = 1;
}

} // namespace

char *
BlockingFileBox(const char *extension)
{
  name_buffer[0] = '\0';
  if (!toplevel)
    return nullptr;
  Widget frame = ugn_modal_frame(150, 100, nullptr);
  Widget box = VyxFileSelect(frame, file_chosen, nullptr, extension);
  ugn_modal_run(frame, box);
  return name_buffer[0] ? name_buffer : nullptr;
}

char *
BlockingFileBoxOutput(const char *extension, const char *defname)
{
  name_buffer[0] = '\0';
  if (!toplevel)
    return nullptr;
  Widget frame = ugn_modal_frame(150, 100, nullptr);
  Widget box = VyxFileOutput(frame, file_chosen, nullptr, extension, defname);
  ugn_modal_run(frame, box);
  return name_buffer[0] ? name_buffer : nullptr;
}
