#pragma once

#include "platform/errors/z_exception.h"
#include "platform/state/override.h"
#include "platform/state/provider_options.h"
#include "platform/state/ref.h"
#include "platform/state/value_element.h"

#include <functional>

// A plain synchronous provider: its value is built by `build` on first use and again when something it
// watches changes or it is invalidated. A failing build throws to the reader.
//
//     inline const ZProvider<int> answerProvider{"answerProvider", [](ZRef &) { return 42; }};
template <typename T>
class ZProvider final : public ZProviderBase {
public:
    using State = T;
    using Element = ZValueElement<T>;
    using Build = std::function<T(ZRef &)>;

    ZProvider(QString name, Build build, ZProviderOptions options = {})
        : ZProviderBase(std::move(name), options.autoDispose, options.perUser), _build(std::move(build))
    {}

    // A provider that only an override can give a value: reading it otherwise fails with
    // ZUnsupportedOperationError "<name> must be overridden at ZProviderContainer creation".
    static ZProvider mustBeOverridden(const QString &name)
    {
        return ZProvider(name, [name](ZRef &) -> T {
            throw ZUnsupportedOperationError(name
                                             + QStringLiteral(" must be overridden at ZProviderContainer creation"));
        });
    }

    ZOverride overrideWithValue(T value) const
    {
        return overrideWith([value](ZRef &) { return value; });
    }
    ZOverride overrideWith(Build build) const
    {
        return ZOverride{this, [this, build = std::move(build)](ZProviderContainer &container) {
                             return std::unique_ptr<ZProviderElementBase>(
                                 new detail::ZFunctionValueElement<T>(container, *this, build));
                         }};
    }

    std::unique_ptr<ZProviderElementBase> createElement(ZProviderContainer &container) const override
    {
        return std::make_unique<detail::ZFunctionValueElement<T>>(container, *this, _build);
    }

private:
    Build _build;
};
