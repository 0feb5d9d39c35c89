#pragma once

class ZProviderContainer;

// The process-wide provider container: absent until start-up has built it, then set once and never replaced.
// The router's redirect and refresh signal and the URL functions read it outside the widget tree and treat it as
// absent before it is set.
ZProviderContainer *appContainer();
// Sets the container once; a second call fails with ZStateError. The container is not owned.
void setAppContainer(ZProviderContainer *container);
// Tests only: forgets the container so the next test can set its own.
void resetAppContainerForTesting();
