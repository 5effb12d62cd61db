# The noerror step fails a run in which an error message was shown, and names it.
# fails: line 5: noerror : error messages were shown:.*Checked error
menu Show Error
expect Checked error
noerror
