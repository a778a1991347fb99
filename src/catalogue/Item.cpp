/*
 * Registers the Item component with the platform's type registry.
 */
#include "catalogue/Item.h"

TOWNSPOT_REGISTER_TYPE(Item);
