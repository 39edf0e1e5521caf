/*
 * Registers the digital output and its dictionary; CDigitalElement supplies the behaviour.
 */
#include "model/objects/DoElement.h"

#include "model/types/VfsmEnum.h"

IMPLEMENT_STORABLE_CLASS(CDoElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CDoDict, CGenericDict, 0)

CDoDict::CDoDict() : CTypedDict("Do", &g_DoEnums) {}
