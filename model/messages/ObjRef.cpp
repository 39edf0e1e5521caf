/*
 * Archives the packed 32-bit value unchanged, the null value included.
 */
#include "model/messages/ObjRef.h"

#include "platform/core/Archive.h"

void CObjRef::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}
