# Reading over a model changed since it was written asks first; "Cancel" keeps the model.
menu Read Geometry File
file @DATA@/box.dat
menu Read Geometry File
dialog Cancel
menu Read VELDRIX File
dialog Ok
file @DATA@/missing.fys
