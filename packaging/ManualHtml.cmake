# Turns a manual page into HTML with groff: cmake -DGROFF=... -DPAGE=... -DOUT=... -P this.
# The date groff stamps into its output is left out, so that one page makes one file.
execute_process(COMMAND ${GROFF} -man -Thtml -P-l -P-r ${PAGE}
                OUTPUT_VARIABLE html ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "groff could not turn ${PAGE} into HTML: ${errors}")
endif()
string(REGEX REPLACE "<!-- CreationDate: [^\n]*-->\n" "" html "${html}")
file(WRITE ${OUT} "${html}")
