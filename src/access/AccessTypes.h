/*
 * Declares the call that registers this folder's component types by name.
 */
#pragma once

void RegisterAccessTypes();
