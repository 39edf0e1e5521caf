#include "export/DIBitmap.h"

BOOL CDIBitmap::Create(int width, int height, WORD bitCount, BOOL topDown) {
    if (bitCount != 24 || width <= 0 || height <= 0)
        return FALSE;
    QImage image(width, height, QImage::Format_BGR888);
    // A row of QImage is padded to 32 bits, as the bitmap's rows are; a size it cannot hold is null.
    if (image.isNull())
        return FALSE;
    image.fill(Qt::black);
    m_image = std::move(image);
    m_size = CSize(width, height);
    m_topDown = topDown;
    return TRUE;
}
