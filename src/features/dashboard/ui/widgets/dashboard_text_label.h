#pragma once

#include "ui/widgets/wrap_anywhere_label.h"

class QWidget;

// A word-wrapped plain-text label in one of the theme's text styles, as the dashboard's cards use them; a word that
// does not fit breaks anywhere.
ZWrapAnywhereLabel *dashboardTextLabel(const char *objectName, const char *textStyle, QWidget *parent);
