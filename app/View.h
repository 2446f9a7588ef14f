// The form view and the message box that the frame and the application work with.
#pragma once

#include "ui/KorvaneView.h"
#include "ui/QtMessageBox.h"
