// A menu of the scripted runs' own, shown beside the first menu on request: commands over the
// program's collector buttons, face collector, scrolled list and keypad collector that say what
// they were given in the message area, so that scripts can drive those pieces before a page
// offers them, and one that shows an error message.
// The topology kernel comes in with the interpreters: the X headers first, their region renamed.
#include "Gsw/gsw_tdg.h"

#include "Main/test/vtest.h"

#include <cstdio>

#include "Col/col_keypad.h"
#include "Col/col_pick.h"
#include "Red/red_collect.h"
#include "Ugn/ugn_choosers.h"
#include "Ugn/ugn_hooks.h"
#include "Uik/uik_global.h"
#include "Uik/uik_interp.h"

namespace {

void
say(const char *format, double value)
{
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text);
}

int
collected_faces(gblFaceCollection *faces)
{
  say("Collected faces: %g", faces ? faces->num_faces : -1);
  return 1;
}

int
choose_entry()
{
  static char a[] = "first", b[] = "second", c[] = "third";
  static char *entries[] = {a, b, c, nullptr};
  say("Chosen entry: %g", BlockingScrollList(entries));
  return 1;
}

int
entered_value(float *value)
{
  say("Entered value: %g", value ? *value : -1);
  return 1;
}

void *button_handle = nullptr;

void
button_pressed(void *)
{
  say("Button pressed %g", 1);
  CancelButton(&button_handle);
}

/// A labelled collector button in the collectors' column, gone once pressed.
int
show_button()
{
  if (!button_handle) {
    static char label[] = "Check Button";
    SetupButton(-550, -150, label, button_pressed, &button_handle, nullptr);
  }
  return 1;
}

int
show_error()
{
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Error, "Checked error");
  return 1;
}

constexpr UikGenericRec kCommand = {Command};
const ColRec faces_arg[] = {{&HitNFaces, nullptr}};

UikCommandRec TitleCmd = {kCommand,        0,       nullptr, SetupIntrpts, CancelIntrpts,
                          "Player Checks", nullptr, nullptr};
UikCommandRec FacesCmd = {kCommand,
                          1,
                          uik_appl<collected_faces>,
                          SetupIntrpts,
                          CancelIntrpts,
                          "Collect Faces Check",
                          nullptr,
                          faces_arg};
UikCommandRec ListCmd = {
    kCommand, 0,      uik_appl<choose_entry>, SetupIntrpts, CancelIntrpts, "Choose Entry Check",
    nullptr,  nullptr};
const ColRec keypad_arg[] = {{&Keypad, nullptr}};
UikCommandRec KeypadCmd = {
    kCommand, 1,         uik_appl<entered_value>, SetupIntrpts, CancelIntrpts, "Enter Value Check",
    nullptr,  keypad_arg};
UikCommandRec ButtonCmd = {
    kCommand, 0,      uik_appl<show_button>, SetupIntrpts, CancelIntrpts, "Show Button Check",
    nullptr,  nullptr};

UikCommandRec ErrorCmd = {
    kCommand, 0,      uik_appl<show_error>, SetupIntrpts, CancelIntrpts, "Show Error Check",
    nullptr,  nullptr};

UikOptionRec TitleOpt = {&TitleCmd, nullptr, "PLAYER CHECKS", nullptr, nullptr};
UikOptionRec FacesOpt = {&FacesCmd, nullptr, "Collect Faces", nullptr, nullptr};
UikOptionRec ListOpt = {&ListCmd, nullptr, "Choose Entry", nullptr, nullptr};
UikOptionRec KeypadOpt = {&KeypadCmd, nullptr, "Enter Value", nullptr, nullptr};
UikOptionRec ButtonOpt = {&ButtonCmd, nullptr, "Show Button", nullptr, nullptr};
UikOptionRec ErrorOpt = {&ErrorCmd, nullptr, "Show Error", nullptr, nullptr};
UikOptionRec *const check_opts[] = {&TitleOpt,  &FacesOpt,  &ListOpt,
                                    &KeypadOpt, &ButtonOpt, &ErrorOpt};

UikClusterRec CheckMenu = {{Cluster}, 6,       nullptr,         nullptr, MenuRealize, MenuDestroy,
                           nullptr,   nullptr, "Player Checks", nullptr, check_opts};

} // namespace

void
vtest_open_checks()
{
  UikInterpClster(&CheckMenu, nullptr, nullptr);
}
