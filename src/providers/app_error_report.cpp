#include "utils/app_error.h"

#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "providers/data_providers.h"
#include "utils/quenlar_logger.h"

// The overloads of ZAppError::report that read the logger from the container; they live beside the provider
// table because the logger is reached through loggerProvider.

QCoro::Task<void> ZAppError::report(ZRef ref, std::exception_ptr error, QString stackTrace, QString context)
{
    const auto logger = ref.read(loggerProvider);
    co_await report(*logger, std::move(error), std::move(stackTrace), std::move(context));
}

QCoro::Task<void> ZAppError::report(ZProviderContainer &container, std::exception_ptr error, QString stackTrace,
                                    QString context)
{
    const auto logger = container.read(loggerProvider);
    co_await report(*logger, std::move(error), std::move(stackTrace), std::move(context));
}
