#pragma once

#include "platform/state/family.h"
#include "platform/state/provider.h"

// A family of plain providers: build(ref, arg). The program has none; the container tests exercise ZFamily with it.
template <typename T, typename Arg>
class ZProviderFamily final : public ZFamily<ZProvider<T>, Arg> {
public:
    using Build = std::function<T(ZRef &, const Arg &)>;
    ZProviderFamily(QString name, Build build, ZProviderOptions options = {})
        : ZFamily<ZProvider<T>, Arg>(std::move(name), [build, options](const QString &member, const Arg &arg) {
              return std::make_unique<ZProvider<T>>(
                  member, [build, arg](ZRef &ref) { return build(ref, arg); }, options);
          })
    {}
};
