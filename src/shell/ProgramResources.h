#pragma once

// The program's own resources (pictures, icons, the skin) are compiled into a static library,
// whose unreferenced parts the linker drops: whoever reads them registers them first.
namespace ProgramResources {
void Register();
} // namespace ProgramResources
