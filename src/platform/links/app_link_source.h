#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

// Where links handed over by the operating system come from: the link the program was started with, and the
// links that reach it while it runs (linkReceived). Only links with the scheme "quenlar" and http(s) links are
// passed on.
class ZAppLinkSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ZAppLinkSource() override;

    // The link the program was started with, or none.
    virtual QCoro::Task<std::optional<QUrl>> initialLink() = 0;

    // True for the links this program follows: "quenlar:" links and http(s) links with a host.
    static bool isAcceptedLink(const QUrl &link);
    // The first accepted link among the command-line arguments (the program name, at index 0, is skipped).
    static std::optional<QUrl> linkFromArguments(const QStringList &arguments);

Q_SIGNALS:
    void linkReceived(const QUrl &link);
};
