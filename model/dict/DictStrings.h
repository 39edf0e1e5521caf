#pragma once
// String ids of the texts that the dictionaries show.

#include "platform/core/Types.h"

enum : UINT {
    IDS_INIT_RENAMED = 166,        // an old state "Init" was renamed during conversion
    IDS_INIT_ADDED = 183,          // the init state was added during conversion
    IDS_CHANGE_VFSM_OBJECT = 217,  // replacing a machine-state pair by a name on another object
    IDS_XML_OBJECT_DROPPED = 9401, // an object of an imported machine could not be added
    IDS_XML_NAME_DROPPED = 9702,   // an imported input or output name was refused; %1 the name, %2 its object
};
