#pragma once
// The main window's tests run where windows are shown as on a desktop as every test
// program does: RUN_ON_AN_X_DISPLAY() of the shared support.
#include "support/xdisplay.h"
