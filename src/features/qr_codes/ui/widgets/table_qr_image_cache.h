#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// The QR codes of the table cards: black square modules on white with a quiet zone of four modules, error
// correction M, one image per link and size, painted once and kept for the next card that shows the same link at
// the same size. The oldest images are dropped beyond a few screens' worth. A link that cannot be encoded gives a
// null image.
class ZTableQrImageCache {
public:
    static constexpr int maxImages = 600;

    // The code of `url`, `edge` device pixels square.
    QImage image(const QString &url, int edge);

    int size() const { return int(_images.size()); }
    int paintedCount() const { return _painted; }

private:
    struct Key {
        QString url;
        int edge = 0;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.url, key.edge); }
    };

    QHash<Key, QImage> _images;
    QList<Key> _order;
    int _painted = 0;
};
