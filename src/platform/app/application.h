#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// The program's QApplication. Its notify() is the backstop for failures that escape an event handler (painting,
// layout, slots, timers): such a failure never reaches the event loop; it goes to the error handler and the
// program carries on.
class ZApplication : public QApplication {
    Q_OBJECT

public:
    using ErrorHandler = std::function<void(std::exception_ptr error, const QString &stackTrace, const QString &label)>;

    static constexpr const char *kErrorLabel = "Toolkit error";

    ZApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Replaces the handler. Without one, the failure goes to stderr and to the process-wide crash-report client
    // without a tag.
    void setErrorHandler(ErrorHandler handler);

private:
    void _handle(std::exception_ptr error, QObject *receiver, QEvent *event);

    ErrorHandler _errorHandler;
};
