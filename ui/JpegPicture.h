#pragma once

#include <windows.h>

#include <cstddef>

struct IPicture;

namespace qordale {

// A JPEG decoded from bytes held in the program, drawn scaled into a box.
class JpegPicture {
  public:
    JpegPicture(const unsigned char* bytes, std::size_t size);
    ~JpegPicture();
    JpegPicture(const JpegPicture&) = delete;
    JpegPicture& operator=(const JpegPicture&) = delete;

    bool Loaded() const { return picture_ != nullptr; }
    void Draw(HDC dc, const RECT& box) const;

  private:
    IPicture* picture_ = nullptr;
};

}  // namespace qordale
