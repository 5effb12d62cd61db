# A part-through crack put into a block with a slot line across its top face, read from a
# geometry file: three mouth edges picked on the three-D crack page (so the chain's two inner
# vertices are the corners), the proposed straight front between the tips drawn and accepted,
# and the mouth then shown in the crack colour. The model is written, read back with its crack
# and written again in each form, the crack still shown after each read; the crack is then
# deleted by a pick on its edge, which gives the edge its own colour back. (The writes are not
# compared: the crack table stores the crack object's handle of the session that wrote it.)
# leaves: m2.fys
# leaves: a2.afys
# holds: a2.afys ThreeDCrack_0
menu Read Geometry File
file @DATA@/../slot_box.dat
menu Develop Model
menu Modify Geometry
menu Nucleate/Delete Cracks
menu Three-D Cracks
# The slot line left of x = 0.7 and right of it, both in the edge colour.
probe 200 603 f29902
probe 450 603 f29902
menu Part-Thru Crack
expect First specify the lines that form the crack edge line
pick 0.1 0.5 1
pick 0.325 0.5 1
pick 0.575 0.5 1
button Finish
expect select a point on the normal to this line.
# The proposed front from one tip to the other, over the mouth in this view from above.
probe 200 603 ff0000
shot part_thru_front
pick 0.1 0.5 1
# The crack's mouth in the crack colour; the rest of the slot line stays an ordinary edge.
probe 200 603 f8f7f7
probe 450 603 f29902
shot part_thru_crack
menu return
menu return
menu return
menu return
menu Write VELDRIX File
file @OUT@/m1
menu Read VELDRIX File
file @OUT@/m1.fys
probe 200 603 f8f7f7
menu Write VELDRIX File
file @OUT@/m2
menu Write VELDRIX ASCII File
file @OUT@/a1
menu Read VELDRIX Ascii File
file @OUT@/a1.afys
probe 200 603 f8f7f7
menu Write VELDRIX ASCII File
file @OUT@/a2
menu Develop Model
menu Modify Geometry
menu Nucleate/Delete Cracks
# The model's one crack front is taken without a pick: the front region's dialog comes up.
menu Three-D Cracks
menu Add Front Region
dialog Cancel
menu return
menu Delete Crack
expect Select an edge on the crack front.
pick 0.1 0.5 1
probe 200 603 f29902
menu return
menu return
menu return
# Written so that the program ends without asking about unsaved changes.
menu Write VELDRIX ASCII File
file @OUT@/a3
menu end
