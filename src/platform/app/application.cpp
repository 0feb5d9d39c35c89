#include "platform/app/application.h"

#include "platform/app/heap.h"
#include "platform/crash/crash_reporter.h"
#include "platform/errors/z_exception.h"

#include <QEvent>
#include <QMetaEnum>
#include <QThread>
#include <QThreadPool>

#include <QtDebug>

namespace {

// Where the failure happened, in place of a stack trace (the throwing frames are gone once it is caught).
QString deliveryText(QObject *receiver, QEvent *event)
{
    const QString type =
        event ? QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type())) : QString();
    const QString target = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("?");
    return QStringLiteral("while delivering %1 to %2").arg(type.isEmpty() ? QStringLiteral("an event") : type, target);
}

} // namespace

ZApplication::ZApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    ZHeap::keepLargeBlocks();
    // Work sent off the GUI thread (a dashboard's pages read and folded into tallies) runs on up to four threads: two
    // were kept busy by the pages of a long period while the backend had answered the next ones. Each thread keeps a
    // heap arena of its own (given back after large work, see ZHeap); a page leaves only its tallies in it.
    QThreadPool::globalInstance()->setMaxThreadCount(qMin(4, QThread::idealThreadCount()));
}

bool ZApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        _handle(std::current_exception(), receiver, event);
    }
    return false;
}

void ZApplication::setErrorHandler(ErrorHandler handler) { _errorHandler = std::move(handler); }

void ZApplication::_handle(std::exception_ptr error, QObject *receiver, QEvent *event)
{
    try {
        const QString where = deliveryText(receiver, event);
        const QString label = QString::fromLatin1(kErrorLabel);
        if (_errorHandler) {
            _errorHandler(error, where, label);
            return;
        }
        qCritical().noquote() << label << errorText(error) << where;
        ZCrashReporter::instance().capture(error, where, std::nullopt, QStringLiteral("qt_notify"));
    } catch (...) {
        // The backstop itself must not throw into the event loop.
    }
}

#include "moc_application.cpp"
