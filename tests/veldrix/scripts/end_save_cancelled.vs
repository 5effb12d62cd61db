# "end" with save chosen and the output prompt cancelled keeps the program with its changed
# model, so that the next "end" asks again; "Accept" without saving then ends it (the last line
# is never reached).
menu Read Geometry File
file @DATA@/box.dat
menu end
dialog Accept|yes|binary (.fys)
file
expect Nothing was saved; the program goes on.
menu end
expect Database was changed.  To return to model Hit Cancel.
dialog Accept|no
expect the program has ended
