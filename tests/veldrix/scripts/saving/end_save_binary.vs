# "end" on a changed model with save chosen writes the model file named in the prompt and ends.
# leaves: kept.fys
menu Read Geometry File
file @DATA@/../box.dat
menu end
dialog Accept|yes|binary (.fys)
file @OUT@/kept
expect the program has ended
