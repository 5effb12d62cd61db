# A wait for a file fails at once when an error message was shown since the step before it: the
# command that would write the file has stopped (waiting on would take the step's whole time).
# fails: line 5: wait 600 never.afys: an error message was shown while the file was awaited:.*Checked error
menu Show Error
wait 600 never.afys
