/*
 * Defines the shared carried-stack pointer, which starts out as null.
 */
#include "game/islands/CarriedBills.h"

namespace stackfort {

CarriedBills* CarriedBills::current = nullptr;

}  // namespace stackfort
