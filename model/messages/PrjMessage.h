#pragma once
// One check message of a build: its severity, its text as shown, and the object and property it
// concerns, so that choosing it can show the object.

#include "model/messages/ObjRef.h"
#include "platform/core/Types.h"

#include <string>

enum : WORD {
    PRJMSG_ERROR = 1,
    PRJMSG_WARNING = 2,
};

// "No property" in a message.
inline constexpr DWORD kNoMessageProperty = 0xFFFF;

struct CPrjMessage {
    // The severity stays 0 until the adding operation sets it.
    CPrjMessage(std::string text, CObjRef object, DWORD property)
        : m_strText(std::move(text)), m_object(object), m_nProperty(property) {}

    WORD m_nSeverity = 0;
    std::string m_strText;
    CObjRef m_object;
    DWORD m_nProperty = kNoMessageProperty;
};
