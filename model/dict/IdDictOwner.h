#pragma once
// What the dictionaries of a machine need of the document that owns them: its object-id dictionary,
// through which they reach the machine's objects and its template. The documents implement it.

class CIdDict;

class IIdDictOwner {
public:
    virtual ~IIdDictOwner() = default;
    virtual CIdDict* GetIdDict() = 0;
};
