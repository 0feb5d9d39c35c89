#pragma once

#include <QList>

class QWidget;

// Sets the Tab order of a page to its parts in reading order: the controls of each part (the part itself when it
// takes the focus, and those inside it) follow the controls of the part before, in the order they have among
// themselves. The parts belong to one window.
void zSetTabOrder(const QList<QWidget *> &parts);
