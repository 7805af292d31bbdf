#include "WorkbookWriterLibrary.h"

#include "ZipDirectory.h"

#include <qordale_xlsxwriter.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

// The workarounds below and the uses of sheet->optimize_tmpfile were written against this
// version; another one may have fixed what they work around, or moved what they touch.
static_assert(LXW_VERSION_ID == 114, "written against libxlsxwriter 1.1.4: review this adapter");
#if !defined(QORDALE_XLSXWRITER_ADDITIONS)
#error "needs the libxlsxwriter that scripts/build-xlsxwriter.sh builds"
#endif

namespace qordale {

namespace {

namespace fs = std::filesystem;

constexpr char kColumnLetters[] = "ABCDE";
constexpr char kSheetPart[] = "xl/worksheets/sheet1.xml";
static_assert(sizeof kColumnLetters - 1 == kSongColumnCount);
// What the library reads back while saving, beyond the rows it copies into the worksheet
// and then packs: the worksheet's head and tail and the workbook's other parts, about 13 KB.
constexpr std::int64_t kOtherPartsBytes = 16 * 1024;

// On Windows this build of the library takes UTF-8 names; elsewhere names are bytes.
std::string LibraryName(const fs::path& path) {
#ifdef _WIN32
    const std::u8string name = path.u8string();
    return std::string(reinterpret_cast<const char*>(name.data()), name.size());
#else
    return path.native();
#endif
}

std::int64_t FilePosition(std::FILE* file) {
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

// The library leaves the system's reason in errno when a file could not be made or written.
std::string LibraryReason(lxw_error error, int systemError) {
    std::string reason = lxw_strerror(error);
    if (systemError != 0)
        reason += std::string(" (") + std::strerror(systemError) + ")";
    return reason;
}

std::string SystemReason(const char* fallback, int systemError) {
    return systemError != 0 ? std::strerror(systemError) : fallback;
}

// A write of the library's that failed without its noticing left its stream in error, and
// errno as the failure left it. A full disk is what fails writes to a file the library made:
// so it is taken to be when errno says nothing (0), or nothing of a write (EINVAL, which
// msvcrt gives for a Windows error it has no errno for, and wine's CRT for a short write).
int FailedWriteError(int systemError) {
    return systemError != 0 && systemError != EINVAL ? systemError : ENOSPC;
}

WorkbookError TemporaryFileError(std::string what, std::string reason, int systemError) {
    return WorkbookError{WorkbookFailure::kWorkbook, std::move(what), std::move(reason),
                         WorkbookPlace::kTemporaryFolder, systemError};
}

// Where each of the library's errors lies, and the errno it comes down to; the library
// leaves the system's in errno when a file could not be made or written.
WorkbookError LibraryError(std::string what, lxw_error error, int systemError) {
    WorkbookError result{WorkbookFailure::kWorkbook, std::move(what),
                         LibraryReason(error, systemError), WorkbookPlace::kFile, systemError};
    if (error == LXW_ERROR_CREATING_TMPFILE)
        result.place = WorkbookPlace::kTemporaryFolder;
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED)
        result.systemError = ENOMEM;
    return result;
}

void RemoveFile(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool IsHexDigit(char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
}

// The library writes these control characters as _xHHHH_, so one of them closes a
// preceding "_xHHHH" just as a literal "_" does.
bool IsWrittenAsEscape(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 && byte != '\t' && byte != '\n';
}

bool IsLiteralEscapeAt(const std::string& text, std::size_t at) {
    if (text.size() - at < 7)
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        if (!IsHexDigit(text[i]))
            return false;
    }
    return text[at + 6] == '_' || IsWrittenAsEscape(text[at + 6]);
}

// Readers take "_xHHHH_" in a worksheet text for the character HHHH (that is how CR is
// written), and libxlsxwriter 1.1.4 passes such a sequence through as it is. Like Excel, write
// the underscore of a literal one as "_x005F_" so that the text reads back unchanged.
const std::string& EscapeLiteralEscapes(const std::string& text, std::string& scratch) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos)
        return text;
    bool escaped = false;
    std::size_t copied = 0;
    for (; at != std::string::npos; at = text.find("_x", at + 1)) {
        if (!IsLiteralEscapeAt(text, at))
            continue;
        if (!escaped)
            scratch.clear();
        escaped = true;
        scratch.append(text, copied, at - copied);
        scratch += "_x005F";  // the text's own "_" follows and closes it
        copied = at;
    }
    if (!escaped)
        return text;
    scratch.append(text, copied);
    return scratch;
}

// libxlsxwriter 1.1.4 checks none of its writes to temporary files: not the rows as they
// go to one, nor their copy into another when the workbook is saved. A full disk would give a
// worksheet cut short without a word, so the rows' file is checked before saving, and the
// saved worksheet must be no shorter than the rows it was copied from.
std::optional<WorkbookError> CheckRowsStored(std::FILE* rows) {
    errno = 0;
    if (std::fflush(rows) == 0 && !std::ferror(rows))
        return std::nullopt;
    const int systemError = errno;
    return TemporaryFileError("writing the rows to a temporary file",
                              SystemReason("a write failed; is the disk full?", systemError),
                              FailedWriteError(systemError));
}

std::optional<WorkbookError> CheckSavedSheet(const fs::path& path, std::int64_t rowBytes) {
    const std::optional<std::uint32_t> saved = ZipEntrySize(path, kSheetPart);
    if (!saved) {
        return WorkbookError{WorkbookFailure::kWorkbook, "checking the saved workbook",
                             "its worksheet cannot be found in it"};
    }
    if (*saved < rowBytes) {
        // Only a write to the worksheet's temporary copy can cut it short unnoticed.
        return TemporaryFileError("saving the workbook",
                                  "the worksheet was cut short; is the disk full?", ENOSPC);
    }
    return std::nullopt;
}

// Follows the library's reads while it saves (see qordale_xlsxwriter.h): it copies the rows
// into the worksheet's part, then reads each part back into the zip.
struct Packing {
    Packing(const LibraryWorkbook::PackingProgress& onProgress, const std::stop_token& stop,
            std::int64_t total, lxw_worksheet* sheet)
        : onProgress(onProgress),
          stop(stop),
          total(total),
          sheet(sheet),
          rows(sheet->optimize_tmpfile) {}

    const LibraryWorkbook::PackingProgress& onProgress;
    const std::stop_token& stop;
    std::int64_t total;
    // While the rows are copied from their file into sheet->file, the worksheet's part, the
    // copy's writes are watched: the library does not check them.
    lxw_worksheet* sheet;
    std::FILE* rows;  // null once the copy has read the last of them, and closed them
    bool refused = false;
    std::int64_t done = 0;
    int copyError = 0;           // errno of a failed write of the copy
    std::exception_ptr failure;  // from the callback, which must not unwind through C
};

// Refuses the copy's next read once one of its writes failed, so that the save ends at the
// first write that fails rather than after packing a worksheet cut short.
bool CopyWriteFailed(Packing& packing, std::FILE* file, std::size_t bytes) {
    if (packing.rows == nullptr || file != packing.rows)
        return false;
    const int systemError = errno;
    if (std::ferror(packing.sheet->file)) {
        packing.copyError = FailedWriteError(systemError);
        packing.rows = nullptr;
        return true;
    }
    if (bytes == 0)
        packing.rows = nullptr;  // the end: the library closes the file, whose address may recur
    return false;
}

int OnLibraryRead(void* context, std::FILE* file, std::size_t bytes) {
    Packing& packing = *static_cast<Packing*>(context);
    if (packing.refused)
        return 1;
    if (CopyWriteFailed(packing, file, bytes)) {
        packing.refused = true;
        return 1;
    }
    try {
        if (packing.stop.stop_requested()) {
            packing.refused = true;
            return 1;
        }
        packing.done += static_cast<std::int64_t>(bytes);
        if (packing.onProgress)
            packing.onProgress(std::min(packing.done, packing.total - 1), packing.total);
    } catch (...) {
        packing.failure = std::current_exception();
        packing.refused = true;
        return 1;
    }
    return 0;
}

class ReadHook {
  public:
    explicit ReadHook(Packing& packing) { qordale_set_read_hook(OnLibraryRead, &packing); }
    ReadHook(const ReadHook&) = delete;
    ReadHook& operator=(const ReadHook&) = delete;
    ~ReadHook() { qordale_set_read_hook(nullptr, nullptr); }
};

}  // namespace

std::string WorksheetCellName(int row, int column) {
    return kColumnLetters[column] + std::to_string(row + 1);
}

LibraryWorkbook::~LibraryWorkbook() {
    Drop();
}

// libxlsxwriter 1.1.4 has no call that drops a workbook: freeing one leaves the rows'
// temporary file open, and closing one saves it. The file is closed here, which deletes it
// (it is unlinked on POSIX, opened as temporary on Windows), and nothing was written at the
// workbook's path yet.
void LibraryWorkbook::Drop() {
    if (workbook_ == nullptr)
        return;
    if (sheet_ != nullptr && sheet_->optimize_tmpfile != nullptr) {
        std::fclose(sheet_->optimize_tmpfile);
        sheet_->optimize_tmpfile = nullptr;
        sheet_->file = nullptr;
    }
    lxw_workbook_free(std::exchange(workbook_, nullptr));
    sheet_ = nullptr;
    bold_ = nullptr;
}

std::optional<WorkbookError> LibraryWorkbook::Create(const fs::path& path,
                                                     const fs::path& tempFolder) {
    Drop();
    std::error_code error;
    if (!fs::is_directory(tempFolder, error)) {
        return TemporaryFileError("finding the folder for temporary files",
                                  "it does not exist or is not a folder",
                                  fs::exists(tempFolder, error) ? ENOTDIR : ENOENT);
    }
    path_ = path;
    const std::string name = LibraryName(path);
    std::string folder = LibraryName(tempFolder);
    // Constant memory: each row goes to a temporary file once the next one starts, which
    // writing row by row allows; a million rows otherwise take over a gigabyte.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    workbook_ = workbook_new_opt(name.c_str(), &options);
    if (workbook_ == nullptr) {
        return WorkbookError{WorkbookFailure::kWorkbook, "creating the workbook",
                             lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED), WorkbookPlace::kFile,
                             ENOMEM};
    }
    errno = 0;
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (sheet_ == nullptr) {
        const int systemError = errno;
        return TemporaryFileError(
            "creating the worksheet",
            SystemReason("its temporary file could not be created", systemError), systemError);
    }
    return std::nullopt;
}

std::optional<WorkbookError> LibraryWorkbook::SetColumnWidth(int column, double width) {
    const auto at = static_cast<lxw_col_t>(column);
    const lxw_error error = worksheet_set_column(sheet_, at, at, width, nullptr);
    if (error == LXW_NO_ERROR)
        return std::nullopt;
    return LibraryError("setting the width of column " + std::string(1, kColumnLetters[column]),
                        error, 0);
}

void LibraryWorkbook::FreezeTopRow() {
    worksheet_freeze_panes(sheet_, 1, 0);
}

std::optional<WorkbookError> LibraryWorkbook::WriteText(int row, int column,
                                                        const std::string& utf8, Style style) {
    lxw_format* format = nullptr;
    if (style == Style::kBold) {
        if (bold_ == nullptr) {
            bold_ = workbook_add_format(workbook_);
            if (bold_ == nullptr)
                return LibraryError("making the header's format", LXW_ERROR_MEMORY_MALLOC_FAILED,
                                    0);
            format_set_bold(bold_);
        }
        format = bold_;
    }
    const std::string& text = EscapeLiteralEscapes(utf8, scratch_);
    errno = 0;
    const lxw_error error = worksheet_write_string(
        sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), text.c_str(), format);
    const int systemError = errno;
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) {
        const std::string cell = WorksheetCellName(row, column);
        return WorkbookError{WorkbookFailure::kCellText,
                             "writing cell " + cell,
                             lxw_strerror(error),
                             WorkbookPlace::kFile,
                             0,
                             cell};
    }
    if (error != LXW_NO_ERROR)
        return LibraryError("writing cell " + WorksheetCellName(row, column), error, systemError);
    // Each new row sends the one before to the rows' file; a write that failed there is
    // reported at once, not after the rest of the rows.
    if (std::ferror(sheet_->optimize_tmpfile)) {
        return TemporaryFileError("writing the rows to a temporary file",
                                  SystemReason("a write failed; is the disk full?", systemError),
                                  FailedWriteError(systemError));
    }
    return std::nullopt;
}

std::optional<WorkbookError> LibraryWorkbook::Save(const PackingProgress& onPacking,
                                                   const std::stop_token& stop) {
    // The last row is still held in memory; saving would write it after the check below.
    lxw_worksheet_write_single_row(sheet_);
    if (auto error = CheckRowsStored(sheet_->optimize_tmpfile))
        return error;
    const std::int64_t rowBytes = std::max<std::int64_t>(FilePosition(sheet_->optimize_tmpfile), 0);

    // The rows are read twice: copied into the worksheet's part, then packed with it.
    Packing packing(onPacking, stop, 2 * rowBytes + kOtherPartsBytes, sheet_);
    errno = 0;
    lxw_error error;
    {
        ReadHook hook(packing);
        sheet_ = nullptr;  // closing frees it
        error = workbook_close(std::exchange(workbook_, nullptr));
    }
    const int systemError = errno;
    if (packing.failure) {
        RemoveFile(path_);
        std::rethrow_exception(packing.failure);
    }
    if (packing.copyError != 0) {
        RemoveFile(path_);
        return TemporaryFileError(
            "saving the workbook",
            "the worksheet was cut short (" + std::string(std::strerror(packing.copyError)) + ")",
            packing.copyError);
    }
    if (packing.refused || stop.stop_requested())
        return Stopped();
    if (error != LXW_NO_ERROR) {
        RemoveFile(path_);
        return LibraryError("saving the workbook", error, systemError);
    }
    if (auto failure = CheckSavedSheet(path_, rowBytes)) {
        RemoveFile(path_);
        return failure;
    }
    if (onPacking)
        onPacking(packing.total, packing.total);
    // A stop asked for at the last moment still leaves nothing.
    if (stop.stop_requested())
        return Stopped();
    return std::nullopt;
}

WorkbookError LibraryWorkbook::Stopped() const {
    RemoveFile(path_);
    return WorkbookError{WorkbookFailure::kCancelled, "saving the workbook", "stopped"};
}

}  // namespace qordale
