# Provides the target qordale_xlsxwriter: the static libxlsxwriter that
# scripts/build-xlsxwriter.sh builds from Debian's source with the additions of
# core/xlsxwriter/qordale_xlsxwriter.*, natively or for mingw. The mingw build links Debian's static mingw zlib,
# so that the exe needs no DLL for either.
if(TARGET qordale_xlsxwriter)
  return()
endif()

if(WIN32)
  set(xlsxwriter_build i686)
else()
  set(xlsxwriter_build native)
endif()
set(QORDALE_XLSXWRITER_PREFIX "${PROJECT_SOURCE_DIR}/build/deps/xlsxwriter-${xlsxwriter_build}"
    CACHE PATH "Where scripts/build-xlsxwriter.sh installed libxlsxwriter")
set(xlsxwriter_library "${QORDALE_XLSXWRITER_PREFIX}/lib/libxlsxwriter.a")
if(NOT EXISTS "${xlsxwriter_library}")
  message(FATAL_ERROR "${xlsxwriter_library} is missing: run scripts/build-xlsxwriter.sh")
endif()

if(WIN32)
  # By its full name: the plain name "z" would find libz.dll.a, the import library.
  find_library(QORDALE_ZLIB_STATIC NAMES libz.a REQUIRED)
  set(xlsxwriter_zlib "${QORDALE_ZLIB_STATIC}")
else()
  find_package(ZLIB REQUIRED)
  set(xlsxwriter_zlib ZLIB::ZLIB)
endif()
add_library(qordale_xlsxwriter STATIC IMPORTED GLOBAL)
set_target_properties(qordale_xlsxwriter PROPERTIES
  IMPORTED_LOCATION "${xlsxwriter_library}"
  INTERFACE_INCLUDE_DIRECTORIES "${QORDALE_XLSXWRITER_PREFIX}/include"
  INTERFACE_LINK_LIBRARIES "${xlsxwriter_zlib}")
