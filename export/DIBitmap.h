#pragma once
// A device-independent bitmap of 24 bits a pixel in the order blue, green, red, each row padded to a
// multiple of 4 bytes, which a device context paints into and the JPEG writer reads.

#include "platform/core/Types.h"

#include <QImage>

class CDIBitmap {
public:
    CDIBitmap() = default;
    CDIBitmap(const CDIBitmap&) = delete;
    CDIBitmap& operator=(const CDIBitmap&) = delete;

    // FALSE, with nothing made, for a size or depth it cannot hold (only 24 bits are made).
    BOOL Create(int width, int height, WORD bitCount, BOOL topDown);
    bool IsCreated() const { return !m_image.isNull(); }

    // The bitmap's dimension in pixels; (0, 0) before it is created.
    CSize GetBitmapDimension() const { return m_size; }
    // Bytes from one row to the next: width * 3 padded up to a multiple of 4.
    int GetStride() const { return IsCreated() ? int(m_image.bytesPerLine()) : 0; }
    BOOL IsTopDown() const { return m_topDown; }
    // The pixels, first row first; null before it is created.
    unsigned char* GetBits() { return IsCreated() ? m_image.bits() : nullptr; }
    const unsigned char* GetBits() const { return IsCreated() ? m_image.constBits() : nullptr; }
    // The device a device context paints the bitmap through.
    QImage& Image() { return m_image; }

private:
    QImage m_image;
    CSize m_size;
    BOOL m_topDown = TRUE;
};
