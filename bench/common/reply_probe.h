#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

// Tells when the backend's answer to a request is in: `answered` is called as the network layer has received the
// whole reply to a request whose path ends with `path` (the reply's finished signal, after the console's HTTP client
// has heard of it and before the coroutine waiting for it reads it: that one resumes from a later event). The
// replies are met through the application's events while the probe exists.
class ReplyProbe : public QObject {
public:
    ReplyProbe(QString path, std::function<void()> answered);
    ~ReplyProbe() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString _path;
    std::function<void()> _answered;
    QSet<QObject *> _met;
};
