#pragma once
// Small property-grid and check helpers that several object types share.

#include "model/types/DictTypes.h"
#include "platform/core/Types.h"

#include <initializer_list>
#include <string>
#include <vector>

class CArrayForPrjMessages;
class CGenericElement;
class CPropCtrl;
class CPropInfo;

// A row with the value as its text and the options as its choices.
CPropInfo* AddOptionRow(CPropCtrl& grid, UINT id, const std::string& name, const std::string& value,
                        int rowType, const std::vector<std::string>& options);
// The objects of each type, in this order of types, as object choices.
void AddTypeChoicesOf(CGenericElement& element, CPropInfo* pRow, std::initializer_list<WORD> typeIds);
void DisableRow(CPropInfo* pRow, bool disabled);
// The row's text into the field; a row that is missing leaves the field as it is.
void TakeRowText(const CPropCtrl& grid, UINT id, std::string& field);

// The messages of the project the application has open; null when none.
CArrayForPrjMessages* ProjectMessages();
// A text that a message format takes as it stands: every "%" doubled.
std::string EscapePercent(const std::string& text);

// Every object of every VFSM type, then of every unit type, as object choices.
void AddMachineAndUnitChoices(CPropInfo* pRow);

// A changed by-value row: the flag follows it at once, and so do the enabled rows of its pair.
void ApplyByValueRow(CPropCtrl& grid, UINT flagRowId, BOOL& flag, UINT valueRowId, UINT objectRowId);
// A boolean row into a flag ("Invalid boolean value" and the row id on failure).
BOOL ReadFlagRow(CPropCtrl& grid, UINT rowId, BOOL& flag, int* pFailedId);
