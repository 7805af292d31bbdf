/*
 * Writes song files into the fixture's folder and loads them through the real file dialog, with a
 * helper thread answering each modal window that a click opens. The record builders supply the
 * text such files hold.
 */
#include "SongFileFixture.h"

#include "TextView.h"

namespace qordale::test {

void SongFileTest::Browse(const std::wstring& path) {
    // Must start before the click: Click returns only after the dialog closes, and the driver's
    // destructor then joins its thread.
    ModalDriver driver([&] { AnswerFileDialog(window.Window(), path); });
    Click(按钮2);
}

std::wstring SongFileTest::Load(const std::string& bytes, const std::wstring& name) {
    const std::wstring path = folder.File(name);
    WriteFileBytes(path, bytes);
    Browse(path);
    return path;
}

MessageBoxSeen SongFileTest::ClickExpectingMessage(int id) {
    MessageBoxSeen seen;
    {
        // The inner block joins this thread first, so `seen` is complete when returned.
        ModalDriver driver([&] { seen = DismissMessageBox(window.Window()); });
        Click(id);
    }
    return seen;
}

int SongFileTest::CheckedCount() {
    int checked = 0;
    const SongTable& songs = window.Model().songs;
    for (int row = 0; row < songs.GetRowCount(); ++row) checked += songs.GetRowChecked(row);
    return checked;
}

std::string Record(const std::string& code, const std::string& title, const std::string& singer,
                   const std::string& category, const std::string& language) {
    return "7||" + code + "||x||" + title + "||4||0||" + category + "||" + language + "||" + singer;
}

std::string Records(int count) {
    std::string text;
    // Starts at 1, so Records(2) gives codes 20000001 and 20000002.
    for (int i = 1; i <= count; ++i) {
        text += Record(std::to_string(20000000 + i), "Song " + std::to_string(i), "Singer", "Pop",
                       "Mandarin") +
                "\r\n";
    }
    return text;
}

}  // namespace qordale::test
