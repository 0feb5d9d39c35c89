#pragma once

class QLabel;
class QWidget;

// A word-wrapped plain-text label in one of the theme's text styles, as the dashboard's cards use them.
QLabel *dashboardTextLabel(const char *objectName, const char *textStyle, QWidget *parent);
