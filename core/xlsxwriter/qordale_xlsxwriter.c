/* The additions declared in qordale_xlsxwriter.h. Compiled without the force-included
 * redirections, so the calls below are the CRT's own. */
#include "qordale_xlsxwriter.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <fcntl.h>
#include <windows.h>
#endif

static _Thread_local qordale_read_hook current_hook;
static _Thread_local void* current_context;

void qordale_set_read_hook(qordale_read_hook hook, void* context) {
    current_hook = hook;
    current_context = context;
}

size_t qordale_fread(void* buffer, size_t size, size_t count, FILE* file) {
    size_t items = fread(buffer, size, count, file);
    if (current_hook && current_hook(current_context, file, items * size) != 0)
        return 0;
    return items;
}

#ifdef _WIN32

/* The UTF-16 form of a UTF-8 name, in memory the caller frees; NULL with errno set when the
 * name is not UTF-8. A long absolute name gets the \\?\ prefix, under which Windows takes
 * the name as it stands: separators must then be backslashes. */
static wchar_t* wide_name(const char* name) {
    static const wchar_t drive_prefix[] = L"\\\\?\\";
    static const wchar_t unc_prefix[] = L"\\\\?\\UNC";
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, NULL, 0);
    wchar_t* wide;
    const wchar_t* prefix = L"";
    size_t prefix_length, skip = 0, i;
    if (length == 0) {
        errno = EINVAL;
        return NULL;
    }
    /* 12 characters under MAX_PATH leave room for the 8.3 name CreateDirectory demands. */
    if (length > MAX_PATH - 12 && strncmp(name, "\\\\?\\", 4) != 0) {
        if (((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') && name[1] == ':' &&
            (name[2] == '\\' || name[2] == '/')) {
            prefix = drive_prefix;
        } else if ((name[0] == '\\' || name[0] == '/') && (name[1] == '\\' || name[1] == '/') &&
                   name[2] != '.' && name[2] != '?') {
            prefix = unc_prefix;
            skip = 1; /* \\server\share becomes \\?\UNC\server\share */
        }
    }
    prefix_length = wcslen(prefix);
    wide = malloc((prefix_length + (size_t)length) * sizeof(wchar_t));
    if (!wide) {
        errno = ENOMEM;
        return NULL;
    }
    wcscpy(wide, prefix);
    MultiByteToWideChar(CP_UTF8, 0, name + skip, -1, wide + prefix_length, length - (int)skip);
    if (prefix_length > 0) {
        for (i = prefix_length; wide[i]; i++) {
            if (wide[i] == L'/')
                wide[i] = L'\\';
        }
    }
    return wide;
}

FILE* qordale_fopen(const char* name, const char* mode) {
    wchar_t wide_mode[8];
    wchar_t* wide;
    FILE* file;
    size_t i;
    for (i = 0; mode[i] && i + 1 < sizeof wide_mode / sizeof wide_mode[0]; i++)
        wide_mode[i] = (wchar_t)(unsigned char)mode[i];
    wide_mode[i] = L'\0';
    wide = wide_name(name);
    if (!wide)
        return NULL;
    file = _wfopen(wide, wide_mode);
    free(wide);
    return file;
}

int qordale_open(const char* name, int flags, ...) {
    int permissions = 0;
    int descriptor;
    wchar_t* wide;
    if (flags & _O_CREAT) {
        va_list arguments;
        va_start(arguments, flags);
        permissions = va_arg(arguments, int);
        va_end(arguments);
    }
    wide = wide_name(name);
    if (!wide)
        return -1;
    descriptor = _wopen(wide, flags, permissions);
    free(wide);
    return descriptor;
}

int qordale_stat(const char* name, struct stat* status) {
    DWORD attributes;
    wchar_t* wide = wide_name(name);
    if (!wide)
        return -1;
    attributes = GetFileAttributesW(wide);
    free(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = ENOENT;
        return -1;
    }
    memset(status, 0, sizeof *status);
    status->st_mode = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? _S_IFDIR : _S_IFREG;
    return 0;
}

int qordale_remove(const char* name) {
    int result;
    wchar_t* wide = wide_name(name);
    if (!wide)
        return -1;
    result = _wremove(wide);
    free(wide);
    return result;
}

#endif
