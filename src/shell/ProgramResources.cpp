/*
 * Registers the compiled-in resources at most once, through a function-local static initialised on
 * the first call.
 */
#include "shell/ProgramResources.h"

#include <QtGlobal>

static void RegisterOnce() { Q_INIT_RESOURCE(resources); }

namespace ProgramResources {
void Register() {
  static const bool registered = (RegisterOnce(), true);
  Q_UNUSED(registered);
}
} // namespace ProgramResources
