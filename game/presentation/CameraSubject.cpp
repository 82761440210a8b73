/*
 * Defines the shared pointer, which is null until a character publishes itself.
 */
#include "game/presentation/CameraSubject.h"

namespace stackfort {

CameraSubject* CameraSubject::current = nullptr;

}  // namespace stackfort
