#include "export/JPGEncoder.h"

#include "export/DIBitmap.h"
#include "export/ProgressWnd.h"
#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/core/UiServices.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

std::string MessageOf(const CException& e) {
    std::string text;
    if (!e.GetErrorMessage(text))
        text = e.what();
    return text;
}

// The library's error manager with the way back into Encode; the library's message is kept.
struct CErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// The destination manager: the compressed bytes go into the safe file. A failed write is kept and
// reported as the library's error, so that no exception crosses the library's frames.
struct CDestination {
    jpeg_destination_mgr base;
    CSafeFile* file = nullptr;
    std::vector<JOCTET> buffer;
    std::string failure;
};

void ErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<CErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->back, 1);
}

void OutputMessage(j_common_ptr) {
    // Warnings are not shown: the picture is written all the same.
}

void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<CDestination*>(cinfo->dest);
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
}

bool WriteOut(j_compress_ptr cinfo, std::size_t count) {
    auto* dest = reinterpret_cast<CDestination*>(cinfo->dest);
    try {
        dest->file->Write(dest->buffer.data(), count);
        return true;
    } catch (const CException& e) {
        dest->failure = MessageOf(e);
    } catch (const std::exception& e) {
        dest->failure = e.what();
    }
    return false;
}

// Leaves through the error exit after the handlers above are done, so that nothing is unwound past.
[[noreturn]] void FailWrite(j_compress_ptr cinfo) {
    auto* errors = reinterpret_cast<CErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "%s",
                  reinterpret_cast<CDestination*>(cinfo->dest)->failure.c_str());
    std::longjmp(errors->back, 1);
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<CDestination*>(cinfo->dest);
    if (!WriteOut(cinfo, dest->buffer.size()))
        FailWrite(cinfo);
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<CDestination*>(cinfo->dest);
    if (!WriteOut(cinfo, dest->buffer.size() - dest->base.free_in_buffer))
        FailWrite(cinfo);
}

void ShowFatal(const std::string& message, const std::string& fileName) {
    Ui().MessageBox(message + "\n" + fileName, MB_OK | MB_ICONSTOP, "JPEG Fatal Error");
}

} // namespace

BOOL CJPGEncoder::Encode(CDIBitmap* bitmap, const std::string& fileName, int quality) {
    if (!bitmap || !bitmap->IsCreated())
        return FALSE;

    std::unique_ptr<CSafeFile> file;
    try {
        file = std::make_unique<CSafeFile>(fileName);
    } catch (const CFileException&) {
        char text[64 + 4096];
        std::snprintf(text, sizeof text, "JPGEncoding :\nCan't open %s\n", fileName.c_str());
        Ui().MessageBox(text, MB_OK | MB_ICONEXCLAMATION, {});
        return FALSE;
    }

    // Everything the error path touches lives outside the jump's reach.
    jpeg_compress_struct cinfo{};
    CErrorManager errors{};
    CDestination dest;
    dest.file = file.get();
    dest.buffer.resize(kBufferSize);
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = OutputMessage;
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&cinfo);
        file->Discard();
        ShowFatal(errors.message, fileName);
        return FALSE;
    }
    jpeg_create_compress(&cinfo);
    dest.base.init_destination = InitDestination;
    dest.base.empty_output_buffer = EmptyOutputBuffer;
    dest.base.term_destination = TermDestination;
    cinfo.dest = &dest.base;

    const CSize size = bitmap->GetBitmapDimension();
    cinfo.image_width = JDIMENSION(size.cx);
    cinfo.image_height = JDIMENSION(size.cy);
    cinfo.input_components = 3;
    // The bitmap's pixels are blue, green, red: the library takes them in that order.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    if (m_progress)
        m_progress->SetRange(0, size.cy);
    const int stride = bitmap->GetStride();
    unsigned char* bits = bitmap->GetBits();
    JSAMPROW rows[kBatchRows];
    while (cinfo.next_scanline < cinfo.image_height) {
        const JDIMENSION first = cinfo.next_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kBatchRows, cinfo.image_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = bits + std::size_t(first + i) * std::size_t(stride);
        jpeg_write_scanlines(&cinfo, rows, count);
        if (m_progress)
            m_progress->SetPos(int(cinfo.next_scanline));
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    try {
        file->Commit();
    } catch (const CException& e) {
        ShowFatal(MessageOf(e), fileName);
        return FALSE;
    }
    return TRUE;
}
