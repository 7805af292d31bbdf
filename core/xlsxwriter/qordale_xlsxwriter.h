/* What Qordale's build of libxlsxwriter (scripts/build-xlsxwriter.sh) adds to the library:
 *
 * - A read hook. While the workbook is saved, the library reads back its temporary files
 *   (the rows, then each part as it goes into the zip) with fread and nothing else. The hook
 *   sees every such read on the thread that set it, so a caller can follow the packing,
 *   which takes most of a large save, and stop it: a read the hook refuses returns nothing,
 *   and the library then gives up with an error.
 * - UTF-8 file names on Windows. Built by MSVC the library already takes UTF-8 names there
 *   (lxw_fopen, and the zip through minizip's iowin32); its MinGW build leaves that out and
 *   opens every file by an ANSI name, and its temporary files are opened by ANSI names under
 *   either compiler. Here every file the library opens by name, the temporary folder
 *   included, is opened through the wide-character CRT calls.
 *
 * The build force-includes this header into every source of the library with
 * QORDALE_BUILDING_XLSXWRITER defined, which turns the library's calls into calls of the
 * functions below; the library's own sources stay as Debian ships them. The build checks
 * that no object of the library calls the replaced functions directly any more. */
#ifndef QORDALE_XLSXWRITER_H
#define QORDALE_XLSXWRITER_H

#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#endif

/* Tells users of the headers that the library was built with these additions. */
#define QORDALE_XLSXWRITER_ADDITIONS 1

#ifdef __cplusplus
extern "C" {
#endif

/* Called after each fread of the library with what that read returned, in bytes. Returning
 * non-zero refuses the read: the library gets 0 bytes and no end of file. */
typedef int (*qordale_read_hook)(void* context, FILE* file, size_t bytes);

/* Sets the hook of the calling thread; NULL removes it. */
void qordale_set_read_hook(qordale_read_hook hook, void* context);

size_t qordale_fread(void* buffer, size_t size, size_t count, FILE* file);

#ifdef _WIN32
/* The narrow CRT calls, with `name` in UTF-8. Absolute names too long for the plain Win32
 * calls are passed in their \\?\ form. qordale_stat fills st_mode only. */
FILE* qordale_fopen(const char* name, const char* mode);
int qordale_open(const char* name, int flags, ...);
int qordale_stat(const char* name, struct stat* status);
int qordale_remove(const char* name);
#endif

#ifdef __cplusplus
}
#endif

#ifdef QORDALE_BUILDING_XLSXWRITER
#define fread qordale_fread
#ifdef _WIN32
#define fopen qordale_fopen
#define _open qordale_open
#define stat(name, status) qordale_stat(name, status)
#define remove qordale_remove
#endif
#endif

#endif
