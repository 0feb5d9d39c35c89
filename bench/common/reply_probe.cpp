#include "common/reply_probe.h"

#include <QCoreApplication>
#include <QNetworkReply>

ReplyProbe::ReplyProbe(QString path, std::function<void()> answered)
    : _path(std::move(path)), _answered(std::move(answered))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ReplyProbe::~ReplyProbe() { QCoreApplication::instance()->removeEventFilter(this); }

bool ReplyProbe::eventFilter(QObject *watched, QEvent *)
{
    // A reply's first event comes before its end (which the HTTP thread's answer delivers as one of its events).
    auto *reply = qobject_cast<QNetworkReply *>(watched);
    if (!reply || _met.contains(reply))
        return false;
    _met.insert(reply);
    connect(reply, &QObject::destroyed, this, [this, reply] { _met.remove(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply->url().path().endsWith(_path))
            _answered();
    });
    return false;
}
