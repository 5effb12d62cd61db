#ifndef ZR_MAIN_FILEZAR_H
#define ZR_MAIN_FILEZAR_H

// The handlers of the ASCII model script and the value readers they use. One read at a time:
// ZarStartRead (model), ParseFile, ZarEndRead. New items go to the innermost open group, or to
// the model; groups nest at most 99 deep.

#include "Main/parser.h"

#include "Geo/geo_pick.h"
#include "Odcp/odc_defs.h"

#include <cstddef>

/// A coordinate of the script: three floats.
typedef GeoCoord ZarCoord;

/// Starts a read into model: version 0, no open group.
void ZarStartRead(OdcObject model);
/// Ends the read: groups left open are closed.
void ZarEndRead(void);

/// "define KIND NAME = VALUES" or "define KIND = VALUES" (a generated name): 1 or 0.
int ZarCmdDefine(ZarModel model, int argc, char **argv);
/// "configure ..." of the name generation and the script version: 1 or 0.
int ZarCmdConfigure(ZarModel model, int argc, char **argv);
/// "display": draws the model when it has a window; always 1.
int ZarCmdDisplay(ZarModel model, int argc, char **argv);
/// "group start [NAME]" and "group end": 1 or 0.
int ZarCmdGroup(ZarModel model, int argc, char **argv);

/// Three numbers, or the name of a point of the model (its location): 1 with *out, else 0.
int ZarGetCoord(OdcObject model, const char *word, ZarCoord *out);
/// A brace word of coordinates: 1 with the count and the coordinates, which lie in the
/// reader's own buffer until the next list is read; else 0.
int ZarGetCoordList(OdcObject model, const char *word, int *count, ZarCoord **coords);
/// Pairs "{name value}" set as string attributes of obj: 1, or 0 at the first item that is no
/// pair (the pairs before it stay set).
int ZarSetAttList(OdcObject obj, const char *word);

/// Digits, blanks and tabs only, as a decimal int: 1 with *out, else 0.
int GetInt(const char *word, int *out);
/// Digits, blanks, tabs, signs, points and exponent letters only, read whole: 1 with *out.
int GetDouble(const char *word, double *out);
/// The last blank-separated piece of word (cut in place) into out (cap bytes, cut to fit).
int GetString(char *word, char *out, size_t cap);
/// The blank-separated pieces of word (cut in place) as ints, at most cap stored, *count every
/// piece; 0 when a piece is no integer.
int GetIntList(char *word, int cap, int *count, int *ints);

#endif
