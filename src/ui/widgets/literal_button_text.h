#pragma once

#include <QString>

// Owner or guest text (a restaurant name, a table label, a saved filter's name) as the text of a button, chip or
// menu item: an '&' in it shows as itself and marks no keyboard shortcut.
QString zLiteralButtonText(const QString &text);
