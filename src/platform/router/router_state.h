#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

// What a page builder and the redirect hook learn about one matched location.
struct ZRouterState {
    // The location of this page as navigated to: path and query, without a fragment ("/feedback?period=7d").
    // Pages below the top of the stack carry their matched path only.
    QString fullLocation;
    // The path that the route chain up to this page matched, with its parameters filled in ("/feedback/abc").
    QString matchedLocation;
    // The route pattern of that chain ("/feedback/:id").
    QString fullPath;
    // Path parameters, percent-decoded ("a%2Fb" gives "a/b"; "+" stays "+").
    QMap<QString, QString> pathParameters;
    // Query parameters, decoded as form values ("+" is a space, %XX are UTF-8 bytes) and kept exactly as
    // written otherwise; when a key repeats, its last value wins.
    QMap<QString, QString> queryParameters;
    // Identity of the page: a page is rebuilt when its key changes and kept otherwise.
    QString pageKey;
    // Width of the router's view (which fills its window) in logical pixels when the page is built.
    int hostWidth = 0;
    // Why the error page is shown; empty on every other page.
    QString error;

    QUrl uri() const { return QUrl(fullLocation); }
};
