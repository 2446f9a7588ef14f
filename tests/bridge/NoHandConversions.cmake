# Fails when a front end converts paths or text by hand instead of through bridge/: Qt's
# local 8-bit conversions (qPrintable among them) are the system's code page on Windows,
# where our paths and texts are UTF-8. Run as cmake -DSOURCE_DIR=<root> -P <this file>.
set(pattern "(encodeName|decodeName|fromLocal8Bit|toLocal8Bit|qPrintable)")
set(found "")
foreach(folder ui app thumbnailer)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
      string(STRIP "${line}" line)
      string(APPEND found "  ${name}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Convert with bridge/PathText.h instead:\n${found}")
endif()
