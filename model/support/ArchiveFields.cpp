/*
 * Moves an int through an archive at a fixed width, writing or reading by the archive's direction.
 */
#include "model/support/ArchiveFields.h"

#include "platform/core/Archive.h"

#include <cstdint>

void SerializeHeight(CArchive& ar, int& height) {
    if (ar.IsStoring()) {
        // The height must lie in 0 to 65535, as it is read back unsigned.
        ar << static_cast<WORD>(height);
    } else {
        WORD h = 0;
        ar >> h;
        height = h;
    }
}

void SerializeInt(CArchive& ar, int& value) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(value);
    } else {
        std::int32_t v = 0;
        ar >> v;
        value = v;
    }
}
