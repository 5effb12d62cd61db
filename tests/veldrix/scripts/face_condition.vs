# A face condition made from the boundary-condition page on a block with a crack patch read
# from a geometry file: added with its one layer, attached to two faces through the list of
# face conditions and the face picks, shown on one of them (its view with "Dismiss"), and
# detached from the other through the same list.
menu Read Geometry File
file @DATA@/cracked_box.dat
menu Develop Model
menu Specify Attributes
menu Boundary Conditions
menu New Boundary Condition/Face BCs
dialog Accept
dialog Accept
menu Attach Boundary Condition/Face BCs
list 1
pick 1 0.5 0.75
pick 0.5 0.5 1
button Finish
menu Show Boundary Condition/BCs on Face
pick 0.5 0.5 1
dialog Dismiss
menu Detach Boundary Condition/Face BCs
pick 1 0.5 0.75
button Finish
list 1
menu return
menu return
