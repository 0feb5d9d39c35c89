#pragma once

#include "platform/backend/secret_store.h"

// Secrets kept as files of their own in one folder that only this user may enter (the folder 0700, each file
// 0600), for what has to outlive the program on a machine where no credential store answers. Any key names a
// file (through its percent-encoding). A write replaces a file whole: one that fails leaves the old file and no
// partial one. Failures answer "unavailable" with their reason; a missing file is "notFound".
class ZFileSecretStore : public ZSecretStore {
public:
    explicit ZFileSecretStore(QString folder);

    // The folder of the console's own secrets in the user's application data.
    static QString defaultFolder();

    QCoro::Task<ZSecretReadResult> read(QString key) override;
    QCoro::Task<ZSecretReadResult> write(QString key, QByteArray value) override;
    QCoro::Task<ZSecretReadResult> remove(QString key) override;

private:
    QString filePath(const QString &key) const;

    QString _folder;
};
