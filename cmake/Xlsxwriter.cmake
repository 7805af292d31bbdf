# Provides the target qordale_xlsxwriter: Debian's libxlsxwriter-dev natively; for Windows the
# static library that scripts/build-xlsxwriter.sh cross-builds, with Debian's static mingw
# zlib, so that the exe needs no DLL for either.
if(TARGET qordale_xlsxwriter)
  return()
endif()

if(WIN32)
  set(QORDALE_XLSXWRITER_PREFIX "${PROJECT_SOURCE_DIR}/build/deps/xlsxwriter-i686"
      CACHE PATH "Where scripts/build-xlsxwriter.sh installed the static mingw libxlsxwriter")
  set(xlsxwriter_library "${QORDALE_XLSXWRITER_PREFIX}/lib/libxlsxwriter.a")
  if(NOT EXISTS "${xlsxwriter_library}")
    message(FATAL_ERROR "${xlsxwriter_library} is missing: run scripts/build-xlsxwriter.sh")
  endif()
  # By its full name: the plain name "z" would find libz.dll.a, the import library.
  find_library(QORDALE_ZLIB_STATIC NAMES libz.a REQUIRED)
  add_library(qordale_xlsxwriter STATIC IMPORTED GLOBAL)
  set_target_properties(qordale_xlsxwriter PROPERTIES
    IMPORTED_LOCATION "${xlsxwriter_library}"
    INTERFACE_INCLUDE_DIRECTORIES "${QORDALE_XLSXWRITER_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${QORDALE_ZLIB_STATIC}")
else()
  find_path(QORDALE_XLSXWRITER_INCLUDE_DIR xlsxwriter.h REQUIRED)
  find_library(QORDALE_XLSXWRITER_LIBRARY xlsxwriter REQUIRED)
  add_library(qordale_xlsxwriter UNKNOWN IMPORTED GLOBAL)
  set_target_properties(qordale_xlsxwriter PROPERTIES
    IMPORTED_LOCATION "${QORDALE_XLSXWRITER_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QORDALE_XLSXWRITER_INCLUDE_DIR}")
endif()
