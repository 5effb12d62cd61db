# A cohesive surface made from the attribute page on a block with a crack patch read from a
# geometry file: the list window of the active surface with its default name, a side face
# added, the highlight with its Finish button, and the deletion that leaves
# "none selected".
menu Read Geometry File
file @DATA@/cracked_box.dat
menu Develop Model
menu Specify Attributes
menu Cohesive Surfaces
menu New Cohesive Surface
dialog Accept
window Current Cohesive Surface|CohesiveSurface_0
window Current Cohesive Surface|# of Faces: 0
menu Add Faces to Cohesive Surface
pick 1 0.5 0.75
button Finish
window Current Cohesive Surface|# of Faces: 1
menu Hilight Cohesive Surface
shot cohesive_highlight
button Finish
menu Delete Cohesive Surface
list 1
window Current Cohesive Surface|none selected
window Current Cohesive Surface|# of Faces: 0
menu return
menu return
