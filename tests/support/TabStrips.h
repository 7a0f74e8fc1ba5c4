#pragma once
#include <gtest/gtest.h>

class TabStrip;

// Whether every tab of a shown strip shows whole, inside its strip and under the mouse; what
// keeps any from it when not.
::testing::AssertionResult TabsShowWhole(const TabStrip &strip);

// Presses and releases the mouse on the tab (counted from 1), delivered to whatever the window
// shows at that point, as the user's click is.
void ClickTab(const TabStrip &strip, int index);
