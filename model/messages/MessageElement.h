#pragma once
// What a check message needs of the I/O object it concerns: its name for the text and its
// reference for choosing it later. The element base implements it.

#include "model/messages/ObjRef.h"

#include <string>

class IMessageElement {
public:
    virtual ~IMessageElement() = default;
    virtual std::string GetMessageName() const = 0;
    virtual CObjRef GetRef() const = 0;
};
