/*
 * Copies the encoded bytes into global memory, has OLE decode them through a stream, and keeps the
 * resulting IPicture until the object is destroyed. If any step fails the picture stays null, and
 * Draw then does nothing.
 */
#include "JpegPicture.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>

namespace qordale {

JpegPicture::JpegPicture(const unsigned char* bytes, std::size_t size) {
    // Movable, as CreateStreamOnHGlobal requires. Until the stream exists this function owns the
    // block and must free it on each early return.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // The stream frees the memory when it is released.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return;
    }
    OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                   reinterpret_cast<void**>(&picture_));
    stream->Release();
}

JpegPicture::~JpegPicture() {
    if (picture_)
        picture_->Release();
}

void JpegPicture::Draw(HDC dc, const RECT& box) const {
    if (!picture_)
        return;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture_->get_Width(&width);
    picture_->get_Height(&height);
    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    // After HALFTONE is set the brush origin has to be set too, or brushes can be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    // HIMETRIC runs bottom-up: start at the source's height and go back by it.
    picture_->Render(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, height,
                     width, -height, nullptr);
    SetStretchBltMode(dc, oldMode);
}

}  // namespace qordale
