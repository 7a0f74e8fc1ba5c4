/*
 * Hands the request straight on to TopBand::Set.
 */
#include "shell/modOnTop.h"

#include "platform/TopBand.h"

namespace modOnTop {
void MakeTopmost(QWidget &window, bool onTop) { TopBand::Set(window, onTop); }
} // namespace modOnTop
