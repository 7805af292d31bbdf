// The workbook export against libxlsxwriter alone writing the same cells, with the memory
// each takes: qordale_workbook_bench [row count [folder]]. Build with the bench preset.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "IconvGbkToUtf8.h"
#include "DetailRows.h"
#include "RecordParser.h"
#include "SongFileGenerator.h"
#include "SongTable.h"
#include "WorkbookWriter.h"

namespace {

namespace fs = std::filesystem;

// Times two writers putting the same cells into an xlsx file, first as a plain list and then in
// the detail layout, and compares their fastest runs. main builds one GBK table and a UTF-8 copy
// of it per layout, and Run carries out each write in a forked child that sends its figures back
// through a pipe. Both writes set gLastRow in the child's own memory, which splits its time into
// rows and saving. The exit code is 0 when both ratios meet the target, 2 when one misses it and 1
// when a write fails.
constexpr int kRuns = 3;
constexpr double kTargetRatio = 1.2;

// From /proc/self/status, in KiB: "VmRSS" now, "VmHWM" the peak since the last reset.
long StatusKib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The colon is part of the match, so a longer field name with the same start is not taken.
        // atol skips the blanks after it and stops at the unit: "VmHWM:   5124 kB" gives 5124.
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

// Writing 5 to clear_refs starts the peak resident size afresh (Linux 4.0 and later).
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// bestSeconds starts so high that the first successful run replaces it. The peak is the largest of
// all runs, so it need not belong to the fastest one.
struct Measure {
    double bestSeconds = 1e300;
    long peakKib = 0;          // the most that one run added to the resident size
    double savingSeconds = 0;  // of the fastest run: the time after its last row
};

// Crosses the pipe as raw bytes, so it may hold plain values only; a pointer or a std::string
// would refer to the child's memory.
struct ChildReport {
    double seconds = 0;
    double savingSeconds = 0;
    long peakKib = 0;
    bool written = false;
};

using Clock = std::chrono::steady_clock;

// Set by a write as it passes its last row.
Clock::time_point gLastRow;

// Each run writes in a child of its own, so that memory freed by an earlier run cannot
// hide what this one takes.
bool Run(Measure& measure, const std::function<bool()>& write) {
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        ChildReport report;
        // The child starts with the parent's tables already resident. Subtracting this reading
        // leaves what the write itself added, and the peak is reset before the write so that it
        // counts from here.
        const long before = StatusKib("VmRSS");
        ResetPeakMemory();
        const auto start = Clock::now();
        // A starting value for a write that returns before its last row: its saving time then
        // equals its whole time.
        gLastRow = start;
        report.written = write();
        const auto end = Clock::now();
        report.seconds = std::chrono::duration<double>(end - start).count();
        report.savingSeconds = std::chrono::duration<double>(end - gLastRow).count();
        report.peakKib = StatusKib("VmHWM") - before;
        const bool sent = ::write(channel[1], &report, sizeof report) == sizeof report;
        // _exit skips the flushing of stdio buffers. With exit, text the parent had printed but
        // not yet flushed would come out again from each child.
        _exit(sent ? 0 : 1);
    }
    // The parent must give up its own write end before reading. Otherwise a child that died
    // without reporting would leave read waiting forever instead of returning 0.
    close(channel[1]);
    ChildReport report;
    const bool received = child > 0 && read(channel[0], &report, sizeof report) == sizeof report;
    close(channel[0]);
    int status = 0;
    // Reaps the child, which also adds it to the RUSAGE_CHILDREN figures that main prints at the
    // end.
    if (child > 0)
        waitpid(child, &status, 0);
    if (!received || !report.written)
        return false;
    // The saving time is replaced together with the best time, so that both describe the same run.
    if (report.seconds < measure.bestSeconds) {
        measure.bestSeconds = report.seconds;
        measure.savingSeconds = report.savingSeconds;
    }
    measure.peakKib = std::max(measure.peakKib, report.peakKib);
    return true;
}

// The cells in UTF-8 (without their line ends for the detail export), so that the library
// alone is timed on what it is given.
qordale::SongTable ToUtf8(const qordale::SongTable& gbk, qordale::IconvGbkToUtf8& iconv,
                          bool detail) {
    qordale::SongTable utf8;
    for (int row = 0; row < gbk.GetRowCount(); ++row) {
        qordale::SongTable::Cells cells;
        // Declared outside the column loop so that the converted texts are still alive when
        // AppendRecord takes the row.
        std::string texts[qordale::kSongColumnCount];
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            const std::string_view cell = gbk.GetCellText(row, column);
            iconv.Convert(detail ? qordale::CellContent(cell) : cell, texts[column]);
            cells[column] = texts[column];
        }
        utf8.AppendRecord(cells, "");
    }
    return utf8;
}

// With `detail`, a bold header row kept in view and set widths, as the detail export has.
bool WriteWithLibraryAlone(const qordale::SongTable& utf8, bool detail, const std::string& path,
                           const std::string& folder) {
    lxw_workbook_options options{};
    // In this mode the library keeps only the current row in memory and moves finished ones to a
    // temporary file in tmpdir, so cells must be written in row order.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(folder.c_str());
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (workbook == nullptr)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    bool written = sheet != nullptr;
    // The header takes sheet row 0 in the detail layout, so table row 0 goes to sheet row 1.
    const int firstRow = detail ? 1 : 0;
    if (written && detail) {
        lxw_format* bold = workbook_add_format(workbook);
        format_set_bold(bold);
        worksheet_set_column(sheet, 0, qordale::kSongColumnCount - 1, 12, nullptr);
        worksheet_freeze_panes(sheet, 1, 0);
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), "header", bold);
        }
    }
    std::string text;  // the library takes C strings
    for (int row = 0; written && row < utf8.GetRowCount(); ++row) {
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            text = utf8.GetCellText(row, column);
            if (text.empty())
                continue;
            if (worksheet_write_string(sheet, static_cast<lxw_row_t>(row + firstRow),
                                       static_cast<lxw_col_t>(column), text.c_str(),
                                       nullptr) != LXW_NO_ERROR) {
                // The rest of this row is still tried; the outer loop's condition then ends the
                // writing.
                written = false;
            }
        }
    }
    gLastRow = Clock::now();
    // The close stands first in the condition because it must run even after a failed write: it
    // also frees the workbook.
    return workbook_close(workbook) == LXW_NO_ERROR && written;
}

// Needs the file to exist, since file_size throws otherwise; the size is that of the last run's
// file.
void Print(const char* name, const Measure& measure, const std::string& path) {
    std::printf("%-21s %6.2f s (saving %.2f s), %6ld KiB more at peak, %ju bytes\n", name,
                measure.bestSeconds, measure.savingSeconds, measure.peakKib,
                static_cast<std::uintmax_t>(fs::file_size(path)));
}

}  // namespace

int main(int argc, char** argv) {
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();

    // Generated songs; records repeat when short lines leave fewer than asked for.
    qordale::SongTable parsed;
    qordale::ParseSongText(qordale::GenerateSongFile(rowCount, 20260101).text, parsed);
    qordale::SongTable table;
    for (int row = 0; row < rowCount; ++row) {
        qordale::SongTable::Cells cells;
        for (int column = 0; column < qordale::kSongColumnCount; ++column) {
            // With 1000 rows asked for and 950 parsed, row 950 repeats record 0 and row 999 record
            // 49.
            cells[column] = parsed.GetCellText(row % parsed.GetRowCount(), column);
        }
        table.AppendRecord(cells, "");
    }
    qordale::IconvGbkToUtf8 iconv;
    std::printf("%d rows x %d cells; the table takes %zu bytes\n", rowCount,
                qordale::kSongColumnCount, table.MemoryBytes());

    const std::string libraryPath = (folder / "qordale-bench-library.xlsx").string();
    const std::string writerPath = (folder / "qordale-bench-writer.xlsx").string();
    qordale::WorkbookOptions options;
    options.toUtf8 = iconv.Converter();
    options.tempFolder = folder;
    options.onProgress = [](const qordale::WorkbookProgress& progress) {
        // Marks the same moment that WriteWithLibraryAlone marks after its loop, so the two saving
        // times can be compared.
        if (progress.phase == qordale::WorkbookProgress::Phase::kRows &&
            progress.done == progress.total) {
            gLastRow = Clock::now();
        }
    };

    bool met = true;
    for (const bool detail : {false, true}) {
        const qordale::SongTable utf8 = ToUtf8(table, iconv, detail);
        Measure library;
        Measure writer;
        // The writers take turns, so a slow spell of the machine is likelier to touch both than to
        // skew the ratio.
        for (int run = 0; run < kRuns; ++run) {
            if (!Run(library,
                     [&] { return WriteWithLibraryAlone(utf8, detail, libraryPath, folder); })) {
                std::fprintf(stderr, "libxlsxwriter alone failed to write %s\n",
                             libraryPath.c_str());
                return 1;
            }
            // This write starts from the GBK table, so its conversion to UTF-8 is inside the
            // measured time, while the library's was done beforehand.
            const bool written = Run(writer, [&] {
                const auto error = detail
                                       ? qordale::WriteDetailWorkbook(
                                             table, qordale::DetailRows::kAll, writerPath, options)
                                       : qordale::WriteWorkbook(table, writerPath, options);
                if (error)
                    std::fprintf(stderr, "%s: %s\n", error->what.c_str(), error->reason.c_str());
                return !error;
            });
            if (!written)
                return 1;
        }
        // 2.2 s against 2.0 s gives 1.100 and meets the target; 2.6 s against 2.0 s gives 1.300
        // and misses it.
        const double ratio = writer.bestSeconds / library.bestSeconds;
        std::printf("%s\n", detail ? "detail export (header, values without line ends):"
                                   : "the list as it stands:");
        Print("  libxlsxwriter alone:", library, libraryPath);
        Print(detail ? "  WriteDetailWorkbook:" : "  WriteWorkbook:", writer, writerPath);
        std::printf("  ratio %.3f (target %.1f: %s)\n", ratio, kTargetRatio,
                    ratio <= kTargetRatio ? "met" : "MISSED");
        // A miss in the first layout stays a miss whatever the second one gives.
        met = met && ratio <= kTargetRatio;
    }
    rusage usage{};
    // For children, ru_maxrss is the peak of the largest one waited for, not a sum over them.
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("peak resident size of a writing process: %ld KiB (the tables included)\n",
                usage.ru_maxrss);
    fs::remove(libraryPath);
    fs::remove(writerPath);
    return met ? 0 : 2;
}
