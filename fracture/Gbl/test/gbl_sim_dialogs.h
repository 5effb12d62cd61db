#ifndef GBL_SIM_DIALOGS_H
#define GBL_SIM_DIALOGS_H

// Scripted dialogs, lists and messages for the tests of the simulation pages: every call is
// recorded, and each answers from its queue (an empty queue cancels).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_MP.h"
#include "Dgb/dgb_MRP.h"
#include "Dgb/dgb_bc.h"
#include "Dgb/dgb_csys.h"
#include "Dgb/dgb_spring.h"

namespace gst {

/// The answer of a new-entry or set dialog: accept, the name to write (empty: keep the
/// proposal) and the layer count (0: keep).
struct NewAnswer {
  bool accept = true;
  std::string name;
  int layers = 0;
};

struct Script {
  std::deque<int> scroll;                         ///< 0-based picks, -1 cancel
  std::vector<std::vector<std::string>> scrolls;  ///< the lists shown
  std::deque<int> message_answers;                ///< buttons pressed (default 0)
  std::vector<std::vector<std::string>> messages; ///< lines of each message
  std::vector<std::vector<std::string>> buttons;  ///< buttons of each message
  std::deque<NewAnswer> news;                     ///< new-entry and set dialogs
  std::vector<std::string> proposals;             ///< names they were opened with
  std::deque<int> list_picks;                     ///< list dialog picks, -1 cancel
  std::vector<std::string> list_titles;
  std::vector<std::vector<std::string>> list_items;
  std::function<int(dgbBCface *, int, int, DgbBCFaceUpdate)> face_edit;
  std::function<int(dgbBCedge *, int, int, DgbBCEdgeUpdate)> edge_edit;
  std::function<int(dgbBCvt *, int, int, DgbBCVertUpdate)> vert_edit;
  std::function<int(dgbBCmodel *, DgbBCModelUpdate)> model_edit;
  std::function<void(dgbBCface *, int, int, DgbBCFaceUpdate)> face_show;
  std::vector<std::string> shown; ///< names of the entries the show dialogs opened on
  std::function<int(dgbMRP *)> mrp_dialog;
  int bcshow_calls = 0;
  std::function<int(dgbMP *)> add_mp;  ///< the material chooser (unset: cancel)
  std::function<int(dgbMP *)> edit_mp; ///< the material dialog (unset: cancel)
  /// The list windows shown: title and lines of each, in order of set-up; live ones only.
  std::vector<std::string> box_titles;
  std::vector<std::vector<std::string>> box_lines;
  int live_boxes = 0;
  std::function<int(dgbCoordSys *)> cs_dialog; ///< the coordinate-system dialog (unset: cancel)
  std::function<int(dgbGP *, int, int, DgbGPUpdate)> gp_edit; ///< the property dialog
  std::function<int(dgbSpring *)> spring_dialog;              ///< unset: cancel
  std::deque<std::string> cohsurf_names;          ///< the cohesive-surface dialog accepts with each
                                                  ///< ("" keeps the name; empty queue: cancel)
  std::vector<std::string> cohsurf_shown;         ///< the names it was opened with
  std::deque<float> rotations;                    ///< angles entered (empty: cancel)
  std::vector<float> rotation_presets;            ///< angles the rotation dialog showed
  std::function<int(dgbSpdSheet *)> sheet_dialog; ///< unset: cancel
};
extern Script script;

/// Empties the script.
void reset();

} // namespace gst

#endif
