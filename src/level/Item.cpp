/*
 * Registers the Item component type; its field description sits in the header.
 */
#include "level/Item.h"

TOWNSPOT_REGISTER_TYPE(Item);
