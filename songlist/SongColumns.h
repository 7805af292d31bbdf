#pragma once

namespace qordale {

// The song list's columns, in the order of the song table's cells.
struct SongColumnSpec {
    const wchar_t* title;
    int width;
};

inline constexpr SongColumnSpec kSongColumns[] = {
    {L"编码", 80}, {L"歌名", 220}, {L"歌手", 110}, {L"类别", 90}, {L"语种", 80},
};

}  // namespace qordale
