#pragma once

#include <QByteArray>
#include <QString>

// One file of a folder export: its name inside the folder (extension included) and its bytes.
struct ZQrCodeNamedBytes {
    QString fileName;
    QByteArray bytes;
};
