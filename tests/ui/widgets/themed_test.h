#pragma once

#include "support/pictures_dir.h"
#include "support/run_task.h"
#include "ui/design/brightness.h"
#include "ui/design/design.h"
#include "utils/quenlar_logger.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Shared pieces of the widget tests: the design built once per test executable, a theme switch that is undone
// after each test, a logger that keeps its entries, and the pictures folder.
namespace widget_test {

inline ZDesign &design()
{
    static ZDesign *instance = [] {
        auto *d = new ZDesign;
        test_support::runTask(d->initialize({}));
        return d;
    }();
    return *instance;
}

// Applies a theme for the lifetime of the object.
class ScopedTheme {
public:
    explicit ScopedTheme(ZBrightness brightness) { design().apply(*qApp, brightness); }
    ~ScopedTheme()
    {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(ZDesign::platformPalette().value_or(QPalette()));
    }
};

struct LogEntry {
    QuenlarLogger::Level level;
    QString text;
};

// A logger whose entries land in `entries` (the joined framed lines of each entry).
inline QuenlarLogger capturingLogger(std::shared_ptr<std::vector<LogEntry>> entries)
{
    return QuenlarLogger([entries](QuenlarLogger::Level level, const QStringList &lines) {
        entries->push_back({level, lines.join(QLatin1Char('\n'))});
    });
}

inline QString picturesDir() { return test_support::picturesDir(QStringLiteral("components")); }

} // namespace widget_test
