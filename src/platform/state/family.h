#pragma once

#include <QDebug>
#include <QHash>
#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <unordered_map>

namespace detail {

template <typename Arg>
struct ZFamilyArgHash {
    size_t operator()(const Arg &arg) const
    {
        if constexpr (requires { qHash(arg); })
            return size_t(qHash(arg));
        else
            return std::hash<Arg>{}(arg);
    }
};

template <typename Arg>
QString familyArgText(const Arg &arg)
{
    if constexpr (requires(QDebug d) { d << arg; }) {
        QString text;
        QDebug(&text).noquote().nospace() << arg;
        return text;
    } else {
        return QStringLiteral("?");
    }
}

} // namespace detail

// A provider per argument value: family(arg) gives the same provider object for equal arguments, so equal
// arguments share one state in a container. Members are made on first use and live as long as the family (a
// process-wide constant). Arg must be copyable, have operator== and qHash or std::hash.
template <typename P, typename Arg>
class ZFamily {
public:
    using Provider = P;
    using Make = std::function<std::unique_ptr<P>(const QString &memberName, const Arg &arg)>;

    ZFamily(QString name, Make make) : _name(std::move(name)), _make(std::move(make)) {}
    ZFamily(const ZFamily &) = delete;
    ZFamily &operator=(const ZFamily &) = delete;

    const QString &name() const { return _name; }

    const P &operator()(const Arg &arg) const
    {
        auto it = _members.find(arg);
        if (it == _members.end())
            it = _members
                     .emplace(arg, _make(_name + QLatin1Char('(') + detail::familyArgText(arg) + QLatin1Char(')'), arg))
                     .first;
        return *it->second;
    }

private:
    QString _name;
    Make _make;
    mutable std::unordered_map<Arg, std::unique_ptr<P>, detail::ZFamilyArgHash<Arg>> _members;
};
