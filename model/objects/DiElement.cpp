/*
 * Registers the digital input and its dictionary; CDigitalElement supplies the behaviour.
 */
#include "model/objects/DiElement.h"

#include "model/types/VfsmEnum.h"

IMPLEMENT_STORABLE_CLASS(CDiElement, CGenericElement, 0)
IMPLEMENT_STORABLE_CLASS(CDiDict, CGenericDict, 0)

CDiDict::CDiDict() : CTypedDict("Di", &g_DiEnums) {}
