# "end" on a changed model asks first; "Cancel" keeps the program and its model. Once the
# model is written, "end" ends at once (the last line is never reached).
menu Read Geometry File
file @DATA@/box.dat
menu end
expect Database was changed.  To return to model Hit Cancel.
expect Program will end after saving the file if Accept is hit.
dialog Cancel
menu Write VELDRIX File
file m1
menu end
expect the program has ended
